#include "drawings/formwork/forma_viga_v003.h"

#include "data/leitura_secao.h"
#include "data/tela_forma.h"

#include <cmath>

namespace vendrix {

void DesenharFormaVigaV003(ContextoDesenhoForma& c) {
    auto& f = c.ctx.Forma;
    auto& M = f.MedidasPeca;
    auto& d = c.d;
    auto& F = d.Forma;
    AvisosUnicos avisos(c.ctx); // a missing section row is told once per sketch
    c.IniciaEsboco();
    // Only M01..M07 belong to this model; the others read zero.
    c.LeMedidas(7);
    if (c.TemCavas()) c.LeCavas();
    c.Inclinacao(GrausParaRadianos(M[7]));
    d.AnguloSecundario = GrausParaRadianos(M[6]);
    LerSecao(c.ctx, 4);
    d.ComprimentoForma = M[4] + M[3];
    const double alfa = f.AnguloInclinacao, co = std::cos(alfa);
    const double P = co * M[5];
    F.ComprimentoInicial = ComprimentoInicialAssento(alfa, M[5], f.GeometriaSecao.H);
    d.CriarBlocos = Verdadeiro;
    F.ComprimentoProjetado = (F.ComprimentoInicial + M[2] + M[3] + M[4]) * co;

    DesenhaVigaV003(c, F.ComprimentoProjetado);
    DesenhaVigaSuperiorV003(c, F.ComprimentoProjetado);
    CotarVigaV003(c, F.ComprimentoProjetado);

    c.Tela->LimpaListaSecoes();
    c.IniciaLista();
    auto& dim = f.DimensoesPeca;
    LerSecao(c.ctx, 4);
    dim.B1Referencia = f.GeometriaSecao.B1;
    LerSecao(c.ctx, 5);
    dim.HReferencia = f.GeometriaSecao.H;

    F.NumeroCorte = 0;
    const auto& PX = F.PontosCorteX;
    if (M[1] != 0) {
        DesenhaCorteVigaV003(c, 1, PX[0] - M[1]);
        DesenhaCorteVigaV003(c, 2, PX[1]);
        DesenhaCorteVigaV003(c, 3, PX[1]);
    } else {
        F.NumeroCorte = 2;
        DesenhaCorteVigaV003(c, 2, PX[1]);
    }
    if (M[3] > 0) {
        if (M[2] > 0) {
            F.NumeroCorte = 3;
            DesenhaCorteVigaV003(c, 1, P);
            DesenhaCorteVigaV003(c, 2, P + M[2]);
            DesenhaCorteVigaV003(c, 3, P + M[2]);
        } else {
            F.NumeroCorte = 4;
            DesenhaCorteVigaV003(c, 2, P);
            DesenhaCorteVigaV003(c, 3, P);
        }
        DesenhaCorteVigaV003(c, 2, P + M[2] + M[3]);
        DesenhaCorteVigaV003(c, 3, P + M[2] + M[3]);
    } else {
        F.NumeroCorte = 3;
        DesenhaCorteVigaV003(c, 1, P);
        DesenhaCorteVigaV003(c, 2, P + M[2]);
        DesenhaCorteVigaV003(c, 3, P + M[2]);
    }
    F.NumeroCorte = 8;
    DesenhaCorteVigaV003(c, 1, P + M[2] + M[3] + M[4]);

    c.ExplodeCortes();

    c.ConcluiEsboco();
}

} // namespace vendrix

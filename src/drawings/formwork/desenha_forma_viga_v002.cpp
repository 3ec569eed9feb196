#include "drawings/formwork/forma_viga_v002.h"

#include "data/leitura_secao.h"
#include "data/tela_forma.h"
#include "drawings/formwork/forma_viga.h"

#include <cmath>

namespace vendrix {

void DesenharFormaVigaV002(ContextoDesenhoForma& c) {
    auto& f = c.ctx.Forma;
    auto& M = f.MedidasPeca;
    auto& F = c.d.Forma;
    AvisosUnicos avisos(c.ctx); // a missing section row is told once per sketch
    c.IniciaEsboco();
    // Only M01..M05 belong to this model; the others read zero.
    c.LeMedidas(5);
    c.Inclinacao(GrausParaRadianos(M[5]));
    const double alfa = f.AnguloInclinacao, co = std::cos(alfa), s = std::sin(alfa);
    LerSecao(c.ctx, 4);
    f.DimensoesPeca.CotaTopo = f.GeometriaSecao.H - s * M[4];
    F.ComprimentoInicial = ComprimentoInicialAssento(alfa, M[4], f.GeometriaSecao.H);
    c.d.CriarBlocos = Verdadeiro;
    F.ComprimentoProjetado = (F.ComprimentoInicial + M[2] + M[3]) * co;

    DesenhaVigaV002(c, F.ComprimentoProjetado);
    LerSecao(c.ctx, 6);
    DesenhaVigaSuperiorV002(c);
    CotarVigaV002(c);

    c.Tela->LimpaListaSecoes();
    F.NumeroCorte = 0;
    c.IniciaLista();
    // The marks of this model are those of V001: one line each, as deep as the reference section.
    const auto& PC = F.PosicoesCorte;
    if (M[1] > 0) {
        DesenhaCorteViga(c, 1, PC[1]);
        DesenhaCorteViga(c, 2, PC[2]);
        DesenhaCorteViga(c, 3, PC[2]);
    } else {
        F.NumeroCorte = 2;
        DesenhaCorteViga(c, 1, PC[2]);
    }
    DesenhaCorteViga(c, 1, PC[3]);
    DesenhaCorteViga(c, 1, PC[4]);
    DesenhaCorteViga(c, 1, PC[6]);

    c.ExplodeCortes();

    c.ConcluiEsboco();
}

} // namespace vendrix

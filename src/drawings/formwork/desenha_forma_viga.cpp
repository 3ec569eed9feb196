#include "drawings/formwork/forma_viga.h"

#include "data/leitura_secao.h"
#include "data/tela_forma.h"

#include <cmath>

namespace vendrix {

void DesenharFormaViga(ContextoDesenhoForma& c) {
    auto& f = c.ctx.Forma;
    auto& M = f.MedidasPeca;
    auto& d = c.d;
    AvisosUnicos avisos(c.ctx); // a missing section row is told once per sketch
    c.IniciaEsboco();
    // Only M01..M07 belong to this model; the others are cleared (the list keeps its size).
    c.LeMedidas(7);
    c.LeCavas();
    c.Inclinacao(GrausParaRadianos(M[7]));
    d.AnguloSecundario = GrausParaRadianos(M[6]);
    LerSecao(c.ctx, 2);
    d.ComprimentoForma = M[3] + M[2] + M[4];
    d.CriarBlocos = Verdadeiro;
    const double a = f.AnguloInclinacao;
    d.Forma.MeioVao = (d.ComprimentoForma + M[5] - f.GeometriaSecao.H * std::tan(a)) * std::cos(a);

    DesenhaViga(c, d.Forma.MeioVao);
    DesenhaVigaSuperior(c, d.Forma.MeioVao);
    CotarViga(c, d.Forma.MeioVao);

    c.Tela->LimpaListaSecoes();
    d.Forma.NumeroCorte = 0;
    c.IniciaLista();
    const double H2 = f.DimensoesPeca.HReferencia;
    if (M[1] != 0)
        DesenhaCorteViga(c, 1, H2 * std::tan(a) - M[1]);
    else
        d.Forma.NumeroCorte = 1;
    DesenhaCorteViga(c, 1, M[5] - M[5] * 0.75);
    if (M[3] > 0) {
        // Without a stretch before the middle zone its start marks stand at the constant part's end.
        const double inicio = M[2] > 0 ? M[2] + M[5] : M[5];
        DesenhaCorteViga(c, 2, inicio);
        DesenhaCorteViga(c, 3, inicio);
        DesenhaCorteViga(c, 2, M[2] + M[5] + M[3]);
        DesenhaCorteViga(c, 3, M[2] + M[5] + M[3]);
    } else {
        DesenhaCorteViga(c, 1, M[5]);
    }
    d.Forma.NumeroCorte = 6;
    DesenhaCorteViga(c, 1, M[2] + M[5] + M[3] + M[4]);

    c.ExplodeCortes();

    c.ConcluiEsboco();
}

} // namespace vendrix

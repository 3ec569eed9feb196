#include "drawings/formwork/forma_pilar.h"

#include "data/leitura_secao.h"
#include "data/tela_forma.h"

namespace vendrix {

void DesenharFormaPilar(ContextoDesenhoForma& c, double& PeDireitoPilar, double& EngastePilar, double& AlturaBarras) {
    auto& f = c.ctx.Forma;
    auto& M = f.MedidasPeca;
    AvisosUnicos avisos(c.ctx); // a missing section row is told once per sketch
    c.IniciaEsboco();
    c.LeMedidas(11);
    c.LeCavas();
    c.d.ComprimentoForma = M[7] + M[8];
    c.Inclinacao(GrausParaRadianos(M[4]));
    LerSecao(c.ctx, 1);
    if (PeDireitoPilar == 0) {
        PeDireitoPilar = c.d.ComprimentoForma;
        EngastePilar = 0;
        AlturaBarras = 40.0;
    }
    c.d.CriarBlocos = Verdadeiro;
    DesenhaPilar(c, PeDireitoPilar, EngastePilar, AlturaBarras);
    DesenhaPilarLateral(c, PeDireitoPilar, EngastePilar, AlturaBarras);
    DesenhaCortesPilar(c);
    CotarPilar(c, PeDireitoPilar);
    c.ConcluiEsboco();
}

} // namespace vendrix

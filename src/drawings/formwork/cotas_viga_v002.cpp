#include "drawings/formwork/forma_viga_v002.h"

#include "data/leitura_secao.h"

#include <cmath>

namespace vendrix {

void CotarVigaV002(ContextoDesenhoForma& c) {
    auto& ctx = c.ctx;
    auto& f = ctx.Forma;
    auto& F = c.d.Forma;
    const auto& M = f.MedidasPeca;
    const auto& X = F.ContornoX;
    const auto& Y = F.ContornoY;
    const auto& AX = F.CotaAnguloX;
    const auto& AY = F.CotaAnguloY;
    const double alfa = f.AnguloInclinacao, co = std::cos(alfa), s = std::sin(alfa);
    // The eave's end exists only when the side view drew it; otherwise the end face is dimensioned.
    const bool beiral = X.size() > 11;

    c.IniciaLista();
    CadSetCurDimStyleByName(c.Desenho, "Elemento");
    c.Camada(3);
    CadClearVertices();
    auto texto = [&](CadHandle e, const char* t) {
        if (e && t) CadDimPutText(e, t);
        c.Acrescenta(e);
    };
    if (beiral)
        texto(c.Cota(3, {{X[9], Y[9]}, {X[8], Y[8]}, {X[9], Y[9] + 10}}), "M01");
    else
        texto(c.Cota(3, {{X[8], Y[8]}, {X[1], Y[1]}, {X[1] - 12, Y[1]}}), nullptr);
    {
        const CadHandle e = c.Cota(7, {{AX[4], AY[4]}, {AX[6], AY[6]}, {AX[5], AY[5]}, {AX[6] + 10, AY[6] - 2}});
        if (e) CadDimPutPoint(e, 4, AX[6] + 25, AY[6] - 5, 0);
        texto(e, "M05");
    }
    texto(c.Cota(3, {{X[1], Y[1]}, {X[2], Y[2]}, {X[2], Y[2] - 10}}), "M04");
    texto(c.Cota(1, {{X[8], Y[8]}, {X[7], Y[7]}, {X[7], Y[7] + 10}}), nullptr);
    texto(c.Cota(1, {{X[7], Y[7]}, {X[6], Y[6]}, {X[6], Y[6] + 10}}), "M02");
    texto(c.Cota(1, {{X[6], Y[6]}, {X[5], Y[5]}, {X[5], Y[5] + 10}}), "M03");
    LerSecao(ctx, 4);
    const double H4 = f.GeometriaSecao.H;
    f.DimensoesPeca.HReferencia = H4;
    F.ComprimentoInicial = (M[4] - H4 * s) / co;
    const double Ll = (M[3] + M[2] + F.ComprimentoInicial) * co;
    F.PontoX2 = X[1] + co * Ll, F.PontoY2 = Y[1] - s * Ll;
    texto(c.Cota(3, {{X[1], Y[1]}, {F.PontoX2, F.PontoY2}, {X[1], Y[1] - 20}}), nullptr);
    c.Acrescenta(c.Cor(c.Linha(X[4], Y[4], F.PontoX2, F.PontoY2), 252));

    c.InsereBloco(c.CriaBloco("Cotas", false));
}

} // namespace vendrix

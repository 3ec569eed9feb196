#include "drawings/formwork/forma_viga_v003.h"

#include "data/leitura_secao.h"

#include <cmath>

namespace vendrix {

void CotarVigaV003(ContextoDesenhoForma& c, double L) {
    auto& ctx = c.ctx;
    auto& f = ctx.Forma;
    const auto& dim = f.DimensoesPeca;
    auto& F = c.d.Forma;
    const auto& M = f.MedidasPeca;
    const double alfa = f.AnguloInclinacao, co = std::cos(alfa), s = std::sin(alfa), t = std::tan(alfa);
    const double CI = F.ComprimentoInicial, YT = dim.CotaTopo, CV = c.d.ComprimentoForma;

    c.IniciaLista();
    const double p = L / co - (CI + M[2]);
    LerSecao(ctx, 4);
    const double H4 = f.GeometriaSecao.H;
    const double h = InterpolarMedida(p, CV, H4, dim.HFim);
    // Without a length past the haunch the far face has no extent below the top face.
    const double den = p - (H4 - h) * t;
    const double w = den != 0 ? h * p / den : 0;

    const double X2 = co * M[5], Y2 = -s * M[5];
    const double X4 = L / co + (co * M[5] - CI);
    const double X3 = X4 - t * w, Y3 = YT - w;
    const double X5 = X4 - M[4], X6 = X5 - M[3], X7 = X6 - M[2], X8 = X7 - CI;
    F.PontosCorteX[0] = X8;
    const bool beiral = M[1] > 0;
    double X9 = 0, X10 = 0;
    const double Y10 = YT - dim.HInicio;
    if (beiral) {
        X9 = X8 - M[1];
        // An end cut at 0 degrees is drawn square.
        const double te = std::tan(c.d.AnguloSecundario);
        X10 = X9 + (te != 0 && std::isfinite(dim.HInicio / te) ? dim.HInicio / te : 0);
    }

    CadSetCurDimStyleByName(c.Desenho, "Elemento");
    auto texto = [&](CadHandle e, const char* t) {
        if (e) CadDimPutText(e, t);
        c.Acrescenta(e);
    };
    auto angular = [&](std::initializer_list<std::pair<double, double>> pontos, double x4, double y4,
                       const char* t) {
        CadHandle e = c.Cota(7, pontos);
        if (e && std::isfinite(x4) && std::isfinite(y4)) CadDimPutPoint(e, 4, x4, y4, 0);
        texto(e, t);
    };
    // The overhang's vertices exist only when it is longer than nothing.
    if (beiral) angular({{X10, Y10}, {X9 + 10, YT}, {X9, YT}, {X9 + 10, YT - 5}}, X9 + 25, YT - 6, "M06");
    angular({{X8 + 5, YT}, {X8 + 1, YT - t}, {X8, YT}, {X8 + 20, YT - 20 * t + 1}}, X8 + 40, YT - 40 * t + 3, "M07");
    if (beiral) texto(c.Cota(3, {{X9, YT}, {X8, YT}, {X9, YT + 10}}), "M01");
    texto(c.Cota(3, {{0, 0}, {X2, Y2}, {X2, Y2 - 10}}), "M05");
    c.Acrescenta(c.Cota(3, {{X8, YT}, {X7, YT}, {X7, YT + 10}}));
    if (M[2] != 0) texto(c.Cota(3, {{X7, YT}, {X6, YT}, {X6, YT + 10}}), "M02");
    if (M[3] != 0) texto(c.Cota(3, {{X6, YT}, {X5, YT}, {X5, YT + 10}}), "M03");
    if (M[4] != 0) texto(c.Cota(3, {{X5, YT}, {X4, YT}, {X4, YT + 10}}), "M04");
    const double L2 = (M[3] + M[4] + M[2] + CI) * co;
    F.PontoX2 = co * L2, F.PontoY2 = -s * L2;
    c.Acrescenta(c.Cota(3, {{0, 0}, {F.PontoX2, F.PontoY2}, {0, -20}}));
    c.Acrescenta(c.Cor(c.Linha(X3, Y3, F.PontoX2, F.PontoY2), 252));

    c.InsereBloco(c.CriaBloco("Cotas", false));
}

} // namespace vendrix

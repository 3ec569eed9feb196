#include "drawings/formwork/forma_viga_v002.h"

#include "base/numeros.h"

#include <cmath>

namespace vendrix {

namespace {

// Inset in plan of a face `altura` deep at `graus`: none for a face at exactly 0 or 90 degrees.
double Recuo(double altura, double graus) {
    if (graus == 90 || graus == 0) return 0;
    return altura / std::tan(GrausParaRadianos(graus));
}

} // namespace

void DesenhaVigaSuperiorV002(ContextoDesenhoForma& c) {
    auto& ctx = c.ctx;
    const auto& f = ctx.Forma;
    const auto& dim = f.DimensoesPeca;
    const auto& g = f.GeometriaSecao;
    auto& F = c.d.Forma;
    const auto& X = F.ContornoX;
    const bool beiral = X.size() > 11;

    c.IniciaLista();
    const double c1 = Recuo(g.Hi1, g.Ang1), c3 = Recuo(g.Hi2, g.Ang3);
    const double eixo = 3.0 * dim.HReferencia;
    c.d.EixoVigaSuperior = eixo;
    F.PontoX1 = beiral ? X[9] : X[1];
    F.PontoX2 = X[5];
    F.PontoY1 = eixo - dim.B1Referencia / 2;
    F.PontoY2 = dim.B1Referencia / 2 + eixo;
    const double x1 = F.PontoX1, x2 = F.PontoX2, y1 = F.PontoY1, y2 = F.PontoY2;
    const double d = (g.B1 - g.B2) / 2;
    auto linha = [&](double xa, double ya, double xb, double yb, int cor) {
        c.Acrescenta(c.Cor(c.Linha(xa, ya, xb, yb), cor));
    };

    c.Acrescenta(c.Cor(c.Polilinha({{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}}, 1), 7));
    if (beiral) {
        linha(X[1], y1, X[1], y2, 252);
        linha(X[11], y1, X[11], y2, 252);
    } else {
        linha(X[8], y1, X[8], y2, 7);
    }
    linha(X[2], y1, X[2], y2, 252);
    const double xs = F.SegmentoX[1];
    linha(xs, y1, xs, y1 + d, 252);
    linha(xs, y2, xs, y2 - d, 252);
    linha(X[2], y1 + d, X[4], y1 + d, 252);
    linha(X[2], y2 - d, X[4], y2 - d, 252);
    const auto& A = F.AuxiliarX;
    F.AuxiliarY[3] = y2 - c1;
    linha(A[3], F.AuxiliarY[3], A[4], F.AuxiliarY[3], 252);
    F.AuxiliarY[3] = y1 + c1;
    linha(A[3], F.AuxiliarY[3], A[4], F.AuxiliarY[3], 252);
    F.AuxiliarY[4] = eixo - g.B2 / 2 - c3;
    linha(A[1], F.AuxiliarY[4], A[2], F.AuxiliarY[4], 252);
    F.AuxiliarY[4] = eixo + g.B2 / 2 + c3;
    linha(A[1], F.AuxiliarY[4], A[2], F.AuxiliarY[4], 252);
    c.Acrescenta(c.Cor(c.Polilinha({{X[5], y2},
                                    {A[4], y2 - c1},
                                    {A[2], eixo + g.B2 / 2 + c3},
                                    {X[4], y2 - d},
                                    {X[4], y1 + d},
                                    {A[2], eixo - g.B2 / 2 - c3},
                                    {A[4], y1 + c1},
                                    {X[5], y1}},
                                   0),
                       252));

    if (!EhVerdadeiro(c.d.CriarBlocos)) return;
    c.d.ContornoVigaSuperior = c.InsereBloco(c.CriaBloco("Viga Superior", true));
}

} // namespace vendrix

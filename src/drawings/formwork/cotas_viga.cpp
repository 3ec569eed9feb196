#include "drawings/formwork/forma_viga.h"

#include <cmath>

namespace vendrix {

void CotarViga(ContextoDesenhoForma& c, double& MeioVao) {
    const auto& f = c.ctx.Forma;
    const auto& M = f.MedidasPeca;
    const auto& X = c.d.Forma.PontoCotaX;
    const auto& Y = c.d.Forma.PontoCotaY;
    const double a = f.AnguloInclinacao, ta = std::tan(a);
    const double H = f.DimensoesPeca.HReferencia;
    const double t = H * ta;

    c.IniciaLista();
    CadSetCurDimStyleByName(c.Desenho, "Elemento");
    c.Camada(3);
    // The points of the top face: eave tip, column face, constant part's end, middle zone, ridge.
    const double X1 = t - M[1], X2 = X1 + M[1], X3 = X2 + (M[5] - t), X4 = X3 + M[2], X5 = X4 + M[3],
                 X6 = X5 + M[4];
    c.Vertices({{X1, H}, {X2, H}, {X3, H}, {X4, H}, {X5, H}, {X6, H}});

    auto cota = [&](int tipo, std::initializer_list<std::pair<double, double>> pontos, const char* texto) {
        CadHandle dim = c.Cota(tipo, pontos);
        c.Acrescenta(dim);
        if (dim && texto) CadDimPutText(dim, texto);
        return dim;
    };
    // The eave's end face angle only where the side view drew the eave (it leaves its points then).
    const bool beiral = M[1] > 0 && EhVerdadeiro(c.ctx.CalculoAtual.Beiral);
    if (M[1] != 0 && beiral) {
        CadHandle dim = cota(7, {{X[1], Y[1]}, {X[3], Y[3]}, {X[2], Y[2]}, {X[2] + 10, Y[2] - 2}}, nullptr);
        if (dim) {
            CadDimPutPoint(dim, 4, X[2] + 25, Y[2] - 5, 0);
            CadDimPutText(dim, "M06");
        }
    }
    CadHandle inclinacao = cota(7, {{X[4], Y[4]}, {X[6], Y[6]}, {X[5], Y[5]}, {X[6] + 10, Y[6] - 2}}, nullptr);
    if (inclinacao) {
        CadDimPutPoint(inclinacao, 4, X[6] + 25, Y[6] - 5, 0);
        CadDimPutText(inclinacao, "M07");
    }
    const double linha = H + 10;
    cota(3, {{X1, H}, {X2, H}, {X1, linha}}, "M01");
    cota(3, {{X2, H}, {X3, H}, {X1, linha}}, nullptr);
    const double Xs[4] = {X3, X4, X5, X6};
    for (int k = 2; k <= 4; ++k)
        if (M[k] != 0) cota(3, {{Xs[k - 2], H}, {Xs[k - 1], H}, {X1, linha}}, NomeMedida(k).c_str());
    cota(3, {{0, 0}, {M[5], 0}, {0, -10}}, "M05");

    // The rafter's horizontal length, from the column face to the ridge end.
    const double T = M[2] + M[5] + M[3] + M[4] - H * ta;
    MeioVao = T;
    const double co = std::cos(a), s = std::sin(a);
    const double q0x = -10 * ta, q0y = -10;
    const double q1x = T * co * co - 10 * ta, q1y = -10 - T * s * co;
    c.Vertices({{q0x, q0y}, {q1x, q1y}});
    cota(3, {{q0x, q0y}, {q1x, q1y}, {q1x, q1y}}, nullptr);
    c.Acrescenta(c.Cor(c.Linha(T, 0, q1x, q1y), 252));

    if (!EhVerdadeiro(c.d.CriarBlocos)) return;
    c.InsereBloco(c.CriaBloco("Cotas", false));
}

} // namespace vendrix

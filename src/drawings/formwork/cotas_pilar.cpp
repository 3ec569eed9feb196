#include "drawings/formwork/forma_pilar.h"

#include "data/leitura_secao.h"

#include <cmath>

namespace vendrix {

namespace {

void CotaComTexto(ContextoDesenhoForma& c, int tipo, std::initializer_list<std::pair<double, double>> pontos,
                  const std::string& texto) {
    CadHandle dim = c.Cota(tipo, pontos);
    c.Acrescenta(dim);
    if (dim) CadDimPutText(dim, texto);
}

} // namespace

void CotarPilar(ContextoDesenhoForma& c, double) {
    const auto& f = c.ctx.Forma;
    const auto& M = f.MedidasPeca;
    c.IniciaLista();
    CadSetCurDimStyleByName(c.Desenho, "Elemento");
    c.Camada(4);
    CadDimStylePutTextHeight(CadGetCurDimStyle(c.Desenho), 4.0);
    LerSecao(c.ctx, 1);

    const double S = M[2] + M[1] + M[3];
    const double a = f.AnguloInclinacao, co = std::cos(a), s = std::sin(a);
    const double N = c.d.Forma.NervuraPeca;
    const double H = f.GeometriaSecao.H;
    const bool cortado = EhVerdadeiro(c.d.PilarComCortes);
    const double yA = cortado ? S * (-1.3) + N / 2 : -M[7];
    const double yB = cortado ? S * (-2.5) : -(M[8] + M[7]);

    if (M[7] != 0) {
        CotaComTexto(c, 2, {{0, 0}, {0, yA}, {-10, 0}}, "M07");
        CotaComTexto(c, 2, {{0, yA}, {0, yB}, {-10, yA}}, "M08");
    } else {
        CotaComTexto(c, 2, {{0, 0}, {0, yB}, {-10, 0}}, "M08");
    }
    CotaComTexto(c, 2, {{0, 0}, {0, yB}, {-25, 0}}, TextoNumero(M[8] + M[7]));

    // The points of the top face, at 0, M01, M01 + M02 and S along it.
    c.Vertices({{0, 0}, {M[1] * co, M[1] * s}, {(M[1] + M[2]) * co, (M[1] + M[2]) * s}, {S * co, S * s}});
    const auto& X = c.d.VerticeX;
    const auto& Y = c.d.VerticeY;
    for (int i = 1; i <= 3; ++i)
        CotaComTexto(c, 3, {{X[i], Y[i]}, {X[i + 1], Y[i + 1]}, {0, 10 * co}}, NomeMedida(i));
    CotaComTexto(c, 3, {{X[1], Y[1]}, {X[4], Y[4]}, {0, 20 * co}}, TextoNumero(M[2] + M[1] + M[3]));
    CotaComTexto(c, 2, {{X[4], Y[4]}, {S * co, S * s - M[5]}, {S * co + 8, S * s}}, "M05");
    CotaComTexto(c, 2, {{0, 0}, {H, -M[6]}, {H - 10, 0}}, "M06");

    if (M[4] != 0) {
        const double h = S * co / 2;
        const double t = std::tan(a);
        CotaComTexto(c, 7, {{h / 2, t * h / 2}, {h / 2, 0}, {0, 0}, {h, 1}, {h, t * h / 2}}, "M04");
    }

    if (!EhVerdadeiro(c.d.CriarBlocos)) return;
    c.InsereBloco(c.CriaBloco("Cotas Pilar", false));
}

} // namespace vendrix

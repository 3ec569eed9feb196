#include "drawings/formwork/figura_secao.h"

#include <cmath>

namespace vendrix {

namespace {

// Steps 1 to 6 of every figure: a clean drawing, the outline in colour 7 and the style "Secao".
void Contorno(ContextoDesenhoForma& c, std::initializer_list<std::pair<double, double>> vertices) {
    c.IniciaEsboco();
    c.Vertices(vertices);
    c.d.EntidadeCad = c.Cor(c.Polilinha(1), 7);
    CadSetCurDimStyleByName(c.Desenho, "Secao");
}

// One dimension; its measure name in place of the value unless the values are shown.
void Cota(ContextoDesenhoForma& c, bool valores, int tipo, std::initializer_list<std::pair<double, double>> pontos,
          const char* texto) {
    const CadHandle e = c.Cota(tipo, pontos);
    if (!e) return;
    c.d.EntidadeCad = e;
    if (!valores && texto) CadDimPutText(e, texto);
}

} // namespace

void DesenhaSecaoTipo1(ContextoDesenhoForma& c, bool MostrarValores) {
    auto& g = c.ctx.Forma.GeometriaSecao;
    g.B2 = g.B1;
    const double B1 = g.B1, H = g.H;
    Contorno(c, {{0, 0}, {B1, 0}, {B1, H}, {0, H}, {0, 0}});
    Cota(c, MostrarValores, 1, {{0, 0}, {B1, 0}, {0, -2}}, "B1");
    Cota(c, MostrarValores, 2, {{B1, 0}, {B1, H}, {B1 + 3, H}}, "H");
    c.ConcluiEsboco();
}

void DesenhaSecaoTipo2(ContextoDesenhoForma& c, bool MostrarValores) {
    const auto& g = c.ctx.Forma.GeometriaSecao;
    const double B1 = g.B1, H = g.H, Bw = g.Bw, Hi1 = g.Hi1, d = g.AlturaMesa1;
    const double xd = (B1 + Bw) / 2, xe = (B1 - Bw) / 2;
    Contorno(c, {{0, 0}, {B1, 0}, {B1, Hi1}, {xd, d}, {xd, H - d}, {B1, H - Hi1}, {B1, H}, {0, H}, {0, H - Hi1},
                 {xe, H - d}, {xe, d}, {0, Hi1}});
    Cota(c, MostrarValores, 1, {{0, 0}, {B1, 0}, {0, -2}}, "B1");
    Cota(c, MostrarValores, 1, {{xd, H - d}, {xe, H - d}, {xd, H - d + 2}}, "BW");
    Cota(c, MostrarValores, 2, {{B1, 0}, {B1, Hi1}, {B1 + 2, Hi1}}, "HI1");
    Cota(c, MostrarValores, 2, {{B1, 0}, {B1, H}, {B1 + 4, H}}, "H");
    const double m = (Hi1 + d) / 2;
    Cota(c, MostrarValores, 7, {{xe - 0.02, d}, {(B1 - Bw) / 4, m}, {xe, d}, {0, m}, {-2, m}}, nullptr);
    if (MostrarValores) Cota(c, MostrarValores, 2, {{xe, d}, {0, 0}, {-2, 0}}, nullptr);
    c.ConcluiEsboco();
}

void DesenhaSecaoTipo3(ContextoDesenhoForma& c, bool MostrarValores) {
    const auto& g = c.ctx.Forma.GeometriaSecao;
    const double H = g.H, B1 = g.B1, B2 = g.B2, Hi1 = g.Hi1, Hi2 = g.Hi2;
    // A face at exactly 0 or 90 degrees stands vertical in the outline: no tangent is taken.
    auto vertical = [](double a) { return a == 90 || a == 0; };
    const double t1 = std::tan(GrausParaRadianos(g.Ang1)), t3 = std::tan(GrausParaRadianos(g.Ang3));
    const double X1 = (B1 - B2) / 2, X2 = B2 + X1;
    const double X3 = vertical(g.Ang3) ? X2 : Hi2 / t3 + X2;
    const double X4 = vertical(g.Ang1) ? B1 : B1 - Hi1 / t1;
    const double X7 = vertical(g.Ang1) ? 0 : Hi1 / t1;
    const double X8 = B1 - X3;
    const double Y3 = Hi2, Y4 = H - Hi1;
    Contorno(c, {{X1, 0}, {X2, 0}, {X3, Y3}, {X4, Y4}, {B1, H}, {0, H}, {X7, Y4}, {X8, Y3}});
    const bool v = MostrarValores;
    Cota(c, v, 1, {{X1, 0}, {X2, 0}, {X1, -1.5}}, "B2");
    Cota(c, v, 2, {{X2, 0}, {B1, H}, {B1 + 4.5, H}}, "H");
    Cota(c, v, 1, {{0, H}, {B1, H}, {B1, H + 1.5}}, "B1");
    Cota(c, v, 2, {{X4, Y4}, {B1, H}, {B1 + 1.5, H}}, "Hi1");
    Cota(c, v, 2, {{X3, Y3}, {X2, 0}, {B1 + 1.5, H}}, "Hi2");
    // An angle whose construction lines do not cross is left out.
    if (g.Ang3 != 90)
        if (auto i3 = Cruzamento(X1, 0, X8, Y3, -100, 1, 200, 1))
            Cota(c, v, 7, {{i3->X, i3->Y}, {X1 - 1, 0}, {X1, 0}, {X1 - 3.5, 2}}, "Ang3");
    if (g.Ang2 != 0) {
        const double m = (Y4 - Y3) / 2 + Y3;
        if (auto i2 = Cruzamento(X8, Y3, X7, Y4, X8, m, X7, m))
            Cota(c, v, 7, {{i2->X, i2->Y}, {X8 - 1, Y3}, {X8, Y3}, {X8 - 5, Y3 + 0.01}}, "Ang2");
    }
    if (g.Ang1 != 90)
        if (auto i1 = Cruzamento(0, H, X7, Y4, 0, H - 3, X7, H - 3))
            Cota(c, v, 7, {{i1->X, i1->Y}, {1, H}, {0, H}, {3.5, H - 2}}, "Ang1");
    c.ConcluiEsboco();
}

void DesenhaSecaoTipo4(ContextoDesenhoForma& c, bool) {
    c.IniciaEsboco();
    c.ConcluiEsboco();
}

bool DesenhaFiguraSecao(ContextoDesenhoForma& c, int tipo, bool MostrarValores) {
    switch (tipo) {
    case 1: DesenhaSecaoTipo1(c, MostrarValores); return true;
    case 2: DesenhaSecaoTipo2(c, MostrarValores); return true;
    case 3: DesenhaSecaoTipo3(c, MostrarValores); return true;
    default: DesenhaSecaoTipo4(c, MostrarValores); return false;
    }
}

} // namespace vendrix

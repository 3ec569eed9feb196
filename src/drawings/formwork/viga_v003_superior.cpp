#include "drawings/formwork/forma_viga_v003.h"

#include "base/numeros.h"
#include "data/leitura_secao.h"

#include <algorithm>
#include <cmath>

namespace vendrix {

namespace {

struct SuperiorV003 {
    ContextoDesenhoForma& c;
    double a, xF, y0, CV;

    // Full width at x, linear from b at the seat's inner end to the far row's width.
    double W(double x, double b) const {
        return InterpolarMedida(x - a, CV, b, c.ctx.Forma.DimensoesPeca.B1Fim);
    }
    void Linha(double x, double ya, double yb) const { c.Acrescenta(c.Linha(x, ya, x, yb)); }
    // Ordinate at x of the outline edge through p and q; none when the edge runs across the beam.
    std::optional<double> NaAresta(double x, double y, PontoPlano p, PontoPlano q) const {
        auto r = Cruzamento(p.X, p.Y, q.X, q.Y, x, y, x, y + 10);
        return r ? std::optional<double>(r->Y) : std::nullopt;
    }
    void LinhaEntre(double x, double y, PontoPlano p1, PontoPlano q1, PontoPlano p2, PontoPlano q2) const {
        const auto ya = NaAresta(x, y, p1, q1), yb = NaAresta(x, y, p2, q2);
        if (ya && yb) Linha(x, *ya, *yb);
    }
};

// The web pockets of a double-T section seen from above: each a pair of open polylines (lower side,
// then upper side) from the flange edge to the web face at 17 degrees.
void CavasSuperiorV003(const SuperiorV003& v, double B1_2) {
    auto& c = v.c;
    const auto& M = c.ctx.Forma.MedidasPeca;
    const double E = c.d.Forma.EspacamentoPeca, N = c.d.Forma.NervuraPeca;
    const int passadas = PassadasCavas(M[3], E);
    if (passadas == 0) return; // no spacing to lay pockets by
    LerSecao(c.ctx, 7);
    const double Bw = c.ctx.Forma.GeometriaSecao.Bw;
    const double xR = v.a + M[2] + M[3], xs = v.a + M[2] + N / 2;
    auto wb = [&](double x) { return v.W(x, B1_2); };
    auto d = [&](double x) { return (wb(x) - Bw) * TangenteCava / 2; };
    bool ultima = false;
    for (int n = 0; n < passadas; ++n) {
        const double x4 = xR - n * E - N / 2;
        double x1 = x4 - E + N;
        if (x4 > v.xF) {
            // Reaches past the far end: only the near end of the pocket, up to the end face.
            const double x3 = v.xF;
            int passos = 0;
            for (int k = 1; x1 >= x3 && k <= passadas; ++k) x1 -= k * E, passos = k;
            for (double sn : {-1.0, 1.0})
                c.Acrescenta(c.Polilinha(
                    {{x3, v.y0 + sn * Bw / 2}, {x1 + d(x1), v.y0 + sn * Bw / 2}, {x1, v.y0 + sn * wb(x1) / 2}}, 0));
            n = std::max(n, passos); // the next pocket continues from the steps taken
            continue;
        }
        if (x1 < xs) {
            x1 = xs;
            ultima = true;
            if (x4 <= xs) break;
        }
        for (double sn : {-1.0, 1.0})
            c.Acrescenta(c.Polilinha({{x1, v.y0 + sn * wb(x1) / 2},
                                      {x1 + d(x1), v.y0 + sn * Bw / 2},
                                      {x4 - d(x4), v.y0 + sn * Bw / 2},
                                      {x4, v.y0 + sn * wb(x4) / 2}},
                                     0));
        if (ultima) break;
    }
}

// Offset of a flange or web face in plan: depth / tangent, nothing when the tangent is -1 or less
// (a vertical face) or 0.
double Recuo(double altura, double tangente) {
    if (tangente <= -1 || tangente == 0) return 0;
    return altura / tangente;
}
double TangenteFaceV003(double graus) { return graus == 90 ? -1 : std::tan(GrausParaRadianos(graus)); }

// The edges of the web's bottom face, the web's lower side faces and the flange tips of a T section
// along the M03 stretch, from rows 6 to 7.
void LinhasMesaSuperiorV003(const SuperiorV003& v, double L) {
    auto& c = v.c;
    auto& ctx = c.ctx;
    const auto& M = ctx.Forma.MedidasPeca;
    const auto& g = ctx.Forma.GeometriaSecao;
    const double pF = L / std::cos(ctx.Forma.AnguloInclinacao) - v.a;
    LerSecao(ctx, 6);
    const double t1 = TangenteFaceV003(g.Ang1), t3 = TangenteFaceV003(g.Ang3);
    const double B1_6 = g.B1, B2_6 = g.B2, c1_6 = Recuo(g.Hi1, t1), c3_6 = Recuo(g.Hi2, t3);
    LerSecao(ctx, 7);
    const double B1_7 = g.B1, B2_7 = g.B2, c1_7 = Recuo(g.Hi1, t1), c3_7 = Recuo(g.Hi2, t3);
    const double X1 = v.a + M[2];
    double X2 = X1 + M[3];
    const double y0 = v.y0;
    auto linha = [&](double ya, double yb) { c.Acrescenta(c.Linha(X1, ya, X2, yb)); };
    if (v.xF >= X2) {
        linha(y0 - B2_6 / 2, y0 - B2_6 / 2);
        linha(y0 + B2_6 / 2, y0 + B2_6 / 2);
        linha(y0 - B2_6 / 2 - c3_6, y0 - B2_7 / 2 - c3_7);
        linha(y0 + B2_6 / 2 + c3_6, y0 + B2_7 / 2 + c3_7);
        linha(y0 - B1_6 / 2 + c1_6, y0 - B1_7 / 2 + c1_7);
        linha(y0 + B1_6 / 2 - c1_6, y0 + B1_7 / 2 - c1_7);
        return;
    }
    X2 = v.xF;
    linha(y0 - B2_6 / 2, y0 - B2_6 / 2);
    linha(y0 + B2_6 / 2, y0 + B2_6 / 2);
    const double vA = B2_6 + 2 * c3_6, vB = B2_7 + 2 * c3_7;
    const double w = InterpolarMedida(pF, v.CV, vA, vB);
    linha(y0 + vA / 2, y0 + w / 2);
    linha(y0 - vA / 2, y0 - w / 2);
    const double vC = B1_6 - 2 * c1_6, vD = B1_7 - 2 * c1_7;
    const double w2 = InterpolarMedida(pF, v.CV, vC, vD);
    linha(y0 + vC / 2, y0 + w2 / 2);
    linha(y0 - vC / 2, y0 - w2 / 2);
}

} // namespace

void DesenhaVigaSuperiorV003(ContextoDesenhoForma& c, double L) {
    auto& ctx = c.ctx;
    auto& f = ctx.Forma;
    auto& dim = f.DimensoesPeca;
    auto& g = f.GeometriaSecao;
    auto& F = c.d.Forma;
    const auto& M = f.MedidasPeca;
    const double alfa = f.AnguloInclinacao, co = std::cos(alfa);

    c.IniciaLista();
    LerSecao(ctx, 5);
    dim.HReferencia = g.H;
    LerSecao(ctx, 4);
    dim.B1Referencia = g.B1;
    const double B1_4 = g.B1;
    LerSecao(ctx, 2);
    const double B1_2 = g.B1;
    const double a = co * M[5];
    LerSecao(ctx, 4);
    const double x0 = ComprimentoInicialAssento(alfa, M[5], g.H);
    F.ComprimentoInicial = x0;
    // A beam standing plumb has no length in plan: the views that divide by it are left out.
    const double xF = co != 0 ? L / co + (a - x0) : NAN;
    const double y0 = 3.0 * dim.HReferencia;
    c.d.EixoVigaSuperior = y0;
    const double CV = M[2] + M[3] + M[4];
    SuperiorV003 v{c, a, xF, y0, CV};

    const double xp = a - x0;
    const double w = v.W(xF, B1_4);
    const PontoPlano V1{0, y0 - B1_2 / 2}, V2{xp, y0 - B1_4 / 2}, V3{a, y0 - B1_4 / 2}, V4{xF, y0 - w / 2},
        V5{xF, y0 + w / 2}, V6{a, y0 + B1_4 / 2}, V7{xp, y0 + B1_4 / 2}, V8{0, y0 + B1_2 / 2};
    const PontoPlano V9 = M[1] != 0 ? PontoPlano{xp - M[1], y0 + dim.B1Inicio / 2} : V8;
    const PontoPlano V10 = M[1] != 0 ? PontoPlano{xp - M[1], y0 - dim.B1Inicio / 2} : V1;
    c.Acrescenta(c.Cor(c.Polilinha({{V1.X, V1.Y}, {V2.X, V2.Y}, {V3.X, V3.Y}, {V4.X, V4.Y}, {V5.X, V5.Y},
                                    {V6.X, V6.Y}, {V7.X, V7.Y}, {V8.X, V8.Y}, {V9.X, V9.Y}, {V10.X, V10.Y}},
                                   1),
                       7));
    c.Camada(4);

    const auto& PX = F.PontosCorteX;
    const auto& PY = F.PontosCorteY;
    v.LinhaEntre(PX[2], PY[2], V3, V4, V6, V5);
    if (a + M[2] + M[3] < xF) v.LinhaEntre(a + M[2] + M[3], 0, V3, V4, V5, V6);
    if (M[2] != 0) v.LinhaEntre(a + M[2], 0, V3, V4, V6, V5);
    F.PontoY1 = y0 + B1_4 / 2;
    F.PontoY2 = y0 - B1_4 / 2;
    v.Linha(a, F.PontoY1, F.PontoY2);
    if (M[1] != 0 && M[6] != 90) v.LinhaEntre(PX[0], PY[0], V9, V8, V10, V1);
    c.Camada(10);
    v.Linha(0, V1.Y, V8.Y);
    c.Camada(4);
    v.Linha(PX[1], y0 - B1_2 / 2, y0 + B1_2 / 2);

    c.d.ComprimentoForma = CV;
    LerSecao(ctx, 2);
    dim.B1Referencia = g.B1;
    if (f.TipoSecaoPeca == 2)
        CavasSuperiorV003(v, B1_2);
    else if (f.TipoSecaoPeca == 3)
        LinhasMesaSuperiorV003(v, L);

    if (!EhVerdadeiro(c.d.CriarBlocos)) return;
    c.d.ContornoVigaSuperior = c.InsereBloco(c.CriaBloco("Viga Superior", true));
}

} // namespace vendrix

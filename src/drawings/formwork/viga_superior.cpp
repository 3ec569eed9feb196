#include "drawings/formwork/forma_viga.h"

#include "base/erro.h"
#include "data/leitura_secao.h"

#include <cmath>

namespace vendrix {

namespace {

struct Superior {
    ContextoDesenhoForma& c;
    const std::vector<double>& M;
    double eixo, xe, Lv;

    double w(double x) const {
        const auto& d = c.ctx.Forma.DimensoesPeca;
        return InterpolarMedida(x - M[5], c.d.ComprimentoForma, d.B1Referencia, d.B1Fim);
    }
    void Linha(double x1, double y1, double x2, double y2, int cor = -1) const {
        CadHandle e = c.Linha(x1, y1, x2, y2);
        if (cor >= 0) c.Cor(e, cor);
        c.Acrescenta(e);
    }
};

// Tangent of a flange face angle for the plan's haunch offsets: -1 (no offset) at exactly 90.
double TangenteFace(double graus) { return graus == 90 ? -1 : std::tan(GrausParaRadianos(graus)); }

// The recesses of a double-T section, right to left from the middle zone's end, each a pair of
// open polylines (lower side, then upper side); the leftmost shortened to the zone's start, those
// past the view's end cut at it.
void Cavas(const Superior& v) {
    auto& c = v.c;
    const auto& M = v.M;
    const double E = c.d.Forma.EspacamentoPeca, N = c.d.Forma.NervuraPeca;
    const int passadas = PassadasCavas(M[3], E);
    if (passadas == 0) return; // no spacing to lay recesses by
    LerSecao(c.ctx, 5);
    const double Bw = c.ctx.Forma.GeometriaSecao.Bw;
    const double xR = M[5] + M[2] + M[3], xL = M[5] + M[2] + N / 2;
    const double ce = v.eixo;
    auto d = [&](double x) { return (v.w(x) - Bw) * TangenteCava / 2; };
    bool ultima = false;
    for (int k = 0; k < passadas; ++k) {
        const double x4 = xR - k * E - N / 2;
        double x1 = x4 - E + N;
        if (v.xe < x4) {
            for (double s : {-1.0, 1.0})
                c.Acrescenta(c.Polilinha(
                    {{v.xe, ce + s * Bw / 2}, {x1 + d(x1), ce + s * Bw / 2}, {x1, ce + s * v.w(x1) / 2}}, 0));
        } else {
            if (x1 < xL) {
                x1 = xL;
                ultima = true;
                if (x4 <= xL) break;
            }
            for (double s : {-1.0, 1.0})
                c.Acrescenta(c.Polilinha({{x1, ce + s * v.w(x1) / 2},
                                          {x1 + d(x1), ce + s * Bw / 2},
                                          {x4 - d(x4), ce + s * Bw / 2},
                                          {x4, ce + s * v.w(x4) / 2}},
                                         0));
        }
        if (ultima) break;
    }
}

// The edges of the flanges and haunches of a T section along the middle zone, from sections 4 and 5.
void LinhasMesa(const Superior& v) {
    auto& c = v.c;
    auto& ctx = c.ctx;
    const auto& M = v.M;
    const auto& g = ctx.Forma.GeometriaSecao;
    const double ce = v.eixo;
    LerSecao(ctx, 4);
    const double t1 = TangenteFace(g.Ang1), t3 = TangenteFace(g.Ang3);
    const double x1 = M[5] + M[2];
    // Half widths of the haunch (B2 side) and flange (B1 side) edges of the section loaded.
    auto misula = [&]() { return t3 <= -1 ? g.B2 / 2 : g.B2 / 2 + g.Hi2 / t3; };
    auto aba = [&]() { return t1 <= -1 ? g.B1 / 2 : g.B1 / 2 - g.Hi1 / t1; };
    const double B2_4 = g.B2, m4 = misula(), a4 = aba();
    LerSecao(ctx, 5);
    const double m5 = misula(), a5 = aba();
    if (v.xe >= x1 + M[3]) {
        const double x2 = x1 + M[3];
        v.Linha(x1, ce - B2_4 / 2, x2, ce - B2_4 / 2);
        v.Linha(x1, ce + B2_4 / 2, x2, ce + B2_4 / 2);
        v.Linha(x1, ce - m4, x2, ce - m5);
        v.Linha(x1, ce + m4, x2, ce + m5);
        v.Linha(x1, ce - a4, x2, ce - a5);
        v.Linha(x1, ce + a4, x2, ce + a5);
        return;
    }
    const double Lb = c.d.ComprimentoForma;
    v.Linha(x1, ce - B2_4 / 2, v.xe, ce - B2_4 / 2);
    v.Linha(x1, ce + B2_4 / 2, v.xe, ce + B2_4 / 2);
    const double We = InterpolarMedida(v.Lv, Lb, 2 * m4, 2 * m5);
    v.Linha(x1, ce + m4, v.xe, ce + We / 2);
    v.Linha(x1, ce - m4, v.xe, ce - We / 2);
    const double Ve = InterpolarMedida(v.Lv, Lb, 2 * a4, 2 * a5);
    v.Linha(x1, ce + a4, v.xe, ce + Ve / 2);
    v.Linha(x1, ce - a4, v.xe, ce - Ve / 2);
}

} // namespace

void DesenhaVigaSuperior(ContextoDesenhoForma& c, double MeioVao) {
    auto& f = c.ctx.Forma;
    const auto& M = f.MedidasPeca;
    const auto& dim = f.DimensoesPeca;
    const double a = f.AnguloInclinacao, H2 = dim.HReferencia;
    const double B1i = dim.B1Inicio, B1r = dim.B1Referencia;
    Superior v{c, M, 3 * H2, 0, 0};
    c.d.EixoVigaSuperior = v.eixo;
    v.Lv = MeioVao / std::cos(a) - (M[5] - std::tan(a) * H2);
    v.xe = M[5] + v.Lv;
    const double ce = v.eixo;
    c.IniciaLista();

    IgnoraFalha([&] {
        const bool ponta = M[1] != 0;
        const double x7 = ponta ? std::tan(a) * H2 - M[1] : 0;
        const double y7 = ponta ? ce + B1i / 2 : ce + B1r / 2, y8 = ponta ? ce - B1i / 2 : ce + B1r / 2;
        const double we = v.w(v.xe);
        c.Acrescenta(c.Cor(c.Polilinha({{0, ce - B1r / 2},
                                        {M[5], ce - B1r / 2},
                                        {v.xe, ce - we / 2},
                                        {v.xe, ce + we / 2},
                                        {M[5], ce + B1r / 2},
                                        {0, ce + B1r / 2},
                                        {x7, y7},
                                        {x7, y8},
                                        {0, ce - B1r / 2}},
                                       1),
                           7));
    });
    IgnoraFalha([&] { c.Camada(4); });
    IgnoraFalha([&] {
        const double x = M[5] + M[2] + M[3];
        if (v.xe >= x) v.Linha(x, ce + v.w(x) / 2, x, ce - v.w(x) / 2);
    });
    IgnoraFalha([&] {
        const double x = M[5] + M[2];
        v.Linha(x, ce + v.w(x) / 2, x, ce - v.w(x) / 2);
    });
    IgnoraFalha([&] { v.Linha(M[5], ce + B1r / 2, M[5], ce - B1r / 2); });
    IgnoraFalha([&] {
        if (M[1] != 0)
            v.Linha(0, ce + B1r / 2, 0, ce - B1r / 2, 252);
        else
            v.Linha(std::tan(a) * H2, ce + B1r / 2, std::tan(a) * H2, ce - B1r / 2, 7);
    });
    IgnoraFalha([&] {
        if (f.TipoSecaoPeca == 2)
            Cavas(v);
        else if (f.TipoSecaoPeca == 3)
            LinhasMesa(v);
    });
    IgnoraFalha([&] {
        if (!EhVerdadeiro(c.d.CriarBlocos)) return;
        c.d.ContornoVigaSuperior = c.InsereBloco(c.CriaBloco("Viga Superior", true));
    });
}

} // namespace vendrix

#include "drawings/formwork/forma_viga.h"

#include "base/numeros.h"
#include "data/calculo_peso.h"
#include "data/leitura_secao.h"
#include "drawings/formwork/cava_lateral.h"

#include <algorithm>
#include <cmath>

namespace vendrix {

namespace {

// What the side view's details share: the measures, the depth and width along the varying part and
// the ridge end face the details are clipped at.
struct Lateral {
    ContextoDesenhoForma& c;
    const std::vector<double>& M;
    double H2, t, T;
    PontoPlano r4, r3; // top and bottom corners of the ridge end face

    double h(double s) const {
        const auto& d = c.ctx.Forma.DimensoesPeca;
        return InterpolarMedida(s, c.d.ComprimentoForma, d.HReferencia, d.HFim);
    }
    double w(double s) const {
        const auto& d = c.ctx.Forma.DimensoesPeca;
        return InterpolarMedida(s, c.d.ComprimentoForma, d.B1Referencia, d.B1Fim);
    }
    // Where the line through p1 and p2 meets the ridge end face; none when they run parallel.
    std::optional<PontoPlano> NaFace(PontoPlano p1, PontoPlano p2) const {
        return Cruzamento(p1.X, p1.Y, p2.X, p2.Y, r4.X, r4.Y, r3.X, r3.Y);
    }
    void Linha(double x1, double y1, double x2, double y2) const { c.Acrescenta(c.Linha(x1, y1, x2, y2)); }
};

// Flange lines of a T section: the top flange's edge from section 4 and the bottom flange's edge
// from sections 4 to 5, each ending at the ridge face when it reaches past it.
void LinhasMesa(const Lateral& v) {
    const auto& M = v.M;
    const auto& g = v.c.ctx.Forma.GeometriaSecao;
    const double x1 = M[5] + M[2], x2 = M[5] + M[2] + M[3];
    LerSecao(v.c.ctx, 4);
    const double Hi1 = g.Hi1, H4 = g.H, Hi2_4 = g.Hi2;
    LerSecao(v.c.ctx, 5);
    const double H5 = g.H, Hi2_5 = g.Hi2;
    auto desenha = [&](PontoPlano a, PontoPlano b) {
        if (auto p = v.NaFace(a, b); p && p->X < b.X) b = *p;
        v.Linha(a.X, a.Y, b.X, b.Y);
    };
    desenha({x1, v.H2 - Hi1}, {x2, v.H2 - Hi1});
    desenha({x1, v.H2 - H4 + Hi2_4}, {x2, v.H2 - H5 + Hi2_5});
}

// Recesses of a double-T section along the middle zone, laid from the zone's end back to its start:
// each an outline on the flange faces (V) and one on the web face (P) joined by four edges; one that
// crosses the ridge end face is cut at it, one beyond it left out.
void Cavas(const Lateral& v) {
    const auto& M = v.M;
    auto& ctx = v.c.ctx;
    const double S = v.c.d.Forma.EspacamentoPeca, N = v.c.d.Forma.NervuraPeca;
    const int passadas = PassadasCavas(M[3], S);
    if (passadas == 0) return; // no spacing to lay recesses by
    LerSecao(ctx, 5);
    const auto& g = ctx.Forma.GeometriaSecao;
    const double Bw = g.Bw, Hi1 = g.Hi1, Ang1 = g.Ang1;
    const double x0 = M[5] + M[2] + N / 2;
    bool ultima = false;
    for (int k = 0; k < passadas; ++k) {
        const double R = (M[2] + M[5] + M[3]) - k * S;
        const double x2 = R - N / 2;
        double x1 = R - S + N / 2;
        const PontoPlano V1{x1, v.H2 - v.h(x1 - M[5]) + Hi1}, V2{x2, v.H2 - v.h(x2 - M[5]) + Hi1};
        const auto xr = v.NaFace(V1, V2);
        const bool alem = xr && x2 > xr->X;
        if (!alem) {
            if (x1 < x0) {
                x1 = x0;
                ultima = true;
            }
            if (x2 <= x0) break;
        } else if (M[5] + v.T <= x1) {
            continue; // wholly beyond the ridge end
        }
        PontoPlano V[4], P[4];
        const double xs[2] = {x1, x2};
        double hi[2], e[2], di[2];
        for (int i = 0; i < 2; ++i) {
            const double wi = v.w(xs[i] - M[5]);
            hi[i] = v.h(xs[i] - M[5]);
            di[i] = (wi - Bw) * TangenteCava / 2;
            e[i] = AlturaMesaNaAlma(wi, Bw, Hi1, Ang1);
        }
        V[0] = {x1, v.H2 - hi[0] + Hi1};
        V[1] = {x2, v.H2 - hi[1] + Hi1};
        V[2] = {x2, v.H2 - Hi1};
        V[3] = {x1, v.H2 - Hi1};
        P[0] = {x1 + di[0], v.H2 - hi[0] + e[0]};
        P[1] = {x2 - di[1], v.H2 - hi[1] + e[1]};
        P[2] = {x2 - di[1], v.H2 - e[1]};
        P[3] = {x1 + di[0], v.H2 - e[0]};
        DesenhaCavaLateral(v.c, V, P, alem, [&v](PontoPlano a, PontoPlano b) { return v.NaFace(a, b); });
        if (ultima) break;
    }
}

} // namespace

void DesenhaViga(ContextoDesenhoForma& c, double MeioVao) {
    auto& ctx = c.ctx;
    auto& f = ctx.Forma;
    auto& dim = f.DimensoesPeca;
    const auto& M = f.MedidasPeca;
    const double L = MeioVao;

    LerSecao(ctx, 1);
    dim.HInicio = f.GeometriaSecao.H;
    dim.B1Inicio = f.GeometriaSecao.B1;
    LerSecao(ctx, 7);
    dim.HFim = f.GeometriaSecao.H;
    dim.B1Fim = f.GeometriaSecao.B1;

    const double a = f.AnguloInclinacao, t = std::tan(a), co = std::cos(a);
    const double H1 = dim.HInicio, H2 = dim.HReferencia;
    const double T = L / co - (M[5] - H2 * t);
    // The piece the form-work store weighs is this rafter, over the span drawn.
    f.ComprimentoPeca = ComprimentoVigaNoVao((L + L) / 100, M[7]);
    c.d.Forma.PontoCotaX.assign(7, 0.0);
    c.d.Forma.PontoCotaY.assign(7, 0.0);

    Lateral v{c, M, H2, t, T, {}, {}};
    const double He = v.h(T);
    // A ridge face that does not cross the underside leaves q undefined and the outline out.
    const double denominador = T - (H2 - He) * t;
    const double q = denominador != 0 ? He * T / denominador : NAN;
    const bool beiral = M[1] > 0 && EhVerdadeiro(ctx.CalculoAtual.Beiral);
    const double beta = c.d.AnguloSecundario;
    const double x6 = M[5] - (M[5] - H2 * t);
    const double x7 = beiral ? H2 * t - M[1] : H2 * t;
    const double x8 = beiral ? x7 + H1 * std::cos(beta) : H2 * t;
    const double y8 = beiral ? H2 - H1 * std::sin(beta) : H2;
    const double x4 = M[5] + T;
    v.r4 = {x4, H2};
    v.r3 = {x4 - t * q, H2 - q};

    c.IniciaLista();
    c.Acrescenta(c.Cor(c.Polilinha({{0, 0}, {M[5], 0}, {v.r3.X, v.r3.Y}, {x4, H2}, {M[5], H2}, {x6, H2}, {x7, H2},
                                    {x8, y8}},
                                   1),
                       7));
    auto& X = c.d.Forma.PontoCotaX;
    auto& Y = c.d.Forma.PontoCotaY;
    if (beiral) {
        X[1] = x8, Y[1] = y8;
        X[2] = x7, Y[2] = H2;
        // The angle's second leg runs along the top face, into the piece: at the foot of the end face
        // when that lies inside, else a fixed length, so a square end face (foot on the corner) still
        // gives the leg a direction.
        X[3] = x7 + std::max(H1 * std::cos(beta), 10.0), Y[3] = H2;
    }
    X[4] = x6 + 20, Y[4] = H2 - 20 * t;
    X[5] = x6, Y[5] = H2;
    X[6] = x6 + 20, Y[6] = H2;

    c.Camada(4);
    const double xA = M[5] + M[2] + M[3], xB = M[5] + M[2];
    if (!(M[5] + T < xA)) v.Linha(xA, H2, xA, H2 - v.h(M[2] + M[3]));
    v.Linha(xB, H2, xB, H2 - v.h(M[2]));
    v.Linha(M[5], 0, M[5], H2);
    v.Linha(x6, H2, 0, 0);
    const double comprimento = beiral ? x4 - x7 : x4 - x6;
    c.ComprimentoDesenhado(comprimento);

    if (f.TipoSecaoPeca == 3)
        LinhasMesa(v);
    else if (f.TipoSecaoPeca == 2)
        Cavas(v);

    c.ConcluiBlocoViga();
}

} // namespace vendrix

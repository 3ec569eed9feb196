#include "drawings/formwork/forma_viga_v003.h"

#include "base/numeros.h"
#include "data/calculo_peso.h"
#include "data/leitura_secao.h"
#include "drawings/formwork/cava_lateral.h"

#include <cmath>

namespace vendrix {

namespace {

struct LateralV003 {
    ContextoDesenhoForma& c;
    const std::vector<double>& M;
    double a, yT, Lc;

    // Depth and flange width along the beam, from the straight underside extended back to X = a.
    double Hx(double x) const {
        const auto& d = c.ctx.Forma.DimensoesPeca;
        return InterpolarMedida(x - a, c.d.ComprimentoForma, d.HReferencia, d.HFim);
    }
    double Bx(double x) const {
        const auto& d = c.ctx.Forma.DimensoesPeca;
        return InterpolarMedida(x - a, c.d.ComprimentoForma, d.B1Referencia, d.B1Fim);
    }
    // Where the line through p and q meets the far plumb cut; none when parallel.
    std::optional<PontoPlano> NaFace(PontoPlano p, PontoPlano q) const {
        const auto& f = c.d.Forma;
        return Cruzamento(f.SegmentoX[1], f.SegmentoY[1], f.SegmentoX[2], f.SegmentoY[2], p.X, p.Y, q.X, q.Y);
    }
    // The line from p to q, its end drawn back to the far cut when it reaches past it.
    void LinhaCortada(PontoPlano p, PontoPlano q) const {
        if (auto r = NaFace(p, q); r && r->X < q.X) q = *r;
        c.Acrescenta(c.Linha(p.X, p.Y, q.X, q.Y));
    }
};

// The two long lines of a T section over the M03 stretch: the flange tips' lower edge and the top of
// the web's lower part.
void LinhasMesaV003(const LateralV003& v) {
    auto& ctx = v.c.ctx;
    const auto& g = ctx.Forma.GeometriaSecao;
    const double xa = v.a + v.M[2], xb = v.M[3] + xa;
    LerSecao(ctx, 6);
    const double Hi1_6 = g.Hi1, H6 = g.H, Hi2_6 = g.Hi2;
    v.LinhaCortada({xa, v.yT - Hi1_6}, {xb, v.yT - Hi1_6});
    LerSecao(ctx, 7);
    v.LinhaCortada({xa, v.yT - H6 + Hi2_6}, {xb, v.yT - g.H + g.Hi2});
}

// The web pockets of a double-T section, from the far end of the M03 stretch back to its start; one
// that reaches past the far cut is drawn open on it, one wholly beyond it left out.
void CavasV003(const LateralV003& v) {
    auto& ctx = v.c.ctx;
    const auto& M = v.M;
    const double E = v.c.d.Forma.EspacamentoPeca, N = v.c.d.Forma.NervuraPeca;
    const int passadas = PassadasCavas(M[3], E);
    if (passadas == 0) return; // no spacing to lay pockets by
    LerSecao(ctx, 7);
    auto& g = ctx.Forma.GeometriaSecao;
    const double Bw = g.Bw, Hi1 = g.Hi1, Ang1 = g.Ang1;
    const double xS = v.a + M[2] + N / 2;
    auto d = [&](double x) { return (v.Bx(x) - Bw) * TangenteCava / 2; };
    auto gx = [&](double x) { return AlturaMesaNaAlma(v.Bx(x), Bw, Hi1, Ang1); };
    bool ultima = false;
    for (int k = 0; k < passadas; ++k) {
        const double xR = (v.a + M[2] + M[3]) - k * E;
        const double X2 = xR - N / 2;
        double X1 = (xR - E) + N / 2;
        const auto xC = v.NaFace({X1, v.yT - v.Hx(X1) + Hi1}, {X2, v.yT - v.Hx(X2) + Hi1});
        const bool alem = xC && X2 > xC->X;
        if (alem) {
            if (X1 >= v.Lc) continue;
        } else {
            if (X1 < xS) {
                X1 = xS;
                ultima = true;
                if (X2 <= xS) break;
            }
        }
        g.H = v.Hx(X2);
        g.Hi2 = gx(X2);
        PontoPlano P[4] = {{X1, v.yT - v.Hx(X1) + Hi1}, {X2, v.yT - v.Hx(X2) + Hi1}, {X2, v.yT - Hi1},
                           {X1, v.yT - Hi1}};
        PontoPlano Q[4] = {{X1 + d(X1), v.yT - v.Hx(X1) + gx(X1)}, {X2 - d(X2), v.yT - v.Hx(X2) + gx(X2)},
                           {X2 - d(X2), v.yT - gx(X2)}, {X1 + d(X1), v.yT - gx(X1)}};
        DesenhaCavaLateral(v.c, P, Q, alem, [&v](PontoPlano p, PontoPlano q) { return v.NaFace(p, q); });
        if (ultima) break;
    }
}

} // namespace

void DesenhaVigaV003(ContextoDesenhoForma& c, double L) {
    auto& ctx = c.ctx;
    auto& f = ctx.Forma;
    auto& dim = f.DimensoesPeca;
    auto& g = f.GeometriaSecao;
    auto& F = c.d.Forma;
    const auto& M = f.MedidasPeca;
    const double alfa = f.AnguloInclinacao, co = std::cos(alfa), s = std::sin(alfa), t = std::tan(alfa);

    c.IniciaLista();
    const double a = co * M[5];
    LerSecao(ctx, 1);
    dim.HInicio = g.H, dim.B1Inicio = g.B1;
    LerSecao(ctx, 9);
    dim.HFim = g.H, dim.B1Fim = g.B1;
    LerSecao(ctx, 4);
    dim.HReferencia = g.H, dim.B1Apoio = g.B1;
    const double x0 = ComprimentoInicialAssento(alfa, M[5], g.H);
    F.ComprimentoInicial = x0;
    const double Lc = L / co;
    const double p = Lc - (x0 + M[2]);
    // The piece the form-work store weighs is this rafter, over the span drawn.
    f.ComprimentoPeca = ComprimentoVigaNoVao((L + L) / 100, M[7]);
    LerSecao(ctx, 5);
    const double CV0 = c.d.ComprimentoForma;
    const double H5 = g.H;
    const double hE = InterpolarMedida(p, CV0, H5, dim.HFim);
    // With no length left past row 5 the far cut takes the depth there.
    const double den = p - (H5 - hE) * t;
    const double q = den != 0 ? hE * p / den : hE;
    F.PontosCorteX.assign(3, 0.0);
    F.PontosCorteY.assign(3, 0.0);
    const double yT = dim.HReferencia - s * M[5];
    dim.CotaTopo = yT;

    const bool beiral = M[1] > 0 && EhVerdadeiro(ctx.CalculoAtual.Beiral);
    const double X2 = a, Y2 = -s * M[5];
    const double X3 = M[2] + X2, Y3 = yT - H5;
    const double X5 = Lc + (a - x0), Y5 = yT;
    const double X4 = X5 - t * q, Y4 = yT - q;
    const double X6 = X2, X7 = X6 - x0;
    F.PontosCorteX[2] = X4, F.PontosCorteY[2] = Y4;
    F.SegmentoX.assign(3, 0.0);
    F.SegmentoY.assign(3, 0.0);
    F.SegmentoX[1] = X5, F.SegmentoY[1] = Y5;
    F.SegmentoX[2] = X4, F.SegmentoY[2] = Y4;
    double X8 = 0, X9 = 0, Y9 = 0, X10 = 0, Y10 = 0;
    if (beiral) {
        X8 = X7 - M[1];
        // An end cut at 0 degrees has no corner: it is drawn square.
        const double tb = std::tan(c.d.AnguloSecundario);
        X9 = (tb != 0 && std::isfinite(dim.HInicio / tb) ? dim.HInicio / tb : 0) + X8;
        Y9 = yT - dim.HInicio;
        LerSecao(ctx, 2);
        const auto r = Cruzamento(X9, Y9, X7, yT - g.H, X7, Y5, 0, 0);
        X10 = r ? r->X : X7, Y10 = r ? r->Y : yT - g.H;
        F.PontosCorteX[0] = X9, F.PontosCorteY[0] = Y9;
        F.PontosCorteX[1] = X10, F.PontosCorteY[1] = Y10;
    }

    if (beiral)
        c.Vertices({{0, 0}, {X2, Y2}, {X3, Y3}, {X4, Y4}, {X5, Y5}, {X6, Y5}, {X7, Y5}, {X8, Y5}, {X9, Y9},
                    {X10, Y10}});
    else
        c.Vertices({{0, 0}, {X2, Y2}, {X3, Y3}, {X4, Y4}, {X5, Y5}, {X6, Y5}, {X7, Y5}});
    c.Acrescenta(c.Cor(c.Polilinha(1), 7));
    c.Camada(4);
    if (beiral) c.Acrescenta(c.Linha(X7, Y5, X10, Y10));
    c.Acrescenta(c.Linha(X6, Y5, X2, Y2));
    if (M[2] != 0) c.Acrescenta(c.Linha(X3, Y3, X3, yT));
    LateralV003 v{c, M, a, yT, Lc};
    if (a + M[2] + M[3] < Lc) {
        const double xm = X3 + M[3];
        if (auto r = Cruzamento(X3, Y3, X4, Y4, xm, 0, xm, yT)) c.Acrescenta(c.Linha(xm, r->Y, xm, yT));
    }

    const double comprimento = beiral ? X5 - X8 : X5 - X7;
    c.ComprimentoDesenhado(comprimento);
    LerSecao(ctx, 5);
    dim.HReferencia = InterpolarMedida(-M[2], CV0, g.H, dim.HFim);
    dim.B1Referencia = InterpolarMedida(-M[2], CV0, g.B1, dim.B1Fim);
    c.d.ComprimentoForma = M[3] + M[2] + M[4];

    if (f.TipoSecaoPeca == 3)
        LinhasMesaV003(v);
    else if (f.TipoSecaoPeca == 2)
        CavasV003(v);

    c.ConcluiBlocoViga();
}

} // namespace vendrix

#include "drawings/formwork/forma_pilar.h"

#include "data/leitura_secao.h"

#include <cmath>

namespace vendrix {

namespace {

// The void series of the cut view: whether it ends on a rib axis at the foot (closed) or runs out
// through it (open); none when the spacing lays no voids.
enum class Pe { Nenhum, Fechado, Aberto };

Pe TestaPe(const std::vector<double>& M, double E, double N) {
    const double L = M[7] + M[8];
    const int passadas = PassadasCavas(M[8], E);
    double y = M[7];
    for (int k = 0; k < passadas; ++k) {
        y = y + N / 2;
        if (y - N / 2 == L) return Pe::Fechado;
        if (y >= L) return Pe::Aberto;
        y = (k + 1) * E + M[7];
    }
    return Pe::Nenhum;
}

void VistaCortada(ContextoDesenhoForma& c, double S, double X0, double T) {
    const auto& M = c.ctx.Forma.MedidasPeca;
    const auto& g = c.ctx.Forma.GeometriaSecao;
    const double N = c.d.Forma.NervuraPeca;
    const double yCabeca = -1.55 * S, yPe = -1.7 * S, yFim = -2.5 * S, yZona = -1.3 * S;
    c.Acrescenta(c.Cor(c.Polilinha({{X0, T}, {X0, yCabeca}, {X0 + g.B1, yCabeca}, {X0 + g.B1, T}, {X0, T}}, 0), 7));
    c.Acrescenta(c.Cor(c.Polilinha({{X0, yPe}, {X0, yFim}, {X0 + g.B1, yFim}, {X0 + g.B1, yPe}, {X0, yPe}}, 0), 7));
    if (M[7] > 0) c.Acrescenta(c.Cor(c.Linha(X0, yZona + N / 2, X0 + g.B1, yZona + N / 2), 252));
    if (!c.TemCavas()) return;

    const Pe pe = TestaPe(M, c.d.Forma.EspacamentoPeca, N);
    if (pe == Pe::Nenhum) return; // no spacing to lay voids by
    LerSecao(c.ctx, 2);
    const double B1 = g.B1, Bw = g.Bw, w = (B1 - Bw) / 2, cc = (B1 - Bw) * TangenteCava / 2;
    c.Acrescenta(c.Cor(c.Polilinha({{X0, yZona}, {X0 + w, yZona - cc}, {X0 + w, yCabeca}}, 0), 252));
    c.Acrescenta(c.Cor(c.Polilinha({{X0 + B1, yZona}, {X0 + B1 - w, yZona - cc}, {X0 + B1 - w, yCabeca}}, 0), 252));
    if (pe == Pe::Fechado) {
        const double yb = yFim + N / 2;
        c.Acrescenta(c.Cor(c.Polilinha({{X0, yb}, {X0 + w, yb + cc}, {X0 + w, yPe}}, 0), 252));
        c.Acrescenta(c.Cor(c.Polilinha({{X0 + B1, yb}, {X0 + B1 - w, yb + cc}, {X0 + B1 - w, yPe}}, 0), 252));
    } else {
        const double xd = X0 + (B1 + Bw) / 2, xe = X0 + B1 - (B1 + Bw) / 2;
        c.Acrescenta(c.Cor(c.Linha(xd, yPe, xd, yFim), 252));
        c.Acrescenta(c.Cor(c.Linha(xe, yPe, xe, yFim), 252));
    }
}

void VistaInteira(ContextoDesenhoForma& c, double X0, double T) {
    const auto& M = c.ctx.Forma.MedidasPeca;
    const auto& g = c.ctx.Forma.GeometriaSecao;
    const double E = c.d.Forma.EspacamentoPeca, N = c.d.Forma.NervuraPeca;
    const double L = M[7] + M[8];
    c.Acrescenta(c.Cor(c.Polilinha({{X0, T}, {X0, -L}, {X0 + g.B1, -L}, {X0 + g.B1, T}, {X0, T}}, 0), 7));
    LerSecao(c.ctx, 2);
    if (M[7] != 0) c.Acrescenta(c.Cor(c.Linha(X0, -M[7], X0 + g.B1, -M[7]), 252));
    if (!c.TemCavas()) return;

    const double F = -M[7] - M[8];
    const double B1 = g.B1, w = (B1 - g.Bw) / 2, cc = (B1 - g.Bw) * TangenteCava / 2;
    const int passadas = PassadasCavas(M[8], E);
    for (int k = 0; k < passadas; ++k) {
        const double y = -M[7] - k * E;
        const double topo = y - N / 2, fundo = topo - E + N;
        if (topo - N / 2 <= F) break;
        if (fundo < F) {
            c.Acrescenta(c.Cor(c.Polilinha({{X0, topo}, {X0 + w, topo - cc}, {X0 + w, F}}, 0), 252));
            c.Acrescenta(c.Cor(c.Polilinha({{X0 + B1, topo}, {X0 + B1 - w, topo - cc}, {X0 + B1 - w, F}}, 0), 252));
            break;
        }
        c.Acrescenta(c.Cor(c.Polilinha({{X0, topo}, {X0 + w, topo - cc}, {X0 + w, fundo + cc}, {X0, fundo}}, 0), 252));
        c.Acrescenta(c.Cor(
            c.Polilinha({{X0 + B1, topo}, {X0 + B1 - w, topo - cc}, {X0 + B1 - w, fundo + cc}, {X0 + B1, fundo}}, 0),
            252));
    }
}

} // namespace

void DesenhaPilarLateral(ContextoDesenhoForma& c, double, double, double AlturaBarras) {
    const auto& f = c.ctx.Forma;
    const auto& M = f.MedidasPeca;
    const auto& g = f.GeometriaSecao;
    const double a = f.AnguloInclinacao;
    const double S = M[1] + M[2] + M[3];
    const double X0 = S * 1.42 * std::cos(a), T = S * std::sin(a);
    c.IniciaLista();
    if (EhVerdadeiro(c.d.PilarComCortes))
        VistaCortada(c, S, X0, T);
    else
        VistaInteira(c, X0, T);

    c.Acrescenta(c.Cor(c.Linha(X0, 0, X0 + g.B1, 0), 252));
    c.Acrescenta(c.Cor(c.Linha(X0, T - M[5], X0 + g.B1, T - M[5]), 7));
    c.Acrescenta(c.Cor(c.Linha(X0, -M[6], X0 + g.B1, -M[6]), 7));
    const double Xm = X0 + g.B1 / 2;
    const double Yb = std::sin(a) * (M[1] + M[2] - 0.8) + AlturaBarras;
    c.Acrescenta(c.Cor(c.Polilinha({{Xm - 0.8, T}, {Xm - 0.8, Yb}, {Xm - 0.8 + 1.6, Yb}, {Xm - 0.8 + 1.6, T}}, 0), 1));
    c.Acrescenta(c.Cor(c.Linha(Xm, T, Xm, Yb + 5), 252));

    if (!EhVerdadeiro(c.d.CriarBlocos)) return;
    c.d.ContornoPilarLateral = c.InsereBloco(c.CriaBloco("Pilar Lateral", false));
}

} // namespace vendrix

#include "drawings/formwork/forma_pilar.h"

#include "data/leitura_secao.h"

#include <cmath>

namespace vendrix {

namespace {

// The two bars standing on the top face at M01 and M01 + M02 along it, with their axes.
void BarrasPilar(ContextoDesenhoForma& c, double AlturaBarras) {
    const auto& M = c.ctx.Forma.MedidasPeca;
    const double a = c.ctx.Forma.AnguloInclinacao, co = std::cos(a), s = std::sin(a);
    const double x = co * (M[1] - 0.8), y = s * (M[1] - 0.8);
    CadHandle barra = c.Cor(c.Polilinha({{x, y}, {x, y + AlturaBarras}, {x + 1.6, y + AlturaBarras},
                                         {x + 1.6, s * (M[1] + 0.8)}},
                                        0),
                            1);
    c.Acrescenta(barra);
    CadHandle eixo = c.Cor(c.Linha(co * M[1], s * M[1], co * M[1], s * M[1] + AlturaBarras + 5), 252);
    c.Acrescenta(eixo);
    for (CadHandle e : {barra, eixo}) {
        CadHandle copia = CadEntityCopy(e);
        CadEntityMove(copia, co * M[2], s * M[2], 0);
        c.Acrescenta(copia);
    }
}

// Sizes of a void from section 2: the rib faces' run r and the flange depth at the web h.
struct MedidasVazio {
    double H, Hi1, r, h;
};

MedidasVazio CarregaVazio(ContextoDesenhoForma& c) {
    LerSecao(c.ctx, 2);
    const auto& g = c.ctx.Forma.GeometriaSecao;
    return {g.H, g.Hi1, (g.B1 - g.Bw) * TangenteCava / 2, AlturaMesaNaAlma(g.B1, g.Bw, g.Hi1, g.Ang1)};
}

void VistaCortada(ContextoDesenhoForma& c, double S, double H) {
    const auto& M = c.ctx.Forma.MedidasPeca;
    const double a = c.ctx.Forma.AnguloInclinacao, co = std::cos(a), s = std::sin(a);
    const double E = c.d.Forma.EspacamentoPeca, N = c.d.Forma.NervuraPeca;
    const double yCabeca = -1.55 * S, yPe = -1.7 * S, yFim = -2.5 * S, yZona = -1.3 * S;
    c.Acrescenta(c.Cor(c.Polilinha({{0, 0}, {0, yCabeca}, {H, yCabeca}, {H, -M[6]}, {S * co, S * s - M[5]},
                                    {S * co, S * s}, {0, 0}},
                                   0),
                       7));
    c.Acrescenta(c.Cor(c.Polilinha({{0, yPe}, {0, yFim}, {H, yFim}, {H, yPe}, {0, yPe}}, 0), 7));
    if (M[7] > 0) c.Acrescenta(c.Cor(c.Linha(0, yZona + N / 2, H, yZona + N / 2), 252));
    if (!c.TemCavas()) return;

    const double L = M[8] + M[7];
    const int passadas = PassadasCavas(M[8], E);
    if (passadas == 0) return; // no spacing to lay voids by
    const MedidasVazio v = CarregaVazio(c);
    // Whether the void series of the true column ends on a rib axis at the foot.
    bool fechado = false;
    for (int k = 0; k < passadas; ++k) {
        const double T = M[7] + k * E + N / 2;
        if (T - N / 2 == L) {
            fechado = true;
            break;
        }
        if (T >= L) break;
    }
    const double Hv = v.H, Hi1 = v.Hi1, r = v.r, h = v.h;
    c.Acrescenta(c.Cor(c.Polilinha({{Hi1, yCabeca}, {Hi1, yZona}, {Hv - Hi1, yZona}, {Hv - Hi1, yCabeca}}, 0), 252));
    c.Acrescenta(c.Cor(c.Polilinha({{h, yCabeca}, {h, yZona - r}, {Hv - h, yZona - r}, {Hv - h, yCabeca}}, 0), 252));
    c.Acrescenta(c.Cor(c.Linha(Hi1, yZona, h, yZona - r), 252));
    c.Acrescenta(c.Cor(c.Linha(Hv - Hi1, yZona, Hv - h, yZona - r), 252));
    if (fechado) {
        const double yb = yFim + N / 2;
        c.Acrescenta(c.Cor(c.Polilinha({{Hi1, yPe}, {Hi1, yb}, {Hv - Hi1, yb}, {Hv - Hi1, yPe}}, 0), 252));
        c.Acrescenta(c.Cor(c.Polilinha({{h, yPe}, {h, yb + r}, {Hv - h, yb + r}, {Hv - h, yPe}}, 0), 252));
        c.Acrescenta(c.Cor(c.Linha(Hi1, yb, h, yb + r), 252));
        c.Acrescenta(c.Cor(c.Linha(Hv - Hi1, yb, Hv - h, yb + r), 252));
    } else {
        for (double x : {Hi1, Hv - Hi1, h, Hv - h}) c.Acrescenta(c.Cor(c.Linha(x, yPe, x, yFim), 252));
    }
}

void VistaInteira(ContextoDesenhoForma& c, double S, double H, double L) {
    auto& f = c.ctx.Forma;
    const auto& M = f.MedidasPeca;
    const double a = f.AnguloInclinacao, co = std::cos(a), s = std::sin(a);
    const double E = c.d.Forma.EspacamentoPeca, N = c.d.Forma.NervuraPeca;
    const double x4 = H, y4 = -M[6], x5 = S * co, y5 = S * s - M[5];
    if (!EhVerdadeiro(f.OpcaoTopoPilar)) {
        c.d.PontoTiranteX = (x4 + x5) / 2;
        c.d.PontoTiranteY = (y4 + y5) / 2;
    }
    c.Acrescenta(c.Cor(c.Polilinha({{0, 0}, {0, -L}, {H, -L}, {x4, y4}, {x5, y5}, {S * co, S * s}, {0, 0}}, 0), 7));
    if (M[7] != 0) c.Acrescenta(c.Cor(c.Linha(0, -M[7], H, -M[7]), 252));
    if (!c.TemCavas()) return;

    const int passadas = PassadasCavas(L - M[7], E);
    if (passadas == 0) return;
    const MedidasVazio v = CarregaVazio(c);
    const double Hv = v.H, Hi1 = v.Hi1, r = v.r, h = v.h;
    for (int k = 0; k < passadas; ++k) {
        const double Yt = -M[7] - k * E - N / 2;
        const double Yb = Yt - E + N;
        if (Yt - N / 2 <= -L) break;
        if (Yb < -L) {
            c.Acrescenta(c.Cor(c.Polilinha({{Hi1, -L}, {Hi1, Yt}, {Hv - Hi1, Yt}, {Hv - Hi1, -L}}, 0), 252));
            c.Acrescenta(c.Cor(c.Polilinha({{h, -L}, {h, Yt - r}, {Hv - h, Yt - r}, {Hv - h, -L}}, 0), 252));
            c.Acrescenta(c.Cor(c.Linha(Hi1, Yt, h, Yt - r), 252));
            c.Acrescenta(c.Cor(c.Linha(Hv - Hi1, Yt, Hv - h, Yt - r), 252));
            break;
        }
        const std::pair<double, double> fora[4] = {{Hi1, Yt}, {Hi1, Yb}, {Hv - Hi1, Yb}, {Hv - Hi1, Yt}};
        const std::pair<double, double> dentro[4] = {{h, Yt - r}, {h, Yb + r}, {Hv - h, Yb + r}, {Hv - h, Yt - r}};
        c.Acrescenta(c.Cor(c.Polilinha({fora[0], fora[1], fora[2], fora[3]}, 1), 252));
        c.Acrescenta(c.Cor(c.Polilinha({dentro[0], dentro[1], dentro[2], dentro[3]}, 1), 252));
        for (int i = 0; i < 4; ++i)
            c.Acrescenta(c.Cor(c.Linha(fora[i].first, fora[i].second, dentro[i].first, dentro[i].second), 252));
    }
}

} // namespace

void DesenhaPilar(ContextoDesenhoForma& c, double PeDireitoPilar, double EngastePilar, double AlturaBarras) {
    auto& f = c.ctx.Forma;
    const auto& M = f.MedidasPeca;
    c.IniciaLista();
    c.Inclinacao(GrausParaRadianos(M[4]));
    f.ComprimentoPeca = M[8] + M[7];
    const double S = M[1] + M[2] + M[3];
    const double H = f.GeometriaSecao.H;
    if (EhVerdadeiro(c.d.PilarComCortes))
        VistaCortada(c, S, H);
    else
        VistaInteira(c, S, H, PeDireitoPilar + EngastePilar);
    BarrasPilar(c, AlturaBarras);

    if (!EhVerdadeiro(c.d.CriarBlocos)) return;
    c.d.BlocoPilar = c.CriaBloco("Pilar", false);
    if (EhVerdadeiro(c.ctx.TelaElementos)) c.d.ContornoPilar = c.InsereBloco(c.d.BlocoPilar);
}

} // namespace vendrix

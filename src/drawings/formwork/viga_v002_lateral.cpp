#include "drawings/formwork/forma_viga_v002.h"

#include "base/numeros.h"
#include "data/calculo_peso.h"
#include "data/leitura_secao.h"
#include "data/mara_forma.h"

#include <cmath>

namespace vendrix {

void DesenhaVigaV002(ContextoDesenhoForma& c, double L) {
    auto& ctx = c.ctx;
    auto& f = ctx.Forma;
    auto& dim = f.DimensoesPeca;
    auto& g = f.GeometriaSecao;
    auto& F = c.d.Forma;
    auto& M = f.MedidasPeca;
    const double alfa = f.AnguloInclinacao, co = std::cos(alfa), s = std::sin(alfa), t = std::tan(alfa);
    const double t30 = std::tan(30 * Pi / 180);

    c.IniciaLista();
    F.AuxiliarX.assign(5, 0.0);
    F.AuxiliarY.assign(5, 0.0);
    F.CotaAnguloX.assign(7, 0.0);
    F.CotaAnguloY.assign(7, 0.0);
    F.PosicoesCorte.assign(7, 0.0);
    LerSecao(ctx, 4);
    const double HR = g.H;
    dim.HReferencia = HR;
    const double D = ComprimentoInicialAssento(alfa, M[4], HR);
    F.ComprimentoInicial = D;
    M[3] = L / co - D - M[2];
    // The piece the form-work store weighs is this rafter, over the span drawn.
    f.ComprimentoPeca = ComprimentoVigaNoVao((L + L) / 100, M[5]);

    const double HI = dim.HInicio, HF = dim.HFim;
    const double X1 = 0, Y1 = 0;
    const double X2 = co * M[4], Y2 = -M[4] * s;
    const double X3 = M[2] + X2, Y3 = HR + Y2 - HF;
    const double X4 = M[3] + X3 - HF * t, Y4 = Y3;
    const double X5 = M[3] + X3, Y5 = HF + Y4;
    const double X6 = X3, X7 = X2, X8 = X7 - D;
    const bool beiral = M[1] > 0 && EhVerdadeiro(ctx.CalculoAtual.Beiral);
    F.ContornoX = {0, X1, X2, X3, X4, X5, X6, X7, X8};
    F.ContornoY = {0, Y1, Y2, Y3, Y4, Y5, Y5, Y5, Y5};
    if (beiral) {
        const double X9 = X8 - M[1];
        const double q = co * (HR - HI) - (D + M[1]) * s;
        F.ContornoX.insert(F.ContornoX.end(), {X9, X9, s * q});
        F.ContornoY.insert(F.ContornoY.end(), {Y5, Y5 - HI, co * q});
    }
    const auto& X = F.ContornoX;
    const auto& Y = F.ContornoY;
    F.CotaAnguloX[4] = X8 + 20, F.CotaAnguloY[4] = Y5 - t * 20;
    F.CotaAnguloX[5] = X8, F.CotaAnguloY[5] = Y5;
    F.CotaAnguloX[6] = X8 + 20, F.CotaAnguloY[6] = Y5;
    F.PosicoesCorte[1] = beiral ? X[9] : X1;
    for (int k = 2; k <= 6; ++k) F.PosicoesCorte[static_cast<std::size_t>(k)] = X[static_cast<std::size_t>(k - 1)];

    c.d.VerticeX = X;
    c.d.VerticeY = Y;
    c.Acrescenta(c.Cor(c.Polilinha(1), 7));
    const double comprimento = beiral ? X5 - X[9] : X5 - X8;
    c.ComprimentoDesenhado(comprimento);

    LerSecao(ctx, 6);
    const double H6 = g.H, Hi1 = g.Hi1, Hi2 = g.Hi2;
    // One inner line: from the 30-degree bevel at vertex 2 to the far end, `profundidade` below the
    // top face. Its start, when the bevel and the far end are lines at all; else none.
    auto linhaInterna = [&](double profundidade, double& xInicio, double& xFim) -> std::optional<PontoPlano> {
        const auto p = Cruzamento(X2, Y2, X2 + HR * t30, Y2 + HR, X6, Y5 - profundidade, X6 + 20, Y5 - profundidade);
        if (!p) return std::nullopt;
        const auto q = Cruzamento(p->X, p->Y, p->X + 10, p->Y, X4, Y4, X5, Y5);
        if (!q) return std::nullopt;
        xInicio = p->X, xFim = q->X;
        F.SegmentoX.assign(3, 0.0);
        F.SegmentoY.assign(3, 0.0);
        F.SegmentoX[1] = p->X, F.SegmentoY[1] = p->Y;
        F.SegmentoX[2] = q->X, F.SegmentoY[2] = q->Y;
        return p;
    };
    const auto P1 = linhaInterna(Hi1, F.AuxiliarX[3], F.AuxiliarX[4]);
    if (P1)
        c.Acrescenta(c.Cor(c.Polilinha({{X2, Y2}, {P1->X, P1->Y}, {F.SegmentoX[2], F.SegmentoY[2]}}, 0), 252));
    // The taper point the store writes and the section lookups take, bevel drawn or not.
    f.MaraPeca = MaraV002(M[4], M[5], HR, Hi1);
    const auto P3 = linhaInterna(H6 - Hi2, F.AuxiliarX[1], F.AuxiliarX[2]);
    if (P3) c.Acrescenta(c.Cor(c.Polilinha({{P3->X, P3->Y}, {F.SegmentoX[2], F.SegmentoY[2]}}, 0), 252));
    const double yP3 = P3 ? P3->Y : Y5 - H6 + Hi2;
    const double xP3 = P3 ? P3->X : X2 + (HR - H6 + Hi2) * t30;
    const PontoPlano tirante = GiraPonto((xP3 + X2) / 2, (yP3 + Y2) / 2, alfa, 0, 0);
    c.d.PontoTiranteX = tirante.X, c.d.PontoTiranteY = tirante.Y;

    if (beiral) {
        c.Camada(10);
        c.Acrescenta(c.Cor(c.Linha(X[11], Y[11], X8, Y5), 252));
    }
    c.Camada(1);
    c.Acrescenta(c.Cor(c.Linha(X3, Y3, X3, yP3), 7));

    c.ConcluiBlocoViga();
}

} // namespace vendrix

// The wind sketches of the calculation screen: each coefficient's arrow points the way the calculation
// loads the frame with it, pressure onto its surface and suction away from it.
#include "input/esbocos.h"
#include "input/opcoes_estrutura.h"

#include "data/programa.h"
#include "engine/cargas_portico.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace vendrix {
namespace {

double DistanciaAoSegmento(const QLineF& l, QPointF p) {
    const QPointF d = l.p2() - l.p1();
    const double t = std::clamp(QPointF::dotProduct(p - l.p1(), d) / QPointF::dotProduct(d, d), 0.0, 1.0);
    const QPointF q = l.p1() + d * t;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

// Which side of the surface a point lies on: above a roof slope, left of a wall; the sign of the
// cross product with the line drawn left to right, or bottom to top.
double Lado(const QLineF& l, QPointF p) {
    QLineF orientada = l;
    if (l.dx() < 0 || (l.dx() == 0 && l.dy() > 0)) orientada = QLineF(l.p2(), l.p1());
    const QPointF d = orientada.p2() - orientada.p1(), v = p - orientada.p1();
    return d.x() * v.y() - d.y() * v.x();
}

// The sense of each coefficient as the calculation takes it: a positive coefficient alone, on a frame
// without weight, gives the load that the load diagram draws. The roof loads are downward loads, the
// wall loads act towards the right on both walls.
struct Sentido {
    bool Succao;
    QPointF Direcao; // the way the load pushes, in the sketch's pixels (y downwards)
};

std::map<int, Sentido> SentidosDaCarga(int estrutura, bool paredes) {
    std::map<int, Sentido> r;
    const int caixas[] = {26, 27, 28, 29};
    for (int caixa : caixas) {
        Programa ctx;
        auto& c = ctx.CalculoAtual;
        c.Estrutura = static_cast<std::int16_t>(estrutura);
        c.OpcaoParedes = ParaBooleano16(paredes);
        c.Espacamento = 1;
        c.PressaoVento = 1;
        c.CargaNoDezavazAemAC = 0;
        (caixa == 26 ? c.CoefTa : caixa == 27 ? c.CoefTb : caixa == 28 ? c.CoefParEsq : c.CoefParDir) = 1;
        CalculaCargasVento(ctx);
        const auto& s = ctx.Calculo;
        if (caixa == 26 && s.CargaVentoTa != 0) r[26] = {true, QPointF(0, s.CargaVentoTa > 0 ? 1 : -1)};
        if (caixa == 27 && s.CargaVentoTb != 0) r[27] = {true, QPointF(0, s.CargaVentoTb > 0 ? 1 : -1)};
        // The windward wall is pressed, the leeward one pulled.
        if (caixa == 28 && s.CargaVentoParEsq != 0) r[28] = {false, QPointF(s.CargaVentoParEsq > 0 ? 1 : -1, 0)};
        if (caixa == 29 && s.CargaVentoParDir != 0) r[29] = {true, QPointF(s.CargaVentoParDir > 0 ? 1 : -1, 0)};
    }
    return r;
}

TEST(EsbocoVento, CadaSetaNoSentidoDoSeuCoeficiente) {
    struct Caso {
        int estrutura;
        bool paredes;
        std::set<int> caixas; // the arrows drawn
    };
    const Caso casos[] = {
        {0, true, {26, 27, 28, 29}}, {0, false, {26, 27}}, {1, true, {26, 27, 28, 29}}, {1, false, {26, 27}},
        {2, true, {26, 28}},         {2, false, {26}},     {3, true, {26, 27, 28}},     {3, false, {26, 27}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE("estrutura " + std::to_string(c.estrutura) + (c.paredes ? " com paredes" : " sem paredes"));
        const FigurasVento f = FigurasEsbocoVento(PainelVento(c.estrutura, c.paredes).Esboco);
        const auto sentidos = SentidosDaCarga(c.estrutura, c.paredes);
        std::set<int> desenhadas;
        for (const SetaVento& s : f.Setas) {
            SCOPED_TRACE("caixa " + std::to_string(s.Caixa));
            desenhadas.insert(s.Caixa);
            const bool pressao = DistanciaAoSegmento(s.Superficie, s.Para) < DistanciaAoSegmento(s.Superficie, s.De);
            // On the outer side: above a roof, outside a wall.
            const bool parede = s.Superficie.dx() == 0;
            const double lado = Lado(s.Superficie, (s.De + s.Para) / 2);
            if (!parede) EXPECT_LT(lado, 0) << "under the roof";
            else if (s.Caixa == 28) EXPECT_LT(lado, 0) << "inside the left wall";
            else EXPECT_GT(lado, 0) << "inside the right wall";
            // The coefficients the calculation leaves out of this structure keep a roof's or a wall's sense.
            const auto it = sentidos.find(s.Caixa);
            const Sentido sentido = it != sentidos.end() ? it->second
                                    : parede          ? Sentido{s.Caixa != 28, QPointF(1, 0)}
                                                      : Sentido{true, QPointF(0, -1)};
            EXPECT_EQ(pressao, !sentido.Succao);
            const QPointF seta = s.Para - s.De;
            EXPECT_GT(QPointF::dotProduct(seta, sentido.Direcao), 0) << seta.x() << "," << seta.y();
        }
        EXPECT_EQ(desenhadas, c.caixas);
        // Every coefficient the calculation uses has its arrow.
        for (const auto& [caixa, sentido] : sentidos) EXPECT_TRUE(desenhadas.count(caixa)) << caixa;
    }
}

} // namespace
} // namespace vendrix

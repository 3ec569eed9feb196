// Where the beam drawings cut the runs of extra bars, against the positions the bar layout gives
// them: every cut lies on the plumb line of its position (square to the ground once the rafter is
// erected), measured along the top face from the top of the column-end plumb line, whatever the
// model, the face, the case of the run and the overhang, save that a run from the column end on a
// bar that begins farther on is carried from where the bar begins over its whole length; a run inside
// the rafter is dimensioned with its distance from the ridge, the same on either face.
#include "armadura_fixture.h"

#include "base/numeros.h"
#include "cadengine/dimension.h"
#include "engine/extremos_barras.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace vendrix::teste {
namespace {

Ponto Pt(const cadengine::Point& p) { return {p.x, p.y}; }
double Dist(const cadengine::Point& a, const cadengine::Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// How far q lies off the plumb line of position `posicao` of a detail `dy` from the elevation.
double ForaDaPosicao(const ReferenciaViga& r, Ponto q, double dy, double posicao) {
    const Ponto topo{r.origem.X + posicao, r.origem.Y + dy};
    return (q.X - topo.X) * std::cos(r.angulo) - (q.Y - topo.Y) * std::sin(r.angulo);
}

TEST(PosicoesTrechosViga, CutsOnThePlumbLinesOfTheLayoutsPositions) {
    const struct {
        const char* calculo;
        const char* modelo;
    } vigas[] = {{"0", "V001"}, {"0R", "V002"}, {"1", "V003"}};
    for (const auto& viga : vigas)
        for (bool beiral : {true, false})
            for (std::int16_t face : {std::int16_t{-1}, std::int16_t{0}}) {
                SCOPED_TRACE(std::string(viga.modelo) + (beiral ? " com beiral" : " sem beiral") +
                             (face ? " face negativa" : " face positiva"));
                Armadura a(viga.calculo);
                a.ctx.CalculoAtual.Beiral = beiral ? Verdadeiro : Falso;
                a.GravaCalculo(15, 12.1);
                // Positions as the bar layout writes them: stations less or more an anchorage.
                const double L = ComprimentoInclinadoViga(a.ctx), passo = L / 38;
                const double inicio = 8 * passo - 38, fim = 30 * passo + 38;
                a.GravaTrechos({{PecaViga, face, 2, 1, 0, L},
                                {PecaViga, face, 2, 1, 0, fim},
                                {PecaViga, face, 2, 1, inicio, L},
                                {PecaViga, face, 2, 1, inicio, fim}});
                ASSERT_TRUE(a.Desenha(1));
                const ReferenciaViga r = ReferenciaDaViga(a);
                const double dy = face ? r.inferior : r.superior + r.afastamento;
                const auto s = a.Barras(BarraSecundaria);
                ASSERT_EQ(s.size(), 4u);
                const auto& inteiro = Pl(s[0]).vertices; // from the column end to the ridge: uncut
                const auto& A = Pl(s[1]).vertices;
                const auto& B = Pl(s[2]).vertices;
                const auto& C = Pl(s[3]).vertices;
                // A: from the column end, cut its length beyond where its bar begins.
                double inicioBarra = L;
                for (const auto& v : inteiro) inicioBarra = std::min(inicioBarra, PosicaoDoPonto(r, Pt(v), dy));
                EXPECT_NEAR(Dist(A.back(), inteiro.back()), 0, 1e-9);
                EXPECT_NEAR(ForaDaPosicao(r, Pt(A.front()), dy, fim + std::max(0.0, inicioBarra)), 0, 1e-6);
                // B: to the ridge, cut at its start.
                EXPECT_NEAR(Dist(B.front(), inteiro.front()), 0, 1e-9);
                EXPECT_NEAR(ForaDaPosicao(r, Pt(B.back()), dy, inicio), 0, 1e-6);
                // C: cut at both, and dimensioned from its end towards the ridge to the ridge.
                EXPECT_NEAR(ForaDaPosicao(r, Pt(C.front()), dy, fim), 0, 1e-6);
                EXPECT_NEAR(ForaDaPosicao(r, Pt(C.back()), dy, inicio), 0, 1e-6);
                int cotas = 0;
                for (const Entity* e : a.Entidades()) {
                    const auto* d = e->As<cadengine::DimensionGeom>();
                    if (!d || Pt(d->points[0]) != Pt(C.front())) continue;
                    ++cotas;
                    EXPECT_NEAR(std::hypot(d->points[1].x - d->points[0].x, d->points[1].y - d->points[0].y), L - fim,
                                1e-6);
                }
                EXPECT_EQ(cotas, 1);
            }
}

// The figure the fixer reads: one run found on both faces of the rafter (a run of the tapered beam
// once measured 261 below and 312 above) shows one distance from the ridge.
TEST(PosicoesTrechosViga, OneRunOnBothFacesIsDimensionedAlike) {
    for (const char* calculo : {"0", "0R", "1"}) {
        SCOPED_TRACE(calculo);
        Armadura a(calculo);
        a.GravaCalculo(15, 12.1);
        const double L = ComprimentoInclinadoViga(a.ctx);
        a.GravaTrechos({{PecaViga, -1, 2, 1, 377.5, L - 260.6}, {PecaViga, 0, 2, 1, 377.5, L - 260.6}});
        ASSERT_TRUE(a.Desenha(1));
        const auto s = a.Barras(BarraSecundaria);
        ASSERT_EQ(s.size(), 2u);
        std::vector<std::string> textos;
        for (const Entity* e : a.Entidades())
            if (const auto* d = e->As<cadengine::DimensionGeom>())
                for (const Entity* t : s)
                    if (Pt(d->points[0]) == Pt(Pl(t).vertices.front())) {
                        EXPECT_NEAR(cadengine::DimensionMeasurement(*d), 260.6, 1e-6);
                        textos.push_back(cadengine::DimensionText(*d));
                    }
        ASSERT_EQ(textos.size(), 2u);
        EXPECT_EQ(textos[0], textos[1]);
    }
}

// The rafter length the layout wrote its positions from and the one the drawing works out again may
// differ in the last digits: an end that close to the column end or the ridge is drawn there, as the
// exact one is; an end a tenth of a millimetre outside the rafter is refused.
TEST(PosicoesTrechosViga, EndsAHairFromTheRafterEndsAreDrawnThere) {
    for (const char* calculo : {"0", "0R", "1"}) {
        SCOPED_TRACE(calculo);
        std::vector<cadengine::Point> exato;
        double L = 0;
        {
            Armadura a(calculo);
            a.GravaCalculo(15, 12.1);
            L = ComprimentoInclinadoViga(a.ctx);
            a.GravaTrechos({{PecaViga, 0, 2, 1, 0, L}});
            ASSERT_TRUE(a.Desenha(1));
            exato = Pl(a.Barras(BarraSecundaria).at(0)).vertices;
        }
        const struct {
            double inicio, fim;
            bool desenha;
        } casos[] = {{-1e-9, L, true},         {0, std::nextafter(L, 2 * L), true}, {0, L + 1e-9, true},
                     {1e-9, L - 1e-9, true},   {0, L + 0.01, false},                {-0.01, L, false}};
        for (const auto& c : casos) {
            SCOPED_TRACE(std::to_string(c.inicio) + " a L + " + std::to_string(c.fim - L));
            Armadura a(calculo);
            a.GravaCalculo(15, 12.1);
            a.GravaTrechos({{PecaViga, 0, 2, 1, c.inicio, c.fim}});
            bool desenhou = false;
            try {
                desenhou = a.Desenha(1);
            } catch (const std::exception&) {
            }
            const auto barras = a.Barras(BarraSecundaria);
            if (!c.desenha) {
                EXPECT_TRUE(!desenhou || barras.empty());
                continue;
            }
            ASSERT_TRUE(desenhou);
            ASSERT_EQ(barras.size(), 1u);
            const auto& v = Pl(barras[0]).vertices;
            ASSERT_EQ(v.size(), exato.size());
            for (std::size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(Dist(v[i], exato[i]), 0, 1e-6) << i;
        }
    }
}

} // namespace
} // namespace vendrix::teste

// Every run of extra bars is drawn along the piece as long as the bar layout made it, and labelled
// with the drawn bar's whole length: calculations of each beam model and of the column, flat and
// sloped, with and without an eave, their runs of gal_armadura.dad (from a real design, or written
// for each case of run on both faces) against the details drawn for them, measured along the piece.
#include "armadura_fixture.h"

#include "base/numeros.h"
#include "data/arquivos_resultado.h"
#include "data/cargas_derivadas.h"
#include "data/grava_forma.h"
#include "drawings/reinforcement/resultados_armadura.h"
#include "drawings/reinforcement/textos_armadura.h"
#include "engine/extremos_barras.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vendrix::teste {
namespace {

// A haunched rafter seated 100 on the column at 15 degrees: a 100 haunch, 60, 55 and 40 deep. Its
// bottom bar begins on the seat's bar line, some 43 cm from the column end.
FormaFixture FormaV002Assento100() {
    FormaFixture f;
    f.Nome = "Viga V002 assento 100";
    f.TipoPeca = 1;
    f.Modelo = "V002.vec";
    f.M[1] = 40;
    f.M[2] = 100;
    f.M[3] = 850;
    f.M[4] = 100;
    f.M[5] = 15;
    f.Secoes = {SecaoRetangular(1, 60, 20), SecaoRetangular(2, 60, 20), SecaoRetangular(3, 55, 20),
                SecaoRetangular(4, 55, 20), SecaoRetangular(5, 40, 20), SecaoRetangular(6, 40, 20)};
    for (const auto& s : DispoeSegmentosModelo("V002", f.M, f.Secoes[3].H).Segmentos)
        f.Segmentos.push_back(
            {s.Inicio, s.Fim, static_cast<std::int16_t>(s.SecaoIni), static_cast<std::int16_t>(s.SecaoFim)});
    return f;
}

// Makes current a new calculation of structure 1 on the fixture's column and the rafter `viga`, as
// `ajusta` leaves the fixture's calculation.
void CalculoNovo(Armadura& a, const FormaFixture& viga, const std::function<void(CalculoAtualDados&)>& ajusta) {
    auto& banco = *a.ctx.BancoDados;
    InsereFormaFixture(banco, viga);
    CalculoAtualDados c = CalculoFixture(1, false, a.cat.NomesFormas.at("P001"), viga.Nome, "Galpão de teste");
    ajusta(c);
    const auto cargas = *CalculaCargasLinha(c);
    c.CargaNoDezavazAemAC = cargas.SemAcidental;
    c.CargaNoPorticoComAC = cargas.ComAcidental;
    const std::int32_t codigo = InsereCalculoFixture(banco, c);
    a.p.ReabreTabelas();
    TornaCorrente(a.p, codigo);
}

// An 18-m span, 6 m high, at 15 degrees on the seated rafter; `soergue`: wind 100 on a light roof
// without live load, which lifts the rafter.
void CalculoAssento100(Armadura& a, bool beiral, bool soergue) {
    CalculoNovo(a, FormaV002Assento100(), [&](CalculoAtualDados& c) {
        c.Vao = 18;
        c.PeDireito = 6;
        c.Inclinacao = 15;
        c.Beiral = beiral ? Verdadeiro : Falso;
        if (soergue) {
            c.PressaoVento = 100;
            c.PesoCobertura = 3;
            c.PesoTerca = 3;
            c.CargaAcidental = 0;
        }
    });
}

void CalculoPlano(Armadura& a, bool beiral) {
    CalculoNovo(a, FormaVigaV001(0), [&](CalculoAtualDados& c) {
        c.Inclinacao = 0;
        c.Beiral = beiral ? Verdadeiro : Falso;
    });
}

void CalculoDaFixture(Armadura& a, const char* calculo, bool beiral) {
    TornaCorrente(a.p, a.cat.Calculos.at(calculo));
    a.ctx.CalculoAtual.Beiral = beiral ? Verdadeiro : Falso;
}

// The runs of every case on both faces, as the layout writes them, on lines 1 to 3: from the column
// end (short ones among them), to the ridge, inside (one starting near the column end), and over
// the whole rafter.
std::vector<RegistroArmadura> TrechosDeCadaCasoViga(Armadura& a) {
    const double L = ComprimentoInclinadoViga(a.ctx), passo = L / 38;
    std::vector<RegistroArmadura> v;
    for (std::int16_t face : {std::int16_t{-1}, std::int16_t{0}}) {
        v.push_back({PecaViga, face, 2, 1, 0, 4 * passo + 38});
        v.push_back({PecaViga, face, 3, 2, 0, 96});
        v.push_back({PecaViga, face, 2, 3, 0, 47});
        v.push_back({PecaViga, face, 2, 1, 20 * passo - 38, L});
        v.push_back({PecaViga, face, 4, 2, 10 * passo - 38, 24 * passo + 38});
        v.push_back({PecaViga, face, 2, 3, 20, 140});
        v.push_back({PecaViga, face, 2, 2, 0, L});
    }
    return v;
}

// The same for the column, in x from 0 at the top towards the foot end `pe`.
std::vector<RegistroArmadura> TrechosDeCadaCasoPilar(Armadura& a) {
    const double pe = InicioBarrasPilar(a.ctx.CalculoAtual);
    std::vector<RegistroArmadura> v;
    for (std::int16_t face : {std::int16_t{-1}, std::int16_t{0}}) {
        v.push_back({PecaPilar, face, 2, 2, pe, -350});
        v.push_back({PecaPilar, face, 2, 3, pe, 0});
        v.push_back({PecaPilar, face, 3, 2, -500, -150});
        v.push_back({PecaPilar, face, 2, 3, -300, 0});
    }
    return v;
}

std::vector<RegistroArmadura> TrechosGravados(Armadura& a, std::int16_t peca) {
    std::vector<RegistroArmadura> v;
    for (const auto& r : LeRegistrosArmadura(LeituraResultados(a.ctx)))
        if (r.Peca == peca) v.push_back(r);
    return v;
}

// How far along the piece a detail runs: the span, within the piece, of the positions of its
// segments that lie along the piece (the legs across the piece's ends left out); `posicao` gives a
// point's position along the piece.
double Extensao(const cadengine::PolylineGeom& d, double inicio, double fim,
                const std::function<double(Ponto)>& posicao) {
    double lo = fim, hi = inicio;
    for (std::size_t i = 1; i < d.vertices.size(); ++i) {
        const Ponto p{d.vertices[i - 1].x, d.vertices[i - 1].y}, q{d.vertices[i].x, d.vertices[i].y};
        if (std::fabs(q.Y - p.Y) > std::fabs(q.X - p.X)) continue;
        for (const Ponto v : {p, q}) {
            const double s = std::clamp(posicao(v), inicio, fim);
            lo = std::min(lo, s);
            hi = std::max(hi, s);
        }
    }
    return hi - lo;
}

// Whether the detail is a main bar detail of the drawing moved across the piece.
bool EhBarraPrincipalInteira(const Armadura& a, const cadengine::PolylineGeom& d) {
    for (const Entity* e : a.Barras(BarraPrincipal)) {
        const auto& v = Pl(e).vertices;
        if (v.size() != d.vertices.size()) continue;
        const double dy = d.vertices[0].y - v[0].y;
        bool igual = true;
        for (std::size_t i = 0; i < v.size(); ++i)
            igual = igual && std::fabs(d.vertices[i].x - v[i].x) < 1e-6 &&
                    std::fabs(d.vertices[i].y - v[i].y - dy) < 1e-6;
        if (igual) return true;
    }
    return false;
}

struct Calculo {
    std::string nome;
    std::function<void(Armadura&)> tornaCorrente;
    std::int16_t peca;
    bool projeta; // the runs of a real design; else those of every case
    // When not 0: the design gives one negative-face run from the column end to about here.
    double fimDaColuna = 0;
};

void ConfereTrechos(const Calculo& k) {
    SCOPED_TRACE(k.nome);
    Armadura a;
    k.tornaCorrente(a);
    if (k.projeta) {
        a.Calcula();
    } else {
        a.GravaCalculo(15, 12.1);
        a.GravaTrechos(k.peca == PecaViga ? TrechosDeCadaCasoViga(a) : TrechosDeCadaCasoPilar(a));
    }
    ASSERT_TRUE(a.Desenha(k.peca));
    const auto trechos = TrechosGravados(a, k.peca);
    const auto detalhes = a.Barras(BarraSecundaria);
    ASSERT_EQ(detalhes.size(), trechos.size());
    if (k.projeta) EXPECT_FALSE(trechos.empty());

    const auto& c = a.ctx.CalculoAtual;
    const bool viga = k.peca == PecaViga;
    const ReferenciaViga ref = viga ? ReferenciaDaViga(a) : ReferenciaViga{};
    // The piece from its first end to its other, and how far short of an end the bars stop: the
    // cover to the bar's axis, along the piece.
    const double inicio = viga ? 0 : -ComprimentoPilarCm(c), fim = viga ? ComprimentoInclinadoViga(a.ctx) : 0;
    const double pontaTrecho = viga ? 0 : InicioBarrasPilar(c);
    const double folga = (c.Cobrimento + c.Ferro1 / 20) / std::cos(ref.angulo);
    int daColuna = 0;
    std::map<std::string, int> rotulos;
    for (const auto& t : a.Textos()) ++rotulos[t];
    for (std::size_t i = 0; i < trechos.size(); ++i) {
        const auto& r = trechos[i];
        const auto& d = Pl(detalhes[i]);
        SCOPED_TRACE("face " + std::to_string(r.Face) + ", linha " + std::to_string(r.Linha) + ", de " +
                     std::to_string(r.Comeco) + " a " + std::to_string(r.Fim));
        const double dy = viga ? DeslocamentoTrecho(ref, r.Face != 0, r.Linha) : 0;
        const double extensao =
            Extensao(d, inicio, fim, [&](Ponto q) { return viga ? PosicaoDoPonto(ref, q, dy) : q.X; });
        const int pontas = (r.Comeco == pontaTrecho) + (r.Fim == fim);
        // Over the whole piece a run is the whole bar of its face, however far that reaches.
        if (pontas == 2) EXPECT_TRUE(EhBarraPrincipalInteira(a, d));
        else EXPECT_NEAR(extensao, r.Fim - r.Comeco, 1 + pontas * folga);
        if (r.Face != 0 && r.Comeco == 0 && std::fabs(r.Fim - k.fimDaColuna) < 1) {
            // The bottom bar has no leg there: the detail is the run, to the centimetre.
            ++daColuna;
            EXPECT_NEAR(extensao, r.Fim, 1);
            EXPECT_NEAR(cadengine::PolylineLength(d), r.Fim, 1);
        }
        const std::string rotulo = TextoTrimStr(r.Qde) + "ø" + TextoTrimStr(c.Ferro2) +
                                   " c=" + std::to_string(std::lround(cadengine::PolylineLength(d)));
        EXPECT_GT(rotulos[rotulo]--, 0) << rotulo;
    }
    if (k.fimDaColuna != 0) EXPECT_EQ(daColuna, 1);
}

// The seated rafter whose bottom bar begins 43 cm in: the design's runs from the column end (one to
// 47 cm; lifted by the wind, one to 96 cm) and every case.
TEST(ComprimentoTrechos, SeatedRafterBottomBarBeginningPastTheColumnEnd) {
    for (bool beiral : {true, false}) {
        const std::string b = beiral ? ", com beiral" : ", sem beiral";
        ConfereTrechos({"projeto" + b, [=](Armadura& a) { CalculoAssento100(a, beiral, false); }, PecaViga, true, 47});
        ConfereTrechos({"soerguida" + b, [=](Armadura& a) { CalculoAssento100(a, beiral, true); }, PecaViga, true, 96});
        ConfereTrechos({"casos" + b, [=](Armadura& a) { CalculoAssento100(a, beiral, false); }, PecaViga, false});
    }
}

TEST(ComprimentoTrechos, EveryBeamModelFlatAndSloped) {
    for (bool beiral : {true, false}) {
        const std::string b = beiral ? ", com beiral" : ", sem beiral";
        ConfereTrechos({"V001 plana" + b, [=](Armadura& a) { CalculoPlano(a, beiral); }, PecaViga, false});
        for (const auto& [calculo, modelo] : {std::pair{"0", "V001"}, std::pair{"0R", "V002"}, std::pair{"1", "V003"}})
            ConfereTrechos({std::string(modelo) + b, [=](Armadura& a) { CalculoDaFixture(a, calculo, beiral); },
                            PecaViga, false});
        ConfereTrechos({"V003, projeto" + b, [=](Armadura& a) { CalculoDaFixture(a, "1", beiral); }, PecaViga, true});
    }
}

TEST(ComprimentoTrechos, Column) {
    ConfereTrechos({"projeto", [](Armadura& a) { CalculoDaFixture(a, "0", true); }, PecaPilar, true});
    ConfereTrechos({"casos", [](Armadura& a) { CalculoDaFixture(a, "0", true); }, PecaPilar, false});
}

} // namespace
} // namespace vendrix::teste

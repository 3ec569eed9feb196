// The events of the form-work editor's drawings: the section probe's case table (column, the three
// beam models, rectangular to T, positions before the piece's start, no segment) with its markers and
// the boxes it fills; cut-mark clicks, clicks in the section figure, the right click that clears a
// probe, the status-bar coordinates and F1.
#include "cad/sonda_secao.h"

#include "cadengine/cad_api.h"
#include "cadengine/drawing.h"
#include "cadengine/engine.h"
#include "data/programa_teste.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vendrix::teste {
namespace {

// The editor's boxes: all ten section boxes kept apart.
class TelaSecoes : public TelaFalsa {
public:
    std::array<std::string, 10> S;
    std::string TextoS(int i) const override { return S.at(static_cast<std::size_t>(i)); }
    void DefineTextoS(int i, const std::string& t) override { S.at(static_cast<std::size_t>(i)) = t; }
};

class SondaSecao : public ::testing::Test {
protected:
    void SetUp() override {
        auto& d = t.ctx.Desenho;
        d.DesenhoPrincipal = CadCreate();
        d.DesenhoSecao = CadCreate();
        t.ctx.TelaElementos = Verdadeiro;
        editor.Tela = &tela;
        editor.DesenhaSecao = [this](std::int16_t tipo) { figuras.push_back(tipo); };
        editor.LimparTextosSecao = [this] { ++limpezas; };
        editor.MostraCoordenadas = [this](const std::string& s) { status = s; };
        editor.MostraAjuda = [this](int n) { ajuda = n; };
        m = ManipuladoresElementos(t.ctx, editor);
    }
    // A form-work of one model made current, with the sections and segments given.
    std::int32_t Forma(const std::string& modelo, std::int16_t tipoPeca, std::vector<LinhaSecao> secoes,
                       std::vector<std::array<double, 4>> segmentos, const std::string& nome = "Forma") {
        const auto codigo = t.NovaForma(nome, tipoPeca, modelo + ".vec");
        for (const auto& s : secoes) t.Secao(codigo, s);
        for (const auto& s : segmentos)
            t.Segmento(codigo, s[0], s[1], static_cast<std::int16_t>(s[2]), static_cast<std::int16_t>(s[3]));
        auto& f = t.ctx.Forma;
        f.CodigoPecaAtual = codigo;
        f.TipoPecaAtual = tipoPeca;
        f.ModeloAtual = modelo + ".vec";
        return codigo;
    }
    std::vector<const cadengine::LineGeom*> Marcadores() {
        std::vector<const cadengine::LineGeom*> v;
        auto* d = cadengine::CurrentEngine().GetDrawing(t.ctx.Desenho.DesenhoPrincipal);
        for (auto* e : d->ModelEntities())
            if (auto* l = e->As<cadengine::LineGeom>(); l && e->color == 1) v.push_back(l);
        return v;
    }
    void Clica(CadHandle h, int botao, double X, double Y) {
        if (auto* d = cadengine::CurrentEngine().GetDrawing(h)) {
            d->cursor = {X, Y};
            d->cursorValid = true;
        }
        m.AoClicarDesenho(h, botao, 0, 0, 0, X, Y, 0);
    }

    ProgramaTeste t;
    cadengine::EngineScope motor;
    TelaSecoes tela;
    EditorSecoes editor;
    ManipuladoresDesenho m;
    std::vector<int> figuras;
    int limpezas = 0, ajuda = 0;
    std::string status;
};

struct CasoSonda {
    const char* nome;
    const char* modelo;
    std::int16_t tipoPeca;
    double X, Y;
    double H;        // expected H (NaN: the probe ends without filling)
    bool marcadores;
};

class CasosSonda : public SondaSecao, public ::testing::WithParamInterface<CasoSonda> {};

// Sections 1 (start, H 40, B1 20) and 2 (end, H 70, B1 30) of type 1; section 3 H 90. The segment runs
// from -300 to 0 (a beam clicked before its start) or, for a column, from 0 down to -500, stored
// with its ends the other way round.
TEST_P(CasosSonda, PosicaoComprimentoEMarcadores) {
    const auto c = GetParam();
    std::vector<std::array<double, 4>> seg = c.tipoPeca == 1 ? std::vector<std::array<double, 4>>{{-300, 0, 1, 2}}
                                                              : std::vector<std::array<double, 4>>{{-500, 0, 1, 2}};
    Forma(c.modelo, c.tipoPeca, {{1, 1, 40, 20}, {2, 1, 70, 30}, {3, 1, 90, 30}}, seg);
    t.ctx.Desenho.InclinacaoDesenho = std::atan(0.1); // the slope the sketch was drawn at
    t.ctx.Forma.DimensoesPeca.CotaTopoViga = 55;
    t.ctx.Desenho.EixoVigaSuperior = 200;
    t.ctx.Forma.GeometriaSecao.H = 50, t.ctx.Forma.GeometriaSecao.B1 = 20;
    EditorSecoes ed = editor;
    tela.S[1] = "antes";
    MostraSecaoNoPonto(t.ctx, ed, c.X, c.Y);
    if (std::isnan(c.H)) {
        EXPECT_EQ(tela.S[1], "antes");
        EXPECT_TRUE(Marcadores().empty());
        return;
    }
    EXPECT_NEAR(t.ctx.Forma.GeometriaSecao.H, c.H, 1e-9);
    EXPECT_EQ(tela.S[1], TextoNumero(t.ctx.Forma.GeometriaSecao.H));
    EXPECT_EQ(tela.S[0], "");
    EXPECT_FALSE(tela.J[1].empty());
    EXPECT_EQ(figuras, std::vector<int>{1});
    EXPECT_EQ(Marcadores().size(), c.marcadores ? 2u : 0u);
    EXPECT_EQ(EhVerdadeiro(t.ctx.Desenho.MarcadorSecaoVisivel), c.marcadores);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, CasosSonda,
    ::testing::Values(
        // V002 at X = -20: p = 300 - 20 = 280 of 300.
        CasoSonda{"V002", "V002", 1, -20, 0, 40 + 30 * 280.0 / 300, true},
        // V001 with end H 70 and tan 0.1: L = 300 - 7 = 293, p = 273.
        CasoSonda{"V001", "V001", 1, -20, 0, 40 + 30 * 273.0 / 293, true},
        CasoSonda{"V003", "V003", 1, -20, 0, 40 + 30 * 273.0 / 293, true},
        // Before the start of the shortened length: the probe ends.
        CasoSonda{"V001_antes", "V001", 1, -298, 0, std::nan(""), false},
        // Another beam model: boxes filled, no markers (H as it stood).
        CasoSonda{"outro_modelo", "V009", 1, -20, 0, 50, false},
        // Column: py = -100 - (-500) = 400 of L = 500.
        CasoSonda{"pilar", "P001", 0, 10, -100, 40 + 30 * 400.0 / 500, true},
        // No segment holds the position: nothing changes.
        CasoSonda{"sem_segmento", "V001", 1, 50, 0, std::nan(""), false}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST_F(SondaSecao, MarcadoresDaVigaEDoPilar) {
    Forma("V002", 1, {{1, 1, 40, 20}, {2, 1, 70, 30}, {3, 1, 90, 30}}, {{0, 300, 1, 2}});
    t.ctx.Desenho.EixoVigaSuperior = 200;
    MostraSecaoNoPonto(t.ctx, editor, 150, 0);
    auto v = Marcadores();
    ASSERT_EQ(v.size(), 2u);
    // Side view from the top T (H of section 3) down by the section's depth; top view across its width.
    EXPECT_DOUBLE_EQ(v[0]->p1.x, 150);
    EXPECT_DOUBLE_EQ(v[0]->p1.y, 90);
    EXPECT_DOUBLE_EQ(v[0]->p2.y, 90 - 55);
    EXPECT_DOUBLE_EQ(v[1]->p1.y, 200 - 12.5);
    EXPECT_DOUBLE_EQ(v[1]->p2.y, 200 + 12.5);
    // A second probe replaces the markers.
    MostraSecaoNoPonto(t.ctx, editor, 100, 0);
    EXPECT_EQ(Marcadores().size(), 2u);
}

TEST_F(SondaSecao, RetanguloParaTe) {
    Forma("V001", 1, {{1, 1, 40, 20}, {3, 3, 80, 40, 30, 10, 8, 0, 90, 90, 90}}, {{0, 200, 1, 3}});
    t.ctx.Forma.MaraPeca = 100;
    MostraSecaoNoPonto(t.ctx, editor, 50, 0);
    const auto& g = t.ctx.Forma.GeometriaSecao;
    EXPECT_EQ(t.ctx.Forma.TipoSecaoPeca, 3);
    EXPECT_DOUBLE_EQ(g.H, 40 + 40 * 50.0 / 200);
    EXPECT_DOUBLE_EQ(g.B1, 20 + 20 * 50.0 / 200);
    // Before the Mara point the flange grows from the start depth to the end row's Hi1.
    EXPECT_DOUBLE_EQ(g.Hi1, 40 + (8 - 40) * 50.0 / 100);
    EXPECT_EQ(Marcadores().size(), 2u);
    EXPECT_EQ(figuras, std::vector<int>{3});
}

TEST_F(SondaSecao, TiposDoisETresSemMarcadores) {
    Forma("V001", 1, {{1, 2, 40, 20, 20, 8, 5, 5, 60, 60, 90}, {2, 3, 70, 30, 25, 9, 6, 7, 45, 45, 80}}, {{0, 200, 1, 2}});
    t.ctx.Forma.GeometriaSecao.H = 11;
    MostraSecaoNoPonto(t.ctx, editor, 50, 0);
    const auto& g = t.ctx.Forma.GeometriaSecao;
    EXPECT_TRUE(Marcadores().empty());
    EXPECT_DOUBLE_EQ(g.H, 11);
    EXPECT_DOUBLE_EQ(g.Bw, 9);
    EXPECT_DOUBLE_EQ(g.Hi1, 6);
    EXPECT_DOUBLE_EQ(g.Ang3, 80);
    EXPECT_EQ(tela.S[4], "9");
    EXPECT_EQ(tela.S[9], "80");
}

TEST_F(SondaSecao, LimiteEntreSegmentosEComprimentoZero) {
    // The position 100 lies on the zero-length row, then at the end of the first and the start of the
    // second: the first row of some length is taken.
    Forma("V002", 1, {{1, 1, 40, 20}, {2, 1, 70, 30}, {3, 1, 90, 30}, {4, 1, 10, 30}},
          {{100, 100, 4, 4}, {0, 100, 1, 2}, {100, 200, 2, 3}});
    MostraSecaoNoPonto(t.ctx, editor, 100, 0);
    EXPECT_DOUBLE_EQ(t.ctx.Forma.GeometriaSecao.H, 70);
}

TEST_F(SondaSecao, NomeComApostrofoEPosicaoComoNumero) {
    Forma("V002", 1, {{1, 1, 40, 20}, {2, 1, 70, 30}}, {{0, 300.5, 1, 2}}, "Viga d'água");
    DefineSeparadorDecimal(',');
    MostraSecaoNoPonto(t.ctx, editor, 300.25, 0);
    EXPECT_NEAR(t.ctx.Forma.GeometriaSecao.H, 40 + 30 * 300.25 / 300.5, 1e-9);
}

TEST_F(SondaSecao, CliqueNoContornoEMarcaDeCorte) {
    Forma("V002", 1, {{1, 1, 40, 20}, {2, 1, 70, 30}, {3, 1, 90, 30}}, {{0, 300, 1, 2}});
    auto& d = t.ctx.Desenho;
    const CadHandle h = d.DesenhoPrincipal;
    d.ContornoViga = CadAddLine(h, 0, 0, 0, 300, 0, 0);
    CadHandle marca[2];
    for (int i = 0; i < 2; ++i) {
        marca[i] = CadAddLine(h, 400 + i, -50, 0, 400 + i, 50, 0);
        CadEntityPutUserData(marca[i], 3);
    }
    CadEntityPutUserData(CadAddLine(h, 500, -50, 0, 500, 50, 0), 14);

    // The outline: a probe.
    Clica(h, 1, 150, 0);
    EXPECT_EQ(Marcadores().size(), 2u);
    EXPECT_EQ(d.DesenhoSelecionado, h);

    // A right click erases the markers and blanks the boxes, and nothing more.
    Clica(h, 2, 400, 0);
    EXPECT_TRUE(Marcadores().empty());
    EXPECT_EQ(limpezas, 1);
    EXPECT_EQ(tela.S[0], "");

    // Cut mark 3: its label, every entity of the mark selected, the sections tab in front.
    Clica(h, 1, 400, 0);
    EXPECT_EQ(tela.S[0], "S03");
    EXPECT_EQ(tela.PaginaAtual, 1);
    EXPECT_EQ(cadengine::CurrentEngine().GetDrawing(h)->selection.size(), 2u);
    Clica(h, 1, 500, 0);
    EXPECT_EQ(tela.S[0], "S14");

    // While a record is altered the outline is no probe; with the beam turned neither.
    t.ctx.EmAlteracao = Verdadeiro;
    Clica(h, 1, 150, 0);
    EXPECT_TRUE(Marcadores().empty());
    EXPECT_EQ(tela.S[0], "");
    t.ctx.EmAlteracao = Falso;
    d.VigaRotacionada = Verdadeiro;
    Clica(h, 1, 150, 0);
    EXPECT_TRUE(Marcadores().empty());

    // A click in the section figure only selects that drawing.
    tela.S[0] = "S02";
    Clica(d.DesenhoSecao, 1, 0, 0);
    EXPECT_EQ(d.DesenhoSelecionado, d.DesenhoSecao);
    EXPECT_EQ(tela.S[0], "S02");
}

TEST_F(SondaSecao, CoordenadasEAjuda) {
    DefineSeparadorDecimal(',');
    m.AoMoverMouse(t.ctx.Desenho.DesenhoPrincipal, 0, 0, 0, 0, 12.5, 0.25, 0);
    EXPECT_EQ(status, "X = 12,5    Y = ,25");
    t.ctx.Forma.TipoPecaAtual = 1;
    m.AoTeclar(t.ctx.Desenho.DesenhoPrincipal, 112, 0, 0, 0);
    EXPECT_EQ(ajuda, 5500);
    t.ctx.Forma.TipoPecaAtual = 0;
    m.AoTeclar(t.ctx.Desenho.DesenhoPrincipal, 112, 0, 0, 0);
    EXPECT_EQ(ajuda, 5000);
    ajuda = 0;
    m.AoTeclar(t.ctx.Desenho.DesenhoPrincipal, 113, 0, 0, 0);
    EXPECT_EQ(ajuda, 0);
}

} // namespace
} // namespace vendrix::teste

// The form-work editor answering clicks, moves and keys on its drawings through the engine's own
// mouse and key events: the section probe on a V002 beam's sketch (markers, boxes, figure and
// properties, nothing stored), the right click that takes a probe back, a cut mark naming its
// section, a click in the section figure, the status bar, F1, and the handlers gone with the editor.
#include "abre_tela.h"

#include "base/numeros.h"
#include "cad/eventos_desenho.h"
#include "cadengine/cad_api.h"
#include "cadengine/engine.h"
#include "data/programa.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "support/fixture_programa.h"

#include <QApplication>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace vendrix {
namespace {

struct AmbienteGravado : AmbienteCatalogo {
    std::vector<std::string> Coordenadas;
    std::vector<int> Ajudas;
    void MostraCoordenadas(const std::string& t) override { Coordenadas.push_back(t); }
    void MostraAjuda(int n) override { Ajudas.push_back(n); }
};

const cadengine::Drawing& Desenho(CadHandle h) { return *cadengine::CurrentEngine().GetDrawing(h); }

// The probe's marker lines: the lines of colour 1 of the sketch.
std::vector<cadengine::LineGeom> Marcadores(CadHandle h) {
    std::vector<cadengine::LineGeom> v;
    for (const auto* e : Desenho(h).ModelEntities())
        if (const auto* l = e->As<cadengine::LineGeom>(); l && e->color == 1) v.push_back(*l);
    return v;
}

class SondaElementos : public ::testing::Test {
protected:
    SondaElementos() : p("sonda_elementos") {
        catalogo = teste::PreencheCatalogo(p);
        // Section 3 of the V002 beam as the form-work store lays it out: the depth where the top
        // face levels off, which is where the side view draws its top.
        p.ctx.BancoDados->Execute("UPDATE Secoes SET H = ? WHERE CodigoPeca = ? AND NumeroSecao = 3",
                                  {TopoV002, static_cast<long long>(catalogo.Formas.at("V002"))});
        p.ReabreTabelas();
        ConfigurarEventosCad();
    }
    static constexpr double InclinacaoV002 = 11.3099 * Pi / 180;
    inline static const double TopoV002 = 46.0873 - 90 * std::sin(InclinacaoV002);
    // The beam editor on the fixture's V002 form-work.
    void AbreVigaV002() {
        tela = teste::AbreTelaElementos(p.ctx, amb, 1);
        while (p.ctx.Forma.CodigoPecaAtual != catalogo.Formas.at("V002") && tela->Movimento[2]->isEnabled())
            tela->Movimento_Click(2);
        ASSERT_EQ(p.ctx.Forma.CodigoPecaAtual, catalogo.Formas.at("V002"));
        QApplication::processEvents();
    }
    std::vector<std::vector<db::Value>> Secoes() {
        auto rs = p.ctx.BancoDados->OpenSnapshot("SELECT * FROM Secoes WHERE CodigoPeca = ? ORDER BY NumeroSecao",
                                                 {static_cast<long long>(p.ctx.Forma.CodigoPecaAtual)});
        std::vector<std::vector<db::Value>> v;
        for (; !rs->Eof(); rs->MoveNext()) v.push_back(rs->Values());
        return v;
    }
    CadHandle Principal() const { return p.ctx.Desenho.DesenhoPrincipal; }
    CadHandle Secao() const { return p.ctx.Desenho.DesenhoSecao; }

    teste::ProgramaFixture p;
    teste::CatalogoFixture catalogo;
    AmbienteGravado amb;
    std::unique_ptr<TelaElementos> tela;
};

// The fixture's V002 beam narrows from 46.0873 cm (section 4) to 35 cm (section 5) over its third
// segment, 53.66 cm long from x = cos(slope) x 90; a click on the top view's edge half way along it
// shows the section there.
TEST_F(SondaElementos, AClickOnTheOutlineOfAV002SketchShowsTheSectionThere) {
    AbreVigaV002();
    const double inicio = std::cos(InclinacaoV002) * 90, comprimento = 53.66;
    const double borda = p.ctx.Desenho.EixoVigaSuperior + 10; // the top view's edge, B1 = 20
    const auto antes = Secoes();
    tela->DefineTextoS(0, "S02"); // a section shown before: the probe must not store into it
    ASSERT_EQ(tela->TextoS(0), "S02");

    teste::ClicaNoDesenho(tela->VistaDesenho, inicio + comprimento / 2, borda);
    const auto m = Marcadores(Principal());
    ASSERT_EQ(m.size(), 2u);
    const double X = m[0].p1.x;
    EXPECT_NEAR(X, inicio + comprimento / 2, 1.0) << "the click reached the sketch where it was made";
    const double H = 46.0873 + (35 - 46.0873) * (X - inicio) / comprimento;
    // Across the side view from its top face (the depth of section 3) down by the depth; across
    // the top view by B1.
    EXPECT_DOUBLE_EQ(m[0].p2.x, X);
    EXPECT_NEAR(m[0].p1.y, TopoV002, 1e-9);
    EXPECT_NEAR(m[0].p1.y - m[0].p2.y, H, 1e-9);
    EXPECT_DOUBLE_EQ(m[1].p1.x, X);
    EXPECT_NEAR(m[1].p2.y - m[1].p1.y, 20, 1e-9);
    EXPECT_EQ(EhVerdadeiro(p.ctx.Desenho.MarcadorSecaoVisivel), true);

    EXPECT_EQ(tela->TextoS(0), "");
    EXPECT_NEAR(tela->CaixaS[1]->Valor(), H, 0.005);
    EXPECT_DOUBLE_EQ(tela->CaixaS[2]->Valor(), 20);
    EXPECT_DOUBLE_EQ(tela->CaixaS[4]->Valor(), 20);
    EXPECT_NEAR(tela->CaixaJ[1]->Valor(), 20 * H, 0.01);
    EXPECT_NEAR(tela->CaixaJ[2]->Valor(), H / 2, 0.005);
    EXPECT_EQ(Desenho(Secao()).EntityCount(), 3u) << "the rectangle and its two dimensions";
    EXPECT_EQ(Secoes(), antes) << "the boxes the probe fills are not stored";
    EXPECT_EQ(p.ctx.Desenho.DesenhoSelecionado, Principal());
    EXPECT_FALSE(EhVerdadeiro(p.ctx.Desenho.PreenchendoSecao));

    // The cursor's position reaches the status bar as the mouse moves over the sketch.
    teste::MoveNoDesenho(tela->VistaDesenho, 100, borda);
    ASSERT_FALSE(amb.Coordenadas.empty());
    EXPECT_EQ(amb.Coordenadas.back().rfind("X = ", 0), 0u) << amb.Coordenadas.back();

    if (const QByteArray pasta = qgetenv("VENDRIX_CAPTURAS"); !pasta.isEmpty()) {
        tela->Pasta->setCurrentIndex(1);
        QApplication::processEvents();
        tela->grab().save(QString::fromLocal8Bit(pasta) + QStringLiteral("/formas1_sonda_v002.png"));
    }

    // A right click takes the probe back: the markers go, the boxes are blanked, nothing more.
    teste::ClicaNoDesenho(tela->VistaDesenho, inicio + comprimento / 2, borda, Qt::RightButton);
    EXPECT_TRUE(Marcadores(Principal()).empty());
    EXPECT_FALSE(EhVerdadeiro(p.ctx.Desenho.MarcadorSecaoVisivel));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(tela->TextoS(i), "") << i;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tela->TextoJ(i), "") << i;
    EXPECT_EQ(Secoes(), antes);
}

// A click on a stroke of a section-cut mark names the section, selects the whole mark and shows the
// page of the sections; a click in the section figure then only makes that drawing the selected one.
TEST_F(SondaElementos, ACutMarkNamesItsSectionAndTheFigureOnlyTakesTheSelection) {
    AbreVigaV002();
    // The foot of mark 5's stroke in the top view, clear of the outline.
    const int marca = 5;
    const cadengine::PolylineGeom* traco = nullptr;
    for (const auto* e : Desenho(Principal()).ModelEntities())
        if (const auto* l = e->As<cadengine::PolylineGeom>(); l && e->userData == marca)
            if (!traco || l->vertices.front().y > traco->vertices.front().y) traco = l;
    ASSERT_TRUE(traco);
    tela->Pasta->setCurrentIndex(0);
    teste::ClicaNoDesenho(tela->VistaDesenho, traco->vertices.back().x, traco->vertices.back().y);
    EXPECT_EQ(tela->TextoS(0), "S05");
    EXPECT_EQ(tela->Pasta->currentIndex(), 1);
    EXPECT_DOUBLE_EQ(tela->CaixaS[1]->Valor(), 35); // the fixture's section 5 is 35 x 20
    EXPECT_DOUBLE_EQ(tela->CaixaS[2]->Valor(), 20);
    const auto& d = Desenho(Principal());
    std::size_t daMarca = 0;
    for (const auto* e : d.ModelEntities()) daMarca += e->userData == marca;
    EXPECT_EQ(d.selection.size(), daMarca);
    EXPECT_TRUE(Marcadores(Principal()).empty());

    const auto figura = Desenho(Secao()).EntityCount();
    teste::ClicaNoDesenho(tela->VistaSecao, 0, 0);
    EXPECT_EQ(p.ctx.Desenho.DesenhoSelecionado, Secao());
    EXPECT_EQ(tela->TextoS(0), "S05");
    EXPECT_EQ(Desenho(Secao()).EntityCount(), figura);
    EXPECT_EQ(Desenho(Principal()).selection.size(), daMarca);
}

// While code fills the boxes (the probe, a section loaded, a blanking) a change of a box is neither
// stored nor answered; the same change typed afterwards reaches the section's row.
TEST_F(SondaElementos, BoxesFilledByCodeAreNeitherStoredNorAnswered) {
    AbreVigaV002();
    tela->Alterando();
    tela->DefineTextoS(0, "S04");
    auto altura = [&] {
        return p.ctx.BancoDados
            ->OpenSnapshot("SELECT H FROM Secoes WHERE CodigoPeca = ? AND NumeroSecao = 4",
                           {static_cast<long long>(p.ctx.Forma.CodigoPecaAtual)})
            ->Double("H");
    };
    ASSERT_NEAR(altura(), 46.0873, 1e-9);
    p.ctx.Desenho.PreenchendoSecao = Verdadeiro;
    tela->CaixaS[1]->DefineValor(60);
    tela->DefineTextoS(0, "");
    p.ctx.Desenho.PreenchendoSecao = Falso;
    EXPECT_NEAR(altura(), 46.0873, 1e-9);
    EXPECT_DOUBLE_EQ(tela->CaixaS[1]->Valor(), 60) << "an emptied label did not blank the boxes";
    tela->DefineTextoS(0, "S04");
    tela->CaixaS[1]->DefineValor(61);
    EXPECT_DOUBLE_EQ(altura(), 61);
    tela->Gravando(false);
}

// F1 on either drawing opens the help of the piece type through the main window; when the editor
// goes, its handlers go with it, so a later click on its old drawings does nothing.
TEST_F(SondaElementos, HelpByPieceTypeAndNoHandlersAfterTheEditor) {
    for (int tipo : {0, 1}) {
        tela = teste::AbreTelaElementos(p.ctx, amb, tipo);
        QApplication::processEvents();
        amb.Ajudas.clear();
        QTest::keyClick(tela->VistaDesenho, Qt::Key_F1);
        QTest::keyClick(tela->VistaSecao, Qt::Key_F2);
        EXPECT_EQ(amb.Ajudas, std::vector<int>{tipo == 0 ? 5000 : 5500}) << tipo;
        tela.reset();
    }

    p.ctx.Desenho.TelaDesenho = Verdadeiro;
    AbreVigaV002();
    EXPECT_FALSE(EhVerdadeiro(p.ctx.Desenho.TelaDesenho));
    const CadHandle principal = Principal(), secao = Secao();
    EXPECT_TRUE(RoteadorDoPrograma().Registrado(principal));
    EXPECT_TRUE(RoteadorDoPrograma().Registrado(secao));
    tela->Descarrega();
    EXPECT_FALSE(RoteadorDoPrograma().Registrado(principal));
    EXPECT_FALSE(RoteadorDoPrograma().Registrado(secao));
    EXPECT_TRUE(EhVerdadeiro(p.ctx.Desenho.TelaDesenho)) << "the drawing window's flag is given back";

    // The engine reports a click on the old sketch: nobody answers it, and no box changes.
    const std::string rotulo = tela->TextoS(0), altura = tela->TextoS(1);
    const double inicio = std::cos(InclinacaoV002) * 90;
    cadengine::CurrentEngine().handlers.mouseDown(principal, 1, 0, 0, 0, inicio + 20, 0, 0);
    EXPECT_EQ(tela->TextoS(0), rotulo);
    EXPECT_EQ(tela->TextoS(1), altura);
    EXPECT_EQ(p.ctx.Desenho.DesenhoSelecionado, 0);
}

} // namespace
} // namespace vendrix

// The form-work editor over a temporary program holding a column and a beam form-work of every
// model (the engine's fixture catalogue, each form-work used by a calculation): load, browsing,
// display by model, delete with the use check, closing in the middle of an edit.
#include "abre_tela.h"

#include "cadengine/cad_api.h"
#include "data/programa.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "support/fixture_programa.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QFrame>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vendrix {
namespace {

// Records what the editor reports to its host instead of showing it. Counter texts, context-menu
// ids and help numbers are kept in order, so the tests read the latest with back(); only the last
// title is kept.
struct AmbienteGravado : AmbienteCatalogo {
    std::vector<std::string> Contadores, Menus;
    std::vector<int> Ajudas;
    std::string Titulo;
    void DefineContador(const std::string& t) override { Contadores.push_back(t); }
    void DefineTitulo(const std::string& t) override { Titulo = t; }
    void MostraMenuContexto(const std::string& id) override { Menus.push_back(id); }
    void MostraAjuda(int n) override { Ajudas.push_back(n); }
};

// Counts the drawing's entities by walking the engine's first/next chain until it gives a handle
// that is not positive, so an empty drawing gives 0.
int Entidades(CadHandle h) {
    int n = 0;
    for (CadHandle e = CadGetFirstEntity(h); e > 0; e = CadGetNextEntity(h, e)) ++n;
    return n;
}

// Each test builds its own temporary program named "elementos" and fills it with the fixture
// catalogue. The editor sits in a unique_ptr, so reset() closes it and a later Abre opens a fresh
// one.
class Elementos : public ::testing::Test {
protected:
    Elementos() : p("elementos") { catalogo = teste::PreencheCatalogo(p); }
    // Replaces any open editor with a new one for the piece type. As the tests below show, 0 opens
    // the column register and 1 opens the beam register.
    TelaElementos& Abre(int tipo) {
        tela = teste::AbreTelaElementos(p.ctx, amb, tipo);
        return *tela;
    }
    std::string Nome() const { return tela->TextoP(0); }
    // Counts the entities of the main drawing. More than 3 means a form-work's sketch was drawn,
    // and 0 means nothing is shown.
    int Esboco() const { return Entidades(p.ctx.Desenho.DesenhoPrincipal); }

    teste::ProgramaFixture p;
    teste::CatalogoFixture catalogo;
    AmbienteGravado amb;
    std::unique_ptr<TelaElementos> tela;
};

TEST_F(Elementos, ColumnsOpenOnTheFirstByNameWithItsSketch) {
    Abre(0);
    EXPECT_EQ(tela->windowTitle().toStdString(), "Cadastro de Pilares");
    EXPECT_EQ(amb.Titulo, "Vendrix - Dimensionamento de Pórticos - [Cadastro de Pilares]");
    EXPECT_EQ(tela->Pasta->tabText(0).toStdString(), "Dados do Pilar");
    EXPECT_EQ(Nome(), catalogo.NomesFormas.at("P001"));
    // The fixture holds two columns, and the first by name is shown, so the counter reads 1 of 2.
    EXPECT_EQ(amb.Contadores.back(), "Registro 1/2");
    EXPECT_EQ(tela->CaixaP[0]->Itens().size(), 2);
    EXPECT_EQ(tela->TextoD(3), "P001.vec");
    EXPECT_GT(Esboco(), 3);
    EXPECT_TRUE(EhVerdadeiro(p.ctx.TelaElementos));
    // On the first record, move-first (0) is off and move-last (3) is on.
    EXPECT_FALSE(tela->Movimento[0]->isEnabled());
    EXPECT_TRUE(tela->Movimento[3]->isEnabled());
}

TEST_F(Elementos, BeamsBrowseInNameOrderAndStopAtTheEnds) {
    Abre(1);
    EXPECT_EQ(tela->Pasta->tabText(0).toStdString(), "Dados da Viga");
    EXPECT_EQ(amb.Contadores.back(), "Registro 1/3");
    EXPECT_EQ(Nome(), catalogo.NomesFormas.at("V001"));
    EXPECT_GT(Esboco(), 3);
    tela->Movimento_Click(3);
    // Move-last reaches record 3 of the three beams. Next (2) is then off, and previous (1) still
    // works.
    EXPECT_EQ(amb.Contadores.back(), "Registro 3/3");
    EXPECT_FALSE(tela->Movimento[2]->isEnabled());
    EXPECT_TRUE(tela->Movimento[1]->isEnabled());
    tela->Movimento_Click(1);
    EXPECT_EQ(amb.Contadores.back(), "Registro 2/3");
    tela->Movimento_Click(0);
    EXPECT_EQ(Nome(), catalogo.NomesFormas.at("V001"));
}

TEST_F(Elementos, AnEmptyPieceTypeShowsNothingAndOffersNoMove) {
    // Every column row is removed before the editor opens. The counter then reads 0/0, no name or
    // sketch is shown, and all move buttons are off.
    p.ctx.BancoDados->Execute("DELETE FROM Elementos WHERE TipoPeca = 0");
    p.ReabreTabelas();
    Abre(0);
    EXPECT_EQ(amb.Contadores.back(), "Registro 0/0");
    EXPECT_EQ(Nome(), "");
    EXPECT_EQ(Esboco(), 0);
    for (auto* b : tela->Movimento) EXPECT_FALSE(b->isEnabled());
}

TEST_F(Elementos, AFormWorkUsedByACalculationIsNotDeleted) {
    Abre(1);
    // The single queued answer Sim goes to the confirmation. The second dialog is the in-use
    // warning, and Elementos keeps all 5 rows (2 columns and 3 beams).
    p.dialogos.Respostas = {RespostaSim};
    tela->Excluindo();
    ASSERT_EQ(p.dialogos.Mostradas.size(), 2u);
    EXPECT_EQ(p.dialogos.Mostradas[1].Titulo, "Peça sendo utilizada");
    EXPECT_EQ(p.dialogos.Mostradas[1].Texto,
              "Esta viga é utilizada em um dimensionamento.\r\nPrimeiro exclua o cálculo que utiliza esta viga.");
    EXPECT_EQ(p.ctx.BancoDados->Count("Elementos"), 5);
}

TEST_F(Elementos, DeletingAnUnusedFormWorkShowsTheNextAndDropsItsRows) {
    // With no calculations left, nothing blocks the delete. Next moves to beam 2 of 3; after the
    // delete, 2 beams remain and record 2/2 is the one that followed it. Its Secoes rows go too,
    // and the name list shrinks to 2.
    p.ctx.BancoDados->Execute("DELETE FROM Calculos");
    p.ReabreTabelas();
    Abre(1);
    tela->Movimento_Click(2);
    const auto codigo = p.ctx.Forma.CodigoPecaAtual;
    p.dialogos.Respostas = {RespostaSim};
    tela->Excluindo();
    EXPECT_EQ(p.ctx.BancoDados->Count("Elementos", db::Criteria::Equal("TipoPeca", 1)), 2);
    EXPECT_EQ(p.ctx.BancoDados->Count("Secoes", db::Criteria::Equal("CodigoPeca", static_cast<long long>(codigo))), 0);
    EXPECT_EQ(amb.Contadores.back(), "Registro 2/2");
    EXPECT_EQ(Nome(), catalogo.NomesFormas.at("V003"));
    EXPECT_EQ(tela->CaixaP[0]->Itens().size(), 2);
}

// Shows the first section of the form-work on screen, with its properties, its figure and its
// "Editável" tick (the sections are made editable first).
void MostraPrimeiraSecao(teste::ProgramaFixture& p, TelaElementos& tela) {
    // Every section is marked editable first, so that choosing item 0 turns the "Editável" tick
    // on. The checks then require the section's boxes, properties and figure to be filled.
    p.ctx.BancoDados->Execute("UPDATE Secoes SET Mexivel = ?", {true});
    ASSERT_FALSE(tela.CaixaS[0]->Itens().isEmpty());
    tela.CaixaS[0]->EscolheItem(0);
    ASSERT_NE(tela.TextoS(1), "");
    ASSERT_NE(tela.TextoJ(1), "");
    ASSERT_TRUE(tela.Edicao->isChecked());
    ASSERT_GT(Entidades(p.ctx.Desenho.DesenhoSecao), 0);
}

// A blank section state: all ten S boxes and the three J properties are empty, the tick is off and
// the section figure has no entity.
void SemSecaoNaTela(const teste::ProgramaFixture& p, const TelaElementos& tela) {
    for (int i = 0; i <= 9; ++i) EXPECT_EQ(tela.TextoS(i), "") << "TextoS " << i;
    for (int i = 0; i <= 2; ++i) EXPECT_EQ(tela.TextoJ(i), "") << "TextoJ " << i;
    EXPECT_FALSE(tela.Edicao->isChecked()) << "Editável";
    EXPECT_EQ(Entidades(p.ctx.Desenho.DesenhoSecao), 0) << "section figure";
}

// The section shown belongs to the form-work shown: moving to another one, or deleting it, leaves
// none of its boxes, properties, figure or tick.
TEST_F(Elementos, MovingToAnotherFormWorkEmptiesEverySectionBox) {
    p.ctx.BancoDados->Execute("DELETE FROM Calculos");
    p.ReabreTabelas();
    // Actions 0 to 3 are the Movimento_Click indexes, and action 4 is a delete. First (0) and
    // previous (1) can only change the form-work when starting from the last record, so those
    // cases move there before showing a section.
    constexpr int Exclui = 4; // after the four navigation buttons
    for (int tipo : {0, 1}) {
        for (int acao = 0; acao <= Exclui; ++acao) {
            SCOPED_TRACE("piece type " + std::to_string(tipo) + " action " + std::to_string(acao));
            Abre(tipo);
            // First and previous move back from the last form-work, next, last and delete on from the first.
            if (acao < 2) tela->Movimento_Click(3);
            const std::string antes = Nome();
            MostraPrimeiraSecao(p, *tela);
            if (acao == Exclui) {
                p.dialogos.Respostas = {RespostaSim};
                tela->Excluindo();
            } else {
                tela->Movimento_Click(acao);
            }
            EXPECT_NE(Nome(), antes);
            SemSecaoNaTela(p, *tela);
            tela.reset();
            // Puts every section back to not editable before the next case, which opens a fresh
            // editor and marks them editable again.
            p.ctx.BancoDados->Execute("UPDATE Secoes SET Mexivel = ?", {false});
        }
    }
}

TEST_F(Elementos, DeleteAsksWithNaoAsTheDefaultAndLeavesNoSectionBox) {
    p.ctx.BancoDados->Execute("DELETE FROM Calculos");
    p.ReabreTabelas();
    Abre(1);
    MostraPrimeiraSecao(p, *tela);
    // The first answer, Não, keeps all 3 beams, and the one dialog shown has button 2 as its
    // default. A second delete answered Sim removes the beam and blanks the section boxes.
    p.dialogos.Respostas = {RespostaNao};
    tela->Excluindo();
    ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(p.dialogos.Mostradas[0].Texto, "Exclui esta fôrma?");
    EXPECT_EQ(p.dialogos.Mostradas[0].BotaoPadrao, 2);
    EXPECT_EQ(p.ctx.BancoDados->Count("Elementos", db::Criteria::Equal("TipoPeca", 1)), 3);
    p.dialogos.Respostas = {RespostaSim};
    tela->Excluindo();
    EXPECT_EQ(p.ctx.BancoDados->Count("Elementos", db::Criteria::Equal("TipoPeca", 1)), 2);
    SemSecaoNaTela(p, *tela);
}

TEST_F(Elementos, HelpAndPopUpMenuFollowThePieceTypeAndTheMode) {
    for (int tipo : {0, 1}) {
        Abre(tipo);
        // F1 pressed in a P box and then in a D box gives two help requests per piece type: 5000
        // twice for columns, then 5500 twice for beams.
        QTest::keyClick(tela->CaixaP[3]->Edicao(), Qt::Key_F1);
        QTest::keyClick(tela->CaixaD[3]->Edicao(), Qt::Key_F1);
        tela.reset();
    }
    EXPECT_EQ(amb.Ajudas, (std::vector<int>{5000, 5000, 5500, 5500}));
    Abre(1);
    // The same context-menu event is sent twice: first while browsing, then after Alterando. The
    // menu id reported changes from ID_EditarE to ID_ArquivoE.
    QContextMenuEvent e(QContextMenuEvent::Mouse, {5, 5}, {5, 5}, Qt::NoModifier);
    QApplication::sendEvent(tela.get(), &e);
    tela->Alterando();
    QApplication::sendEvent(tela.get(), &e);
    EXPECT_EQ(amb.Menus, (std::vector<std::string>{"ID_EditarE", "ID_ArquivoE"}));
    tela->Gravando(false);
}

// While the rotation tool is pressed each new beam sketch is turned by its slope; an alteration
// sets the sketch upright again and releases the tool.
TEST_F(Elementos, TurnedBeamsStayTurnedUntilAnAlteration) {
    Abre(1);
    const CadHandle h = p.ctx.Desenho.DesenhoPrincipal;
    // The sketch's height comes from its extents. The upright first beam gives reta; with the
    // rotation flag on, moving next and back redraws it turned and changes the height by more than
    // 1. Alterando restores reta within 1e-6 and clears the flag, and Gravando does not turn it
    // again.
    auto altura = [&] { return CadGetExtentTop(h) - CadGetExtentBottom(h); };
    const double reta = altura();
    p.ctx.Desenho.VigaRotacionada = Verdadeiro;
    tela->Movimento_Click(2);
    tela->Movimento_Click(0);
    EXPECT_GT(std::abs(altura() - reta), 1.0);
    tela->Alterando();
    EXPECT_NEAR(altura(), reta, 1e-6);
    EXPECT_FALSE(EhVerdadeiro(p.ctx.Desenho.VigaRotacionada));
    tela->Gravando(false);
    EXPECT_NEAR(altura(), reta, 1e-6);
}

TEST_F(Elementos, SectionPicturesShowTheirBoxes) {
    Abre(0);
    struct Caso {
        int n, figura;
        std::vector<int> caixas;
    };
    // n is passed to FiguraVisivel, figura is the figure then visible, and caixas lists which of
    // the 8 T boxes show. For example, n = 2 gives figure 2 with boxes 0, 1, 4 and 5, while n = 0
    // and n = 1 both give figure 1 with no T box.
    for (const Caso& c : {Caso{0, 1, {}}, Caso{1, 1, {}}, Caso{2, 2, {0, 1, 4, 5}}, Caso{3, 3, {0, 1, 2, 3, 4, 5, 6}}}) {
        tela->FiguraVisivel(c.n);
        EXPECT_EQ(tela->FiguraSecaoVisivel(), c.figura);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(!tela->CaixaT[i]->isHidden(), std::find(c.caixas.begin(), c.caixas.end(), i) != c.caixas.end())
                << c.n << " " << i;
    }
    // Button 1 on figure 3 leaves it at 3, and button 0 on figure 1 leaves it at 1. Button 1 from
    // figure 1 then moves to figure 2 and sets the piece's TipoSecaoPeca to 2.
    tela->Butao_Clique(1);
    EXPECT_EQ(tela->FiguraSecaoVisivel(), 3);
    tela->FiguraVisivel(1);
    tela->Butao_Clique(0);
    EXPECT_EQ(tela->FiguraSecaoVisivel(), 1);
    tela->Butao_Clique(1);
    EXPECT_EQ(p.ctx.Forma.TipoSecaoPeca, 2);
}

// The drawings are seen whole beside the page set. With VENDRIX_CAPTURAS naming a folder each page of
// both editors is saved there as a PNG.
TEST_F(Elementos, ScreensForLooking) {
    // With the variable empty, no picture is saved, but the geometry check and the flip through
    // all four pages still run. Each page is saved as formas<type>_pagina<page>.png.
    const QByteArray pasta = qgetenv("VENDRIX_CAPTURAS");
    for (int tipo : {0, 1}) {
        Abre(tipo);
        QApplication::processEvents();
        EXPECT_TRUE(tela->rect().contains(tela->Pasta->geometry()));
        for (int pagina = 0; pagina < 4; ++pagina) {
            tela->Pasta->setCurrentIndex(pagina);
            QApplication::processEvents();
            if (!pasta.isEmpty())
                tela->grab().save(QString::fromLocal8Bit(pasta) + QStringLiteral("/formas%1_pagina%2.png").arg(tipo).arg(pagina));
        }
        tela.reset();
    }
}

} // namespace
} // namespace vendrix

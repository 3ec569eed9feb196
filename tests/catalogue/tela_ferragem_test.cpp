// The gauge editor over a blank database (the thirteen gauges of a new catalogue, the defaults naming
// 10, 12.5 and 4.2 mm): browsing, insert, duplicate question, alter, delete and the use checks.
#include "catalogue/tela_ferragem.h"

#include "base/numeros.h"
#include "data/arquivos_resultado.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "support/itens_lista.h"
#include "support/programa_temporario.h"
#include "support/resultados_assinados.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vendrix {
namespace {

// Records what the screen asks of its environment instead of acting on it. Tests can then check
// the bars, every counter text in order, the last title and the context menus requested.
// TelaCalculo hands back Cargas, which stays null unless a test sets it.
struct AmbienteGravado : AmbienteCatalogo {
    std::vector<int> Barras;
    std::vector<std::string> Contadores, Menus;
    std::string Titulo;
    TelaCargas* Cargas = nullptr;
    void VerBarra(int b) override { Barras.push_back(b); }
    void DefineContador(const std::string& t) override { Contadores.push_back(t); }
    void DefineTitulo(const std::string& t) override { Titulo = t; }
    void MostraMenuContexto(const std::string& id) override { Menus.push_back(id); }
    TelaCargas* TelaCalculo() override { return Cargas; }
};

// Fixture for the gauge editor tests. Each test gets a fresh temporary program named "ferragem"
// and an editor wired to the recording environment.
class Ferragem : public ::testing::Test {
protected:
    // The editor is shown and activated before Carrega. Focus checks through
    // QApplication::focusWidget need an active window. Carrega comes last, so the first record's
    // counter and title are already recorded when a test starts.
    Ferragem() : p("ferragem") {
        tela = std::make_unique<TelaFerragem>(p.ctx, &amb);
        tela->show();
        tela->activateWindow();
        (void)QTest::qWaitForWindowActive(tela.get());
        tela->Carrega();
    }
    // Caixa reads box i of TextoB. As Preenche fills them, 0 is the diameter, 1 the area and 2 the
    // weight per metre.
    std::string Caixa(int i) const { return tela->TextoB[i]->Texto().toStdString(); }
    void Preenche(const char* bitola, const char* area, const char* peso) {
        tela->TextoB[0]->DefineTexto(QString::fromUtf8(bitola));
        tela->TextoB[1]->DefineTexto(QString::fromUtf8(area));
        tela->TextoB[2]->DefineTexto(QString::fromUtf8(peso));
    }
    // Counts rows in the Ferragem table itself, so it sees what was stored rather than what the
    // screen shows.
    long long Linhas() { return p.ctx.BancoDados->Count("Ferragem"); }
    // Clicks movement button botao the given number of times. As the tests use them, 0 goes to the
    // first record, 1 back, 2 forward and 3 to the last.
    void Vai(int botao, int vezes = 1) {
        for (int i = 0; i < vezes; ++i) tela->Movimento_Click(botao);
    }
    // Moves to the gauge of the given diameter text.
    void VaiPara(const char* bitola) {
        // Starts at the first gauge and steps forward until the diameter box matches or the
        // position reaches the record count. The assertion fails the test when no gauge has that
        // text.
        Vai(0);
        while (Caixa(0) != bitola && tela->PosicaoRegistro() < tela->NumeroRegistros()) Vai(2);
        ASSERT_EQ(Caixa(0), bitola);
    }
    // Inserts a calculation row with the given diameters in Ferro1, Ferro2, Estribo and
    // TiranteBitola, for the use checks to find.
    void Calculo(double ferro1, double ferro2, double estribo, double tirante) {
        p.ctx.BancoDados->Execute("INSERT INTO Calculos (Ferro1, Ferro2, Estribo, TiranteBitola) VALUES (?, ?, ?, ?)",
                                  {ferro1, ferro2, estribo, tirante});
    }
    // Titles of all dialogs shown so far, in order. Tests compare the last one or the whole
    // sequence.
    std::vector<std::string> Titulos() const {
        std::vector<std::string> t;
        for (const auto& m : p.dialogos.Mostradas) t.push_back(m.Titulo);
        return t;
    }

    teste::ProgramaTemporario p;
    AmbienteGravado amb;
    std::unique_ptr<TelaFerragem> tela;
};

// On load the editor sits on the smallest diameter, 3,4, written with a decimal comma. The
// diameter box lists all thirteen gauges from 3,4 to 32. The panel is disabled while browsing, and
// at the first record the first-record button is off while the last-record button is on.
TEST_F(Ferragem, OpensOnTheSmallestGaugeWithTheListInDiameterOrder) {
    EXPECT_EQ(Caixa(0), "3,4");
    EXPECT_EQ(Caixa(1), "0,091");
    EXPECT_EQ(Caixa(2), "0,071");
    EXPECT_EQ(amb.Titulo, "Vendrix - Dimensionamento de Pórticos - [Cadastro de Bitolas de Aço]");
    EXPECT_TRUE(EhVerdadeiro(p.ctx.TelaFerragem));
    EXPECT_EQ(amb.Contadores.back(), "Registro 1/13");
    const QStringList itens = tela->TextoB[0]->Itens();
    ASSERT_EQ(itens.size(), 13);
    EXPECT_EQ(itens.front(), "3,4");
    EXPECT_EQ(itens.back(), "32");
    EXPECT_FALSE(tela->Pano->isEnabled());
    EXPECT_FALSE(tela->Movimento[0]->isEnabled());
    EXPECT_TRUE(tela->Movimento[3]->isEnabled());
}

// Going back from the first record stays there. Two steps forward reach the third gauge, 5, and
// the counter reads 3/13. At 32 the forward button is disabled, and a click leaves the record
// unchanged.
TEST_F(Ferragem, NavigationStopsAtBothEnds) {
    Vai(1);
    EXPECT_EQ(Caixa(0), "3,4");
    Vai(2, 2);
    EXPECT_EQ(Caixa(0), "5");
    EXPECT_EQ(amb.Contadores.back(), "Registro 3/13");
    Vai(3);
    EXPECT_EQ(Caixa(0), "32");
    EXPECT_FALSE(tela->Movimento[2]->isEnabled());
    EXPECT_TRUE(tela->Movimento[1]->isEnabled());
    Vai(2);
    EXPECT_EQ(Caixa(0), "32");
}

// Inserindo enables the panel with empty boxes, hides the movement buttons and counts the new
// record as 14/14. Once 7 is stored, the editor shows it at its place in diameter order, sixth of
// fourteen, and the diameter list holds it.
TEST_F(Ferragem, InsertStoresTheGaugeAndShowsItInItsPlace) {
    tela->Inserindo();
    EXPECT_TRUE(tela->Pano->isEnabled());
    EXPECT_TRUE(tela->Movimento[0]->isHidden());
    EXPECT_EQ(amb.Contadores.back(), "Registro 14/14");
    EXPECT_EQ(Caixa(0), "");
    Preenche("7", "0,385", "0,302");
    EXPECT_TRUE(tela->Gravando(true));
    EXPECT_EQ(Linhas(), 14);
    EXPECT_EQ(Caixa(0), "7");
    EXPECT_EQ(amb.Contadores.back(), "Registro 6/14");
    EXPECT_TRUE(tela->TextoB[0]->Itens().contains("7"));
    EXPECT_FALSE(tela->Pano->isEnabled());
}

// A store refused by a box says which box and what it takes, the weight among them.
TEST_F(Ferragem, BoxesThatAreNotANonZeroNumberBlockTheStoreAndSayWhy) {
    // Each case gives the diameter, area and weight texts, the box that must get focus and the
    // expected message. Empty text, zero, "0,0", a leading letter and a second comma are all
    // refused.
    struct Caso {
        const char* b;
        const char* a;
        const char* w;
        int foco;
        const char* texto;
    };
    const char* const bitola = "A bitola do aço deve ser um número maior que zero";
    const char* const area = "A área da bitola deve ser um número maior que zero";
    const char* const peso = "O peso por metro deve ser um número maior que zero";
    for (const Caso& c : {Caso{"", "1", "1", 0, bitola}, Caso{"0", "1", "1", 0, bitola}, Caso{"7", "0", "1", 1, area},
                          Caso{"7", "1", "0", 2, peso}, Caso{"7", "1", "0,0", 2, peso}, Caso{"7", "1", "", 2, peso},
                          Caso{"7", "1", "x1", 2, peso}, Caso{"7", "1", "1,2,3", 2, peso}}) {
        SCOPED_TRACE(std::string(c.b) + " " + c.a + " " + c.w);
        tela->Inserindo();
        Preenche(c.b, c.a, c.w);
        // Cleared after filling, so the one dialog counted is the one raised by the store.
        p.dialogos.Mostradas.clear();
        EXPECT_FALSE(tela->Gravando(true));
        EXPECT_FALSE(EhVerdadeiro(p.ctx.DadosValidos));
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(tela->TextoB[c.foco]->Edicao()));
        ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
        EXPECT_EQ(p.dialogos.Mostradas[0].Titulo, "Valor inválido");
        EXPECT_EQ(p.dialogos.Mostradas[0].Texto, c.texto);
        EXPECT_TRUE(tela->Pano->isEnabled()) << "the insert goes on";
        // Cancelling ends the insert, so the next case starts from browsing again. That is why the
        // count stays at 13.
        tela->Gravando(false);
    }
    EXPECT_EQ(Linhas(), 13);
}

// The calculation refuses a gauge whose area no bar of its diameter has: the editor refuses it first,
// so a gauge it stores is one the calculation takes.
TEST_F(Ferragem, AnAreaNoBarOfTheDiameterHasIsRefused) {
    const char* const texto =
        "A área da bitola deve ficar entre a metade e o dobro da área de uma barra redonda desse diâmetro";
    struct Caso {
        const char* a;
        bool aceita;
    };
    // 10 mm: a round bar has 0,785 cm².
    for (const Caso& c : {Caso{"0,785", true}, Caso{"0,4", true}, Caso{"1,5", true}, Caso{"0,39", false},
                          Caso{"1,6", false}, Caso{"78,5", false}, Caso{"100000000000000000000", false}}) {
        // Half of 0,785 is 0,3925 and double is 1,57. So 0,4 and 1,5 pass while 0,39 and 1,6 fail,
        // and 78,5 and the twenty-one digit value are far above the limit.
        SCOPED_TRACE(c.a);
        tela->Inserindo();
        Preenche("10", c.a, "1");
        p.dialogos.Mostradas.clear();
        // A Não is queued in case a question comes. For the accepted areas no dialog at all is
        // shown, so ValidaDados raises no question about the existing 10 mm gauge.
        p.dialogos.Respostas = {RespostaNao};
        EXPECT_EQ(tela->ValidaDados(), c.aceita);
        if (c.aceita) {
            EXPECT_TRUE(p.dialogos.Mostradas.empty());
        } else {
            ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
            EXPECT_EQ(p.dialogos.Mostradas[0].Titulo, "Valor inválido");
            EXPECT_EQ(p.dialogos.Mostradas[0].Texto, texto);
            EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(tela->TextoB[1]->Edicao()));
        }
        tela->Gravando(false);
    }
    EXPECT_EQ(Linhas(), 13);
}

// One step forward shows 4,2, which is then inserted over as 10. Answering Sim to the duplicate
// question returns to the still-open insert, and Gravando reports false. Answering Não makes
// Gravando report true, yet nothing is stored and the earlier gauge is shown again.
TEST_F(Ferragem, ADuplicateDiameterAsksAndYesKeepsTheInsertNoDiscardsIt) {
    Vai(2);
    tela->Inserindo();
    Preenche("10", "1", "1");
    p.dialogos.Respostas = {RespostaSim};
    EXPECT_FALSE(tela->Gravando(true));
    EXPECT_EQ(Titulos().back(), "Bitola Existente");
    EXPECT_EQ(Caixa(0), "10");
    EXPECT_TRUE(tela->Pano->isEnabled());
    p.dialogos.Respostas = {RespostaNao};
    EXPECT_TRUE(tela->Gravando(true));
    EXPECT_EQ(Linhas(), 13);
    EXPECT_EQ(Caixa(0), "4,2"); // the gauge shown before the insert
}

// A gauge is its diameter: "10,0" is the stored "10".
TEST_F(Ferragem, ADiameterWrittenAnotherWayIsTheExistingGauge) {
    // "10,0", "10.00" and "010" all read as the number 10, with comma or dot. Each one raises the
    // duplicate question exactly once, and Não stores nothing.
    for (const char* texto : {"10,0", "10.00", "010"}) {
        SCOPED_TRACE(texto);
        Vai(2);
        tela->Inserindo();
        Preenche(texto, "1", "1");
        p.dialogos.Respostas = {RespostaNao};
        // Mostradas is not cleared inside this loop, so the count is taken before each store and
        // only the new dialog is compared.
        const std::size_t desde = Titulos().size();
        EXPECT_TRUE(tela->Gravando(true));
        ASSERT_EQ(Titulos().size(), desde + 1);
        EXPECT_EQ(Titulos().back(), "Bitola Existente");
        EXPECT_EQ(Linhas(), 13);
    }
}

// With the diameter unchanged, no duplicate question applies, and the area change stores silently.
TEST_F(Ferragem, AlteringAreaOnlyStoresWithoutQuestion) {
    VaiPara("10");
    tela->Alterando();
    tela->TextoB[1]->DefineTexto(QStringLiteral("0,8"));
    EXPECT_TRUE(tela->Gravando(true));
    EXPECT_TRUE(p.dialogos.Mostradas.empty());
    EXPECT_EQ(Caixa(0), "10");
    EXPECT_EQ(Caixa(1), "0,8");
}

// Cancelling an alteration reloads the stored 16 mm values, including its area 2,011, over the
// typed ones.
TEST_F(Ferragem, CancelShowsTheStoredValuesAgain) {
    VaiPara("16");
    tela->Alterando();
    Preenche("17", "9", "9");
    tela->Gravando(false);
    EXPECT_EQ(Caixa(0), "16");
    EXPECT_EQ(Caixa(1), "2,011");
}

// A diameter named by the defaults or a calculation keeps its gauge: neither deleted nor changed.
TEST_F(Ferragem, UseChecksRefuseDeleteAndDiameterChange) {
    // 16 and 20 are used as first and second bar, 6 as stirrup and 25 as tie-rod. 32 is used both
    // as first bar and as tie-rod, and the expected text for it is the tie-rod one.
    Calculo(16, 0, 0, 0);
    Calculo(0, 20, 0, 0);
    Calculo(0, 0, 6, 0);
    Calculo(0, 0, 0, 25);
    Calculo(32, 0, 0, 32);
    const std::string calculo =
        "Esta bitola é utilizada em um dimensionamento.\r\nPrimeiro exclua o cálculo que utiliza esta bitola.";
    const std::string tirante =
        "Esta bitola é utilizada em tirante de galpão.\r\nPrimeiro exclua o cálculo que utiliza esta bitola.";
    struct Caso {
        const char* bitola;
        std::string texto;
    };
    const std::string padrao = "Esta bitola é utilizada nos dados padrão.\r\nPrimeiro altere os dados padrão que "
                               "utilizam esta bitola.";
    for (const Caso& c : {Caso{"16", calculo}, Caso{"20", calculo}, Caso{"6", calculo}, Caso{"25", tirante},
                          Caso{"32", tirante}, Caso{"10", padrao}, Caso{"4,2", padrao}, Caso{"12,5", padrao}}) {
        // Each case answers Sim to the delete question, and the second dialog is the use refusal.
        // Then the diameter is altered to 99 with area 77. A 99 mm bar has π·9,9²/4 ≈ 76,98 cm²,
        // so only the use check can refuse it. Cancelling brings back the original diameter.
        p.dialogos.Mostradas.clear();
        VaiPara(c.bitola);
        p.dialogos.Respostas = {RespostaSim};
        tela->Excluindo();
        ASSERT_EQ(p.dialogos.Mostradas.size(), 2u) << c.bitola;
        EXPECT_EQ(p.dialogos.Mostradas[1].Titulo, "Bitola sendo utilizada");
        EXPECT_EQ(p.dialogos.Mostradas[1].Texto, c.texto) << c.bitola;

        p.dialogos.Mostradas.clear();
        tela->Alterando();
        tela->TextoB[0]->DefineTexto(QStringLiteral("99"));
        tela->TextoB[1]->DefineTexto(QStringLiteral("77")); // a 99 mm bar's area
        EXPECT_FALSE(tela->Gravando(true)) << c.bitola;
        ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
        EXPECT_EQ(p.dialogos.Mostradas[0].Texto, c.texto);
        tela->Gravando(false);
        EXPECT_EQ(Caixa(0), c.bitola);
    }
    EXPECT_EQ(Linhas(), 13);
}

TEST_F(Ferragem, DeleteShowsTheNextGaugeOrTheNewLast) {
    // Deleting 5 shows the next gauge, 6. Deleting the last shows the new last, 25. A third delete
    // answered Não keeps the count at 11.
    VaiPara("5");
    p.dialogos.Respostas = {RespostaSim};
    tela->Excluindo();
    EXPECT_EQ(Linhas(), 12);
    EXPECT_EQ(Caixa(0), "6");
    EXPECT_FALSE(tela->TextoB[0]->Itens().contains("5"));
    Vai(3);
    p.dialogos.Respostas = {RespostaSim};
    tela->Excluindo();
    EXPECT_EQ(Caixa(0), "25");
    p.dialogos.Respostas = {RespostaNao};
    tela->Excluindo();
    EXPECT_EQ(Linhas(), 11);
}

TEST_F(Ferragem, DeletingTheOnlyGaugeTellsOnceAndEmptiesEverything) {
    // Emptying Padrao lifts the defaults check, so the remaining 8 mm gauge can be deleted.
    // OrdenarFerros makes the screen reread the table after these direct SQL deletes.
    p.ctx.BancoDados->Execute("DELETE FROM Padrao");
    p.ctx.BancoDados->Execute("DELETE FROM Ferragem WHERE Bitola <> 8");
    tela->OrdenarFerros();
    EXPECT_EQ(Caixa(0), "8");
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(tela->Movimento[i]->isEnabled());
    p.dialogos.Respostas = {RespostaSim};
    tela->Excluindo();
    EXPECT_EQ(Linhas(), 0);
    EXPECT_EQ(Titulos(), (std::vector<std::string>{"Excluir", "Excluindo Bitola"}));
    // Não is the question's default: Enter alone never deletes.
    EXPECT_EQ(p.dialogos.Mostradas[0].Texto, "Deseja excluir?");
    EXPECT_EQ(p.dialogos.Mostradas[0].BotaoPadrao, 2);
    EXPECT_EQ(p.dialogos.Mostradas[1].Texto, "Excluindo o último Registro");
    EXPECT_EQ(Caixa(0), "");
    EXPECT_TRUE(tela->TextoB[0]->Itens().isEmpty());
    EXPECT_EQ(tela->NumeroRegistros(), 0);
}

TEST_F(Ferragem, StoresAndDeletesRefillTheOpenCalculationScreensGaugeLists) {
    // A loaded calculation screen reached through the environment's Cargas. A store and a delete
    // in the editor must refill its list 0 and the item list of its box 11.
    TelaCargas cargas(p.ctx);
    cargas.Carrega();
    amb.Cargas = &cargas;
    auto disponiveis = [&] { return teste::ItensDaLista(cargas.Lista[0]); };
    tela->Inserindo();
    Preenche("7", "0,385", "0,302");
    tela->Gravando(true);
    EXPECT_TRUE(disponiveis().contains("7"));
    EXPECT_TRUE(cargas.TextoC[11]->Itens().contains("7"));
    p.dialogos.Respostas = {RespostaSim};
    tela->Excluindo();
    EXPECT_FALSE(disponiveis().contains("7"));
    EXPECT_FALSE(cargas.TextoC[11]->Itens().contains("7"));
}

// The run looks its gauges up by diameter and designs with their areas: a stored change of either, a
// gauge added or one deleted withdraws the results, in memory and in the database, as a form-work
// edit does. The weight per metre, which no step of the run reads, an alteration stored unchanged
// and a cancelled one leave them.
TEST_F(Ferragem, EveryStoredChangeTheRunReadsWithdrawsTheResults) {
    // Each case names an edit, runs it and says whether it must withdraw the stored results.
    struct Caso {
        const char* nome;
        std::function<void()> edita;
        bool retira;
    };
    // An alteration of the 8 mm gauge that types the given texts into the given boxes.
    const auto altera = [&](std::vector<std::pair<int, const char*>> caixas, bool grava) {
        // Copies caixas and grava, because the returned lambda runs after altera has returned.
        // `this` gives access to tela and VaiPara.
        return [=, this] {
            VaiPara("8");
            tela->Alterando();
            for (const auto& [i, texto] : caixas) tela->TextoB[i]->DefineTexto(QString::fromUtf8(texto));
            if (grava) ASSERT_TRUE(tela->Gravando(true));
            else tela->Gravando(false);
        };
    };
    const Caso casos[] = {
        {"area changed", altera({{1, "0,55"}}, true), true},
        {"diameter changed", altera({{0, "9"}}, true), true},
        {"gauge inserted",
         [&] {
             tela->Inserindo();
             Preenche("7", "0,385", "0,302");
             ASSERT_TRUE(tela->Gravando(true));
         },
         true},
        {"gauge deleted",
         [&] {
             VaiPara("8");
             p.dialogos.Respostas = {RespostaSim};
             tela->Excluindo();
         },
         true},
        {"weight per metre changed", altera({{2, "0,4"}}, true), false},
        {"stored unchanged", altera({}, true), false},
        {"cancelled", altera({{1, "0,9"}}, false), false},
    };
    // Reads every Ferragem row ordered by diameter. Comparing the rows before and after an edit
    // shows whether it was stored.
    const auto linhasFerragem = [&] {
        std::vector<std::vector<db::Value>> v;
        auto rs = p.ctx.BancoDados->OpenSnapshot("SELECT Bitola, Area, Peso FROM Ferragem ORDER BY Bitola");
        for (; !rs->Eof(); rs->MoveNext()) v.push_back(rs->Values());
        return v;
    };
    const auto padraoEfetuado = [&] {
        auto rs = p.ctx.BancoDados->OpenSnapshot("SELECT CalculoEfetuado FROM Padrao");
        return rs->Bool("CalculoEfetuado");
    };
    // Snapshot of the new-database catalogue. Each case restores it, because earlier cases
    // changed, added or deleted gauges.
    const auto catalogo = linhasFerragem();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each edit on the catalogue of a new database.
        p.ctx.BancoDados->Execute("DELETE FROM Ferragem");
        for (const auto& l : catalogo)
            p.ctx.BancoDados->Execute("INSERT INTO Ferragem (Bitola, Area, Peso) VALUES (?, ?, ?)", {l[0], l[1], l[2]});
        // RecarregarListas and OrdenarFerros make the editor reread the restored table before the
        // edit.
        tela->RecarregarListas = true;
        tela->OrdenarFerros();
        // Results vouched for, as a run that ended well leaves them.
        const auto assinados = teste::ResultadosAssinados(p.ctx.PastaDados(), 7, {{"gal_mom.dad", std::string(624, 'm')}});
        const ResultadosGravados& gravados = assinados.Gravados;
        GravaResultadosGravados(p.ctx, gravados, assinados.Arquivos);
        p.ctx.BancoDados->Execute("UPDATE Padrao SET CalculoEfetuado = ?, UltimoCalculo = 7", {true});
        p.ctx.CalculoEfetuado = Verdadeiro;
        const auto antes = linhasFerragem();
        c.edita();
        // The edit was stored or left, as it says.
        EXPECT_EQ(linhasFerragem() != antes, c.retira || std::string(c.nome) == "weight per metre changed");
        // A withdrawal clears the record and both flags. Otherwise the record read back equals the
        // one written.
        EXPECT_EQ(LeResultadosGravados(*p.ctx.BancoDados), c.retira ? std::nullopt : std::optional(gravados));
        EXPECT_EQ(padraoEfetuado(), !c.retira);
        EXPECT_EQ(EhVerdadeiro(p.ctx.CalculoEfetuado), !c.retira);
    }
}

// Every label and box inside the panel, the panel and the buttons under it inside the window. With
// VENDRIX_CAPTURAS naming a folder the screen is saved there as a PNG, browsing and inserting.
TEST_F(Ferragem, EverythingFitsInsideTheWindow) {
    // Events are processed after the resize so the layouts settle before geometries are compared.
    // Labels must be at least their size-hint width, so their text is not cut.
    tela->resize(900, 600);
    QApplication::processEvents();
    const QRect janela = tela->rect();
    EXPECT_TRUE(janela.contains(tela->PainelAco->geometry()));
    for (auto* b : tela->Movimento) EXPECT_TRUE(janela.contains(b->geometry()));
    for (auto* w : tela->Pano->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        EXPECT_TRUE(tela->Pano->rect().contains(w->geometry())) << w->objectName().toStdString();
        if (auto* rotulo = qobject_cast<QLabel*>(w)) {
            EXPECT_GE(rotulo->width(), rotulo->sizeHint().width());
        }
    }
    // Screenshots are saved only when the variable names a folder. Otherwise the test checks
    // geometry alone.
    const QByteArray pasta = qgetenv("VENDRIX_CAPTURAS");
    if (!pasta.isEmpty()) tela->grab().save(QString::fromLocal8Bit(pasta) + QStringLiteral("/bitolas.png"));
    tela->Inserindo();
    if (!pasta.isEmpty()) tela->grab().save(QString::fromLocal8Bit(pasta) + QStringLiteral("/bitolas_inserindo.png"));
}

TEST_F(Ferragem, PopUpMenuFollowsTheMode) {
    // The same right click at (10,10) is sent first while browsing, then while inserting. The
    // environment records one menu id per mode, in that order.
    QContextMenuEvent e(QContextMenuEvent::Mouse, {10, 10}, {10, 10}, Qt::NoModifier);
    QApplication::sendEvent(tela.get(), &e);
    tela->Inserindo();
    QApplication::sendEvent(tela.get(), &e);
    EXPECT_EQ(amb.Menus, (std::vector<std::string>{"ID_EditarE", "ID_ArquivoE"}));
}

} // namespace
} // namespace vendrix

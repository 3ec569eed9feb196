// Leaving a catalogue editor in the middle of an insert or alteration, in the main window: the
// window's close button, Arquivo > Sair, Retornar and Esc all ask "Descartar as alterações?" with
// Não as the default. Sim gives the edit up with nothing stored; Não, or the question closed without
// an answer, goes on with the edit as typed and the stored rows as they were.
#include "janela_com_editores.h"

#include "catalogue/tela_elementos.h"
#include "catalogue/tela_ferragem.h"
#include "dbengine/criteria.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "shell/configuracoes.h"
#include "shell/principal.h"
#include "support/fixture_programa.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace vendrix {
namespace {

enum class Editor { Vigas, Bitolas };
enum class Saida { BotaoFechar, Sair, Retornar, Esc };

const char* Nome(Saida s) {
    switch (s) {
    case Saida::BotaoFechar: return "close button";
    case Saida::Sair: return "Arquivo > Sair";
    case Saida::Retornar: return "Retornar";
    case Saida::Esc: return "Esc";
    }
    return "";
}

// Runs every combination, 2 editors × insert or alteration × 4 exits × 3 answers, which makes 48
// cases. Each case gets its own JanelaComEditores, so a row or flag left by one case cannot reach
// the next.
TEST(DescarteEdicao, EveryWayOutOfAnEditAsksAndOnlySimGivesItUp) {
    struct Caso {
        Editor editor;
        bool insercao;
    };
    const Caso edicoes[] = {{Editor::Vigas, true}, {Editor::Vigas, false}, {Editor::Bitolas, true},
                            {Editor::Bitolas, false}};
    for (const Caso& c : edicoes)
        for (Saida saida : {Saida::BotaoFechar, Saida::Sair, Saida::Retornar, Saida::Esc})
            for (std::int32_t resposta : {RespostaNao, RespostaCancelar, RespostaSim}) {
                const bool vigas = c.editor == Editor::Vigas;
                SCOPED_TRACE(std::string(vigas ? "beams " : "gauges ") + (c.insercao ? "insert " : "alter ") +
                             Nome(saida) + " answer " + std::to_string(resposta));
                JanelaComEditores j("descarte_edicao");
                // Before the edit, one stored value is read from each table. An alteration leaves
                // the row counts as they were, so only a changed M03 or Area would show that it
                // wrote something.
                const std::string m03 = "SELECT M03 FROM Elementos WHERE CodigoPeca = " +
                                        std::to_string(j.catalogo.Formas.at("V001"));
                const std::string area = "SELECT Area FROM Ferragem WHERE Bitola = 3.4";
                // This is the beam count before the edit, which Sim must bring back even after an
                // insert.
                const double vigas0 = j.Valor("SELECT COUNT(*) FROM Elementos WHERE TipoPeca = 1");
                const double m030 = j.Valor(m03);
                const double area0 = j.Valor(area);
                CaixaEntrada* caixa = nullptr;
                QString digitado;
                if (vigas) {
                    j.Comando("ID_FormaVigas");
                    j.Comando(c.insercao ? "ID_Inserir" : "ID_Alterar");
                    if (c.insercao) {
                        // Taking the shown model already writes the new beam row, as the insert
                        // tests of the form-work editor show. That is why the row count is
                        // measured again below, after the typing.
                        j.elementos->Botao_Click(2); // the model shown, taken
                        j.elementos->CaixaP[0]->DefineTexto(QStringLiteral("Viga nova"));
                    }
                    // caixa is the box whose typed text must survive a Não. For beams it is
                    // measure box 3, the M03 read above; for gauges it is box 1.
                    caixa = j.elementos->CaixaP[3];
                    digitado = QStringLiteral("500");
                } else {
                    j.Comando("ID_Bitolas");
                    j.Comando(c.insercao ? "ID_Inserir" : "ID_Alterar");
                    if (c.insercao) {
                        j.ferragem->TextoB[0]->DefineTexto(QStringLiteral("7"));
                        j.ferragem->TextoB[2]->DefineTexto(QStringLiteral("0,302"));
                    }
                    caixa = j.ferragem->TextoB[1];
                    digitado = QStringLiteral("0,8");
                }
                caixa->DefineTexto(digitado);
                // This is the count while the edit is open, taken after any row the insert has
                // already written. A Não or a Cancelar must leave exactly this count.
                const double linhasNaEdicao = vigas ? j.Valor("SELECT COUNT(*) FROM Elementos WHERE TipoPeca = 1")
                                                    : j.Valor("SELECT COUNT(*) FROM Ferragem");
                // The record of shown messages is cleared and exactly one answer is queued. The
                // check below that one question was shown then counts only the question asked by
                // the exit.
                j.p.dialogos.Mostradas.clear();
                j.p.dialogos.Respostas = {resposta};
                switch (saida) {
                // close() reports whether the main window accepted closing, which should be true
                // only when Sim gave the edit up.
                case Saida::BotaoFechar: EXPECT_EQ(j.principal->close(), resposta == RespostaSim); break;
                case Saida::Sair: j.Comando("ID_Sair"); break;
                case Saida::Retornar: j.Comando("ID_Retornar"); break;
                case Saida::Esc: QTest::keyClick(caixa->Edicao(), Qt::Key_Escape); break;
                }
                ASSERT_EQ(j.p.dialogos.Mostradas.size(), 1u);
                const Mensagem& m = j.p.dialogos.Mostradas[0];
                EXPECT_EQ(m.Titulo, vigas ? "Cadastro de Vigas" : "Cadastro de Bitolas de Aço");
                EXPECT_EQ(m.Texto, "Descartar as alterações?");
                EXPECT_EQ(m.Botoes, Botoes::SimNao);
                // The default button is the second one of the Sim/Não pair.
                EXPECT_EQ(m.BotaoPadrao, 2);

                // Both Não and Cancelar land here; only Sim goes on to the checks below.
                if (resposta != RespostaSim) {
                    // The edit goes on as typed; nothing reached the rows.
                    EXPECT_TRUE(j.principal->isVisible());
                    EXPECT_TRUE(EhVerdadeiro(c.insercao ? j.p.ctx.EmInsercao : j.p.ctx.EmAlteracao));
                    EXPECT_TRUE(EhVerdadeiro(vigas ? j.p.ctx.TelaElementos : j.p.ctx.TelaFerragem));
                    EXPECT_EQ(caixa->Texto(), digitado);
                    EXPECT_EQ(vigas ? j.Valor("SELECT COUNT(*) FROM Elementos WHERE TipoPeca = 1")
                                    : j.Valor("SELECT COUNT(*) FROM Ferragem"),
                              linhasNaEdicao);
                    EXPECT_EQ(j.Valor(m03), m030);
                    EXPECT_EQ(j.Valor(area), area0);
                    // The kept edit is ended so the window can be torn down, and continue skips
                    // the checks for Sim.
                    j.Comando("ID_Cancelar");
                    continue;
                }
                // Given up: the rows are those from before the edit.
                EXPECT_EQ(j.Valor("SELECT COUNT(*) FROM Elementos WHERE TipoPeca = 1"), vigas0);
                EXPECT_EQ(j.Valor("SELECT COUNT(*) FROM Ferragem"), 13);
                EXPECT_EQ(j.Valor(m03), m030);
                EXPECT_EQ(j.Valor(area), area0);
                switch (saida) {
                case Saida::BotaoFechar:
                // Closing the window and Arquivo > Sair both end the program, which leaves
                // BancoDados null.
                case Saida::Sair: EXPECT_EQ(j.p.ctx.BancoDados, nullptr) << "the program ended"; break;
                // Retornar only leaves the editor, so neither screen flag stays set while the main
                // window stays.
                case Saida::Retornar:
                    EXPECT_FALSE(EhVerdadeiro(j.p.ctx.TelaElementos));
                    EXPECT_FALSE(EhVerdadeiro(j.p.ctx.TelaFerragem));
                    break;
                // Esc stays in the editor and goes back to browsing.
                case Saida::Esc: {
                    // Back to browsing the stored values, the tools of browsing with it.
                    QToolButton* primeiro = vigas ? j.elementos->Movimento[0] : j.ferragem->Movimento[0];
                    EXPECT_FALSE(primeiro->isHidden());
                    // The box shows the stored value again, not the typed one.
                    EXPECT_NE(caixa->Texto(), digitado);
                    // Alterar is offered again and Gravar is not, as while browsing.
                    EXPECT_TRUE(j.principal->Ferramentas().FlagA(QStringLiteral("ID_Alterar")));
                    EXPECT_FALSE(j.principal->Ferramentas().FlagA(QStringLiteral("ID_Gravar")));
                    break;
                }
                }
            }
}

// An alteration of a gauge that changed nothing is left without a question.
TEST(DescarteEdicao, AnUnchangedGaugeAlterationIsLeftWithoutAQuestion) {
    JanelaComEditores j("descarte_edicao");
    j.Comando("ID_Bitolas");
    j.Comando("ID_Alterar");
    j.p.dialogos.Mostradas.clear();
    // Esc with nothing typed must show no question and go straight back to browsing.
    QTest::keyClick(j.ferragem->TextoB[1]->Edicao(), Qt::Key_Escape);
    EXPECT_TRUE(j.p.dialogos.Mostradas.empty());
    EXPECT_FALSE(j.ferragem->Movimento[0]->isHidden());
    // A second alteration with nothing changed: closing the main window succeeds at once, again
    // without a question.
    j.Comando("ID_Alterar");
    EXPECT_TRUE(j.principal->close());
    EXPECT_TRUE(j.p.dialogos.Mostradas.empty());
}

// Only an edit that changed something asks before it goes; one that changed nothing (also one
// typed and typed back, or one that only looked at a section) is left at once, in both editors.
TEST(DescarteEdicao, OnlyAnEditThatChangedSomethingAsks) {
    // Passo is what is done before Esc, and pergunta is whether a question is expected. Steps that
    // use j.elementos appear only in beam cases.
    enum class Passo { Nada, DigitadoEDesfeito, SecaoVista, Medida, SecaoDigitada, Figura, Cava, Nome };
    struct Caso {
        Editor editor;
        bool insercao;
        Passo passo;
        bool pergunta;
    };
    const Caso casos[] = {
        {Editor::Vigas, false, Passo::Nada, false},          {Editor::Vigas, false, Passo::DigitadoEDesfeito, false},
        {Editor::Vigas, false, Passo::SecaoVista, false},    {Editor::Vigas, false, Passo::Medida, true},
        {Editor::Vigas, false, Passo::SecaoDigitada, true},  {Editor::Vigas, false, Passo::Figura, true},
        {Editor::Vigas, false, Passo::Cava, true},           {Editor::Vigas, true, Passo::Nada, false},
        {Editor::Vigas, true, Passo::Nome, true},            {Editor::Bitolas, false, Passo::Nada, false},
        {Editor::Bitolas, false, Passo::DigitadoEDesfeito, false}, {Editor::Bitolas, false, Passo::Medida, true},
        {Editor::Bitolas, true, Passo::Nada, false},         {Editor::Bitolas, true, Passo::Medida, true},
    };
    for (const Caso& c : casos) {
        const bool vigas = c.editor == Editor::Vigas;
        SCOPED_TRACE(std::string(vigas ? "beams " : "gauges ") + (c.insercao ? "insert " : "alter ") + "step " +
                     std::to_string(static_cast<int>(c.passo)));
        JanelaComEditores j("descarte_edicao");
        j.Comando(vigas ? "ID_FormaVigas" : "ID_Bitolas");
        j.Comando(c.insercao ? "ID_Inserir" : "ID_Alterar");
        // As in the first test, the beam insert first takes the shown model, so the boxes used
        // below belong to the new form-work.
        if (vigas && c.insercao) j.elementos->Botao_Click(2); // the model shown, taken
        CaixaEntrada* caixa = vigas ? j.elementos->CaixaP[3] : j.ferragem->TextoB[1];
        switch (c.passo) {
        case Passo::Nada: break;
        // The text is typed and then put back, so it ends equal to how it began. No question is
        // expected: what counts is the value, not that typing happened.
        case Passo::DigitadoEDesfeito: {
            const QString antes = caixa->Texto();
            caixa->DefineTexto(QStringLiteral("123"));
            caixa->DefineTexto(antes);
            break;
        }
        // Only section S02 is chosen to be looked at, and looking alone is not a change.
        case Passo::SecaoVista: j.elementos->DefineTextoS(0, "S02"); break;
        case Passo::Medida: caixa->DefineTexto(QStringLiteral("5")); break;
        case Passo::SecaoDigitada:
            j.elementos->DefineTextoS(0, "S02");
            // The first section box is raised by one, a real change to a section.
            j.elementos->CaixaS[1]->DefineValor(j.elementos->CaixaS[1]->Valor() + 1);
            break;
        case Passo::Figura: j.elementos->Butao_Clique(1); break;
        case Passo::Cava: j.elementos->CaixaD[0]->DefineTexto(QStringLiteral("30")); break;
        case Passo::Nome: j.elementos->CaixaP[0]->DefineTexto(QStringLiteral("Viga nova")); break;
        }
        j.p.dialogos.Mostradas.clear();
        // Não is queued so that any question shown keeps the edit, which the checks below rely on.
        j.p.dialogos.Respostas = {RespostaNao};
        QTest::keyClick(caixa->Edicao(), Qt::Key_Escape);
        // With a wrong count the case stops here, before it reads Mostradas[0].
        ASSERT_EQ(j.p.dialogos.Mostradas.size(), c.pergunta ? 1u : 0u);
        if (c.pergunta) { EXPECT_EQ(j.p.dialogos.Mostradas[0].Texto, "Descartar as alterações?"); }
        // Não keeps the edit; with nothing changed it was given up without a word (the gauge editor
        // keeps the shared flags until it closes).
        if (vigas) { EXPECT_EQ(EhVerdadeiro(c.insercao ? j.p.ctx.EmInsercao : j.p.ctx.EmAlteracao), c.pergunta); }
        QToolButton* primeiro = vigas ? j.elementos->Movimento[0] : j.ferragem->Movimento[0];
        // The first browsing button is hidden while the edit goes on and shown once the editor is
        // back to browsing. Its state must therefore match whether a question was asked.
        EXPECT_EQ(primeiro->isHidden(), c.pergunta);
        // Only a kept edit needs ending before the window goes.
        if (c.pergunta) j.Comando("ID_Cancelar");
    }
}

// Dialogs that cannot show a question.
struct DialogosQueFalham : Dialogos {
    // Mostra throws instead of giving an answer, so every exit meets a question that cannot be
    // asked.
    std::int32_t Mostra(const Mensagem&) override { throw std::runtime_error("sem janela para perguntar"); }
};

// A question that cannot be asked never gives an edit up: every way out leaves it as it was.
TEST(DescarteEdicao, AQuestionThatFailsKeepsTheEdit) {
    // Here 2 editors × 4 exits are tried, in alterations only.
    for (Editor editor : {Editor::Vigas, Editor::Bitolas})
        for (Saida saida : {Saida::BotaoFechar, Saida::Sair, Saida::Retornar, Saida::Esc}) {
            const bool vigas = editor == Editor::Vigas;
            SCOPED_TRACE(std::string(vigas ? "beams " : "gauges ") + Nome(saida));
            JanelaComEditores j("descarte_edicao");
            j.Comando(vigas ? "ID_FormaVigas" : "ID_Bitolas");
            j.Comando("ID_Alterar");
            CaixaEntrada* caixa = vigas ? j.elementos->CaixaP[3] : j.ferragem->TextoB[1];
            // A real change is typed so that each exit has to ask.
            caixa->DefineTexto(QStringLiteral("5"));
            DialogosQueFalham falhos;
            // The working dialogs are saved and put back right after the exit. ID_Cancelar and the
            // window's teardown must not reach falhos, which lives only inside this loop body.
            Dialogos* dialogos = j.p.ctx.dialogos;
            j.p.ctx.dialogos = &falhos;
            switch (saida) {
            // The failed question must refuse the close, never count as a Sim.
            case Saida::BotaoFechar: EXPECT_FALSE(j.principal->close()); break;
            case Saida::Sair: j.Comando("ID_Sair"); break;
            case Saida::Retornar: j.Comando("ID_Retornar"); break;
            case Saida::Esc: QTest::keyClick(caixa->Edicao(), Qt::Key_Escape); break;
            }
            j.p.ctx.dialogos = dialogos;
            EXPECT_TRUE(j.principal->isVisible());
            // A non-null BancoDados shows that neither Sair nor the close button ended the
            // program.
            EXPECT_NE(j.p.ctx.BancoDados, nullptr);
            EXPECT_TRUE(EhVerdadeiro(j.p.ctx.EmAlteracao));
            EXPECT_TRUE(EhVerdadeiro(vigas ? j.p.ctx.TelaElementos : j.p.ctx.TelaFerragem));
            // The typed "5" is still in the box, so the edit was kept as typed.
            EXPECT_EQ(caixa->Texto(), QStringLiteral("5"));
            j.Comando("ID_Cancelar");
        }
}

} // namespace
} // namespace vendrix

// The calculation screen in the main window: registered for the record commands, opened by
// "ID_Dimensionamento" while no result panel exists (loaded again after a close), hidden again by
// "ID_Retornar".
#include "input/ligacao_principal.h"
#include "shell/configuracoes.h"
#include "shell/principal.h"
#include "support/falha_gravacao.h"
#include "tela_teste.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vendrix;
using namespace vendrix::teste;

TEST(LigacaoPrincipal, ComandosChegamATelaDeCalculo) {
    TelaTeste t;
    QTemporaryDir pasta;
    shell::Configuracoes cfg(pasta.filePath(QStringLiteral("vendrix.ini")));
    shell::EstadoShell estado;
    shell::Principal principal(t.p.ctx, estado, cfg);
    TelaCargas* tela = LigaTelaCargas(principal);
    t.atual = tela;
    ASSERT_EQ(principal.Tela(shell::TipoTela::Cargas), tela);
    auto* janela = qobject_cast<QMdiSubWindow*>(tela->parentWidget());
    ASSERT_NE(janela, nullptr);
    principal.show();
    EXPECT_TRUE(janela->isHidden());

    ASSERT_TRUE(principal.Comandos().Existe(QStringLiteral("ID_Dimensionamento")));
    principal.Menu_ExecutaComando(QStringLiteral("ID_Dimensionamento"));
    EXPECT_FALSE(janela->isHidden());
    EXPECT_EQ(estado.TelaCalculo, Verdadeiro);
    EXPECT_EQ(principal.TextoContador(), "Registro 0/0");

    principal.Menu_ExecutaComando(QStringLiteral("ID_Inserir"));
    EXPECT_EQ(principal.TextoContador(), "Registro 1/1");
    EXPECT_TRUE(EhVerdadeiro(t.p.ctx.EmInsercao));
    t.PreencheComoFixture("Cliente", "Obra");
    principal.Menu_ExecutaComando(QStringLiteral("ID_Gravar"));
    EXPECT_EQ(t.Linhas(), 1);
    EXPECT_EQ(principal.TextoContador(), "Registro 1/1");
    EXPECT_EQ(tela->NumeroRegistros(), 1);

    principal.Menu_ExecutaComando(QStringLiteral("ID_Retornar"));
    EXPECT_EQ(estado.TelaCalculo, Falso);
    EXPECT_TRUE(janela->isHidden());
    principal.Menu_ExecutaComando(QStringLiteral("ID_Dim_Portico"));
    EXPECT_EQ(estado.TelaCalculo, Verdadeiro);
    EXPECT_FALSE(janela->isHidden());
    EXPECT_EQ(principal.TextoContador(), "Registro 1/1");
    principal.Area()->closeAllSubWindows();
}

namespace {

// The main window with the calculation screen open on one stored calculation.
struct PrincipalComCalculo {
    PrincipalComCalculo() : cfg(pasta.filePath(QStringLiteral("vendrix.ini"))), principal(t.p.ctx, estado, cfg) {
        InsereCalculoFixture(*t.p.ctx.BancoDados, CalculoFixture(0, false, t.Pilar, t.Viga, "Obra"));
        t.p.ReabreTabelas();
        tela = LigaTelaCargas(principal);
        t.atual = tela;
        principal.show();
        principal.Menu_ExecutaComando(QStringLiteral("ID_Dimensionamento"));
    }
    ~PrincipalComCalculo() { principal.Area()->closeAllSubWindows(); }
    TelaTeste t;
    QTemporaryDir pasta;
    shell::Configuracoes cfg;
    shell::EstadoShell estado;
    shell::Principal principal;
    TelaCargas* tela = nullptr;
};

} // namespace

// Closing the program during an insertion or alteration that changed a box asks before dropping it:
// Sim drops it as before, Não (or no answer) returns to the edit with the typed value.
TEST(LigacaoPrincipal, FecharDuranteEdicaoPerguntaAntesDeDescartar) {
    struct Caso {
        bool insercao;
        std::int32_t resposta;
    };
    // RespostaCancelar: the question closed with Esc or its close button.
    const Caso casos[] = {{true, RespostaSim},  {true, RespostaNao},  {true, RespostaCancelar},
                          {false, RespostaSim}, {false, RespostaNao}, {false, RespostaCancelar}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.insercao) + " " + std::to_string(c.resposta));
        PrincipalComCalculo m;
        auto& t = m.t;
        m.principal.Menu_ExecutaComando(QString::fromLatin1(c.insercao ? "ID_Inserir" : "ID_Alterar"));
        t.Valor(8, 7.5);
        t.p.dialogos.Mostradas.clear();
        t.p.dialogos.Respostas = {c.resposta};
        EXPECT_EQ(m.principal.close(), c.resposta == RespostaSim);
        ASSERT_EQ(t.Titulos().size(), 1u);
        EXPECT_EQ(t.p.dialogos.Mostradas[0].Texto, "Descartar as alterações?");
        EXPECT_EQ(t.p.dialogos.Mostradas[0].BotaoPadrao, 2);
        if (c.resposta == RespostaSim) {
            EXPECT_EQ(t.p.ctx.BancoDados, nullptr) << "the program ended";
        } else {
            EXPECT_EQ(t.Linhas(), 1);
            EXPECT_TRUE(m.principal.isVisible());
            EXPECT_FALSE(m.tela->CalculoEmVisualizacao);
            EXPECT_EQ(t.Caixa(8).Valor(), 7.5);
            m.principal.Menu_ExecutaComando(QStringLiteral("ID_Cancelar"));
        }
    }
}

// An edit that changed nothing is dropped on close without a question.
TEST(LigacaoPrincipal, FecharSemMudancaNaoPergunta) {
    PrincipalComCalculo m;
    m.principal.Menu_ExecutaComando(QStringLiteral("ID_Alterar"));
    m.t.p.dialogos.Mostradas.clear();
    EXPECT_TRUE(m.principal.close());
    EXPECT_TRUE(m.t.p.dialogos.Mostradas.empty());
}

// A calculation saved while the disk refuses it (full, or a write that fails) tells the user so in
// plain words, with no box for the developer, and stores nothing.
TEST(LigacaoPrincipal, GravacaoRecusadaPeloDiscoDizOMotivoENadaGrava) {
    struct Caso {
        int falha;
        const char* causa;
    };
    for (const Caso& c : {Caso{SQLITE_FULL, "O disco está cheio."},
                          Caso{SQLITE_IOERR_WRITE, "Erro de leitura ou gravação no disco"}}) {
        SCOPED_TRACE(c.causa);
        PrincipalComCalculo m;
        auto& t = m.t;
        m.principal.Menu_ExecutaComando(QStringLiteral("ID_Inserir"));
        t.PreencheComoFixture("Cliente", "Outra obra");
        t.p.dialogos.Mostradas.clear();
        {
            FalhaNaGravacao disco(t.p.ctx.BancoDados->Handle(), c.falha);
            m.principal.Menu_ExecutaComando(QStringLiteral("ID_Gravar"));
        }
        ASSERT_EQ(t.p.dialogos.Mostradas.size(), 1u);
        const Mensagem& msg = t.p.dialogos.Mostradas[0];
        EXPECT_EQ(msg.Titulo, "Erro de Disco");
        EXPECT_EQ(msg.Texto.rfind(c.causa, 0), 0u) << msg.Texto;
        EXPECT_NE(msg.Texto.find("\rNada foi gravado."), std::string::npos) << msg.Texto;
        EXPECT_EQ(t.Linhas(), 1);
        m.principal.Menu_ExecutaComando(QStringLiteral("ID_Cancelar"));
    }
}

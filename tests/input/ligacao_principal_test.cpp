// The calculation screen in the main window: registered for the record commands, opened by
// "ID_Dimensionamento" while no result panel exists (loaded again after a close), hidden again by
// "ID_Retornar".
#include "input/ligacao_principal.h"
#include "shell/configuracoes.h"
#include "shell/principal.h"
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

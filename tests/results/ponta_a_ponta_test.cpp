// From the calculation screen to the diagrams, on a temporary database: a calculation stored through
// the screen is calculated once when its diagrams are asked for; one whose tie rod fails brings the
// user back to the screen's tie-rod page with the message.
#include "aplicacao_apoio.h"
#include "tela_teste.h"

#include "results/capa.h"
#include "results/ligacao_painel.h"

#include "cadengine/engine.h"
#include "cadengine/view/view_backend.h"
#include "data/arquivos_resultado.h"
#include "input/ligacao_principal.h"
#include "shell/configuracoes.h"
#include "shell/estado_shell.h"
#include "shell/principal.h"

#include <QMdiArea>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

TEST(PontaAPonta, DoCadastroAosDiagramas) {
    GaranteAplicacao();
    TelaTeste t;
    cadengine::EngineScope motor;
    cadengine::CadViewBackend vista(motor.engine());
    QTemporaryDir pasta;
    shell::Configuracoes cfg(pasta.filePath(QStringLiteral("vendrix.ini")));
    shell::EstadoShell estado;
    shell::Principal principal(t.p.ctx, estado, cfg);
    TelaCargas* cargas = LigaTelaCargas(principal);
    Capa* capa = LigaPainel(principal, cargas);
    int diagramas = 0;
    capa->Rotinas.MostraDiagrama = [&] { ++diagramas; };
    t.atual = cargas;
    principal.show();
    auto& ctx = t.p.ctx;
    const std::string armadura = ctx.PastaDados() + "gal_armadura.dad";

    principal.Menu_ExecutaComando(QStringLiteral("ID_Dimensionamento"));
    principal.Menu_ExecutaComando(QStringLiteral("ID_Inserir"));
    t.PreencheComoFixture("Cliente", "Galpão");
    principal.Menu_ExecutaComando(QStringLiteral("ID_Gravar"));
    ASSERT_EQ(t.Linhas(), 1);
    EXPECT_EQ(ctx.CalculoEfetuado, Falso);
    EXPECT_FALSE(std::filesystem::exists(armadura));

    capa->Botoes_Click(2);
    EXPECT_EQ(ctx.CalculoEfetuado, Verdadeiro);
    EXPECT_TRUE(ExistemArquivosResultado(ctx.PastaDados()));
    EXPECT_TRUE(std::filesystem::exists(armadura));
    EXPECT_TRUE(capa->Botao(2));
    EXPECT_EQ(capa->Acoplada(), capa->JanelaDesenho());
    EXPECT_EQ(diagramas, 1);
    EXPECT_TRUE(t.p.dialogos.Mostradas.empty());

    // The second press runs nothing.
    const auto escrito = std::filesystem::last_write_time(armadura);
    capa->Botoes_Click(0);
    capa->Botoes_Click(2);
    EXPECT_EQ(std::filesystem::last_write_time(armadura), escrito);
    EXPECT_EQ(diagramas, 2);
    EXPECT_TRUE(t.p.dialogos.Mostradas.empty());

    // A second calculation with a tie rod far too thin.
    capa->Botoes_Click(0);
    principal.Menu_ExecutaComando(QStringLiteral("ID_Inserir"));
    t.PreencheComoFixture("Cliente 2", "Galpão fino");
    t.Valor(13, 1);
    t.Valor(14, 5);
    principal.Menu_ExecutaComando(QStringLiteral("ID_Gravar"));
    ASSERT_EQ(t.Linhas(), 2);
    ASSERT_EQ(ctx.CalculoAtual.TiranteBitola, 5);
    cargas->Pasta->setCurrentIndex(0);
    capa->Botoes_Click(2);
    ASSERT_EQ(t.p.dialogos.Mostradas.size(), 1u);
    // Its coefficient stays above 1.5 and below the stipulated one.
    EXPECT_EQ(t.p.dialogos.Mostradas[0].Titulo, "Altere dados do tirante");
    EXPECT_EQ(t.p.dialogos.Mostradas[0].Icone, Icone::Exclamacao);
    EXPECT_EQ(t.p.dialogos.Mostradas[0].Texto.rfind("O coeficiente de segurança no tirante deve ser maior ou igual a ", 0), 0u);
    EXPECT_TRUE(capa->Botao(0));
    EXPECT_FALSE(capa->Botao(2));
    EXPECT_EQ(capa->Acoplada(), cargas);
    EXPECT_EQ(cargas->Pasta->currentIndex(), 1);
    EXPECT_EQ(ctx.CalculoEfetuado, Falso);
    EXPECT_EQ(diagramas, 2);
    principal.Area()->closeAllSubWindows();
}

} // namespace

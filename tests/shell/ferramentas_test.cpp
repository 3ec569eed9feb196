// The tool collection of the main window: captions and descriptions, bands and menus, the tool modes,
// the toolbar switch and the greying of tools without a command.
#include "apoio_testes.h"

#include "shell/ferramentas.h"
#include "shell/modos_ferramentas.h"
#include "shell/principal.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <gtest/gtest.h>

namespace vendrix::shell {
namespace {

QStringList ItensDaBarra(QToolBar* barra) {
    QStringList ids;
    for (QAction* a : barra->actions()) ids << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return ids;
}

QStringList ItensDoMenu(QMenu* menu) {
    QStringList ids;
    for (QAction* a : menu->actions()) ids << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return ids;
}

TEST(Ferramentas, LegendasTiposEDescricoes) {
    teste::GaranteAplicacao();
    RegistroFerramentas r;
    struct Caso {
        const char* id;
        const char* legenda;
        TipoFerramenta tipo;
        const char* descricao;
    };
    const Caso casos[] = {
        {"ID_Dimensionamento", "Di&mensionamento do Pórtico", TipoFerramenta::Botao,
         "Cadastro de dimensionamento de pórticos"},
        {"ID_Gravar", "&Gravar", TipoFerramenta::Botao, "Para salvar alterações do registro corrente"},
        {"ID_Retornar", "&Retornar", TipoFerramenta::Botao, "Para retornar o menu anterior"},
        {"ID_Checar", "Verificar &atualização ...", TipoFerramenta::Botao, "Para checar se tem uma versão atualizada"},
        {"ID_Oquee", "O que é isto?", TipoFerramenta::Botao, ""},
        {"ID_EsfDeformacao", "&Deformação", TipoFerramenta::DoisEstados,
         "Mostra as deformações na estrutura devido as cargas aplicadas"},
        {"ID_CadastroDezavaza", "&Cadastro dos Pórtico", TipoFerramenta::DoisEstados, ""},
        {"ID_Salvarcomo", "&Salvar como ...", TipoFerramenta::Botao, "Salvar o dimensionamento"},
        {"ID_Rotacao", "R&otação", TipoFerramenta::DoisEstados, ""},
        {"ID_Dim_Portico", "&Dimensionamento do Pórtico", TipoFerramenta::Menu, ""},
        {"ID_FormatodoPórtico", "&Formato do Pórtico", TipoFerramenta::Menu, ""},
    };
    for (const auto& c : casos) {
        const QString id = QString::fromUtf8(c.id);
        ASSERT_NE(r.Ferramenta(id), nullptr) << c.id;
        EXPECT_EQ(r.Ferramenta(id)->text(), QString::fromUtf8(c.legenda)) << c.id;
        EXPECT_EQ(r.Definicao(id)->Tipo, c.tipo) << c.id;
        EXPECT_EQ(DescricaoFerramenta(id), QString::fromUtf8(c.descricao)) << c.id;
    }
    // 21 screen and program tools, 22 result and drawing tools, 7 menus without a command.
    EXPECT_EQ(TabelaFerramentas().size(), 50u);
    EXPECT_TRUE(r.Ferramenta(QStringLiteral("ID_EsfNormal"))->isCheckable());
    EXPECT_FALSE(r.Ferramenta(QStringLiteral("ID_Imprimir"))->isCheckable());
}

TEST(Ferramentas, BuscaIgnoraMaiusculasMasADescricaoNao) {
    teste::GaranteAplicacao();
    RegistroFerramentas r;
    EXPECT_EQ(r.Ferramenta(QStringLiteral("id_SALVARCOMO")), r.Ferramenta(QStringLiteral("ID_Salvarcomo")));
    EXPECT_EQ(r.Ferramenta(QStringLiteral("id_formatodopÓrtico")), r.Ferramenta(QStringLiteral("ID_FormatodoPórtico")));
    EXPECT_EQ(r.Ferramenta(QStringLiteral("ID_Inexistente")), nullptr);
    EXPECT_TRUE(DescricaoFerramenta(QStringLiteral("ID_GRAVAR")).isEmpty());
}

TEST(Ferramentas, GruposDeOpcaoSoltamOAnterior) {
    teste::GaranteAplicacao();
    RegistroFerramentas r;
    r.Ferramenta(QStringLiteral("ID_EsfNormal"))->trigger();
    r.Ferramenta(QStringLiteral("ID_EsfFletor"))->trigger();
    EXPECT_EQ(r.Estado(QStringLiteral("ID_EsfNormal")), 0);
    EXPECT_EQ(r.Estado(QStringLiteral("ID_EsfFletor")), 1);
    // The only pressed tool of a group can be released.
    r.Ferramenta(QStringLiteral("ID_EsfFletor"))->trigger();
    EXPECT_EQ(r.Estado(QStringLiteral("ID_EsfFletor")), 0);
    // The wind switch belongs to no group.
    r.Ferramenta(QStringLiteral("ID_EsfVento"))->trigger();
    r.Ferramenta(QStringLiteral("ID_EsfCortante"))->trigger();
    EXPECT_EQ(r.Estado(QStringLiteral("ID_EsfVento")), 1);
}

class JanelaPrincipal : public ::testing::Test {
protected:
    teste::PastaPrograma p;
    Principal janela{p.Ctx, p.Estado, *p.Cfg};
};

TEST_F(JanelaPrincipal, BarrasEMenusNaOrdemDasFaixas) {
    EXPECT_EQ(ItensDaBarra(janela.Barra(0)),
              QStringList({"ID_Dimensionamento", "-", "ID_FormasPilares", "ID_FormaVigas", "ID_Bitolas", "-", "ID_Sair"}));
    EXPECT_EQ(ItensDaBarra(janela.Barra(1)), QStringList({"ID_Retornar", "-", "ID_Inserir", "ID_Alterar", "ID_Excluir",
                                                          "-", "ID_Rotacao", "ID_PilarInteiro"}));
    EXPECT_EQ(ItensDaBarra(janela.Barra(2)), QStringList({"ID_Gravar", "-", "ID_Cancelar"}));
    EXPECT_EQ(ItensDaBarra(janela.Barra(3)),
              QStringList({"ID_Retornar", "-", "ID_ArmaduraPilar", "ID_ArmaduraViga", "-", "ID_EsforcoPilar",
                           "ID_EsforcoViga", "-", "ID_CalculoPilar", "ID_CalculoViga", "-", "ID_TabelaArmadura",
                           "ID_MemoriaCalculo"}));
    EXPECT_EQ(ItensDaBarra(janela.Barra(4)),
              QStringList({"ID_Retornar", "-", "ID_EsfNormal", "ID_EsfCortante", "ID_EsfFletor", "ID_EsfDeformacao",
                           "ID_Carregamento", "-", "ID_EsfVento"}));
    QStringList barraMenus;
    for (QAction* a : janela.menuBar()->actions()) barraMenus << a->menu()->objectName();
    EXPECT_EQ(barraMenus, QStringList({"ID_Arquivo", "ID_Cadastro", "ID_Dim_Portico", "ID_Ajuda"}));
    auto& f = janela.Ferramentas();
    EXPECT_EQ(ItensDoMenu(f.Menu(QStringLiteral("ID_Arquivo"))),
              QStringList({"ID_Gravar", "ID_Cancelar", "-", "ID_Opcoes", "-", "ID_Salvarcomo", "ID_Imprimir", "-",
                           "ID_Retornar", "-", "ID_Sair"}));
    EXPECT_EQ(ItensDoMenu(f.Menu(QStringLiteral("ID_Ajuda"))),
              QStringList({"ID_TopicosAjuda", "ID_Conteudo", "ID_Dicadodia", "ID_Oquee", "-", "ID_Checar", "ID_Enviar",
                           "-", "ID_Sobre"}));
    EXPECT_EQ(ItensDoMenu(f.Menu(QStringLiteral("ID_EditarE"))), QStringList({"ID_Inserir", "ID_Alterar", "ID_Excluir"}));
    EXPECT_EQ(ItensDoMenu(f.Menu(QStringLiteral("ID_ArquivoE"))), QStringList({"ID_Gravar", "ID_Cancelar"}));
}

TEST_F(JanelaPrincipal, VerBarraMostraSoAFaixaPedida) {
    janela.show();
    for (int n : {0, 1, 2, 3, 4, 5, -1}) {
        janela.VerBarra(n);
        for (int b = 0; b < 5; ++b) EXPECT_EQ(janela.Barra(b)->isVisible(), b == n) << "VerBarra(" << n << ") barra " << b;
    }
    EXPECT_TRUE(janela.menuBar()->isVisible());
}

TEST_F(JanelaPrincipal, TabelaDeModos) {
    // Each row: tool, flag, and its value in the modes Inicial, Formas Pilares, Formas Vigas, Bitolas,
    // Dimensionamento, Inserir, Alterar, Gravar, Cancelar ('-' untouched).
    struct Linha {
        const char* id;
        char flag;
        const char* valores;
    };
    const Linha tabela[] = {
        {"ID_Rotacao", 'B', "00100----"},         {"ID_PilarInteiro", 'B', "01000----"},
        {"ID_Dimensionamento", 'A', "10000----"}, {"ID_Dim_Portico", 'A', "10001----"},
        {"ID_FormasPilares", 'A', "10000----"},   {"ID_FormaVigas", 'A', "10000----"},
        {"ID_Bitolas", 'A', "10000----"},         {"ID_Inserir", 'A', "011110011"},
        {"ID_Alterar", 'A', "011110011"},         {"ID_Excluir", 'A', "011110011"},
        {"ID_Gravar", 'A', "0----1100"},          {"ID_Cancelar", 'A', "0----1100"},
        {"ID_Retornar", 'A', "011110011"},        {"ID_Imprimir", 'A', "011000011"},
        {"ID_Salvarcomo", 'A', "011000011"},
    };
    const char* modos[] = {"Inicial", "Formas Pilares", "Formas Vigas", "Bitolas", "Dimensionamento",
                           "Inserir", "Alterar", "Gravar", "Cancelar"};
    auto& f = janela.Ferramentas();
    for (int m = 0; m < 9; ++m) {
        for (bool inicial : {false, true}) {
            for (const auto& l : tabela) {
                if (l.flag == 'A') f.DefineFlagA(QString::fromLatin1(l.id), inicial);
                else f.DefineFlagB(QString::fromLatin1(l.id), inicial);
            }
            janela.HabilitarFerramentas(QString::fromUtf8(modos[m]));
            for (const auto& l : tabela) {
                const char v = l.valores[m];
                const bool esperado = v == '-' ? inicial : v == '1';
                const QString id = QString::fromLatin1(l.id);
                const bool atual = l.flag == 'A' ? f.FlagA(id) : f.FlagB(id);
                EXPECT_EQ(atual, esperado) << modos[m] << " " << l.id;
            }
        }
    }
    // Any other text, such as a mode in other letter case, changes nothing.
    janela.HabilitarFerramentas(QStringLiteral("Inicial"));
    for (const char* outro : {"inicial", "Formas pilares", "Visualizar", ""}) {
        janela.HabilitarFerramentas(QString::fromUtf8(outro));
        EXPECT_TRUE(f.FlagA(QStringLiteral("ID_Dimensionamento"))) << outro;
        EXPECT_FALSE(f.FlagA(QStringLiteral("ID_Inserir"))) << outro;
    }
}

TEST_F(JanelaPrincipal, FlagAHabilitaFlagBMostraESemComandoFicaCinza) {
    auto& f = janela.Ferramentas();
    QAction* sair = f.Ferramenta(QStringLiteral("ID_Sair"));
    f.DefineFlagA(QStringLiteral("ID_Sair"), true);
    EXPECT_TRUE(sair->isEnabled());
    f.DefineFlagA(QStringLiteral("ID_Sair"), false);
    EXPECT_FALSE(sair->isEnabled());
    f.DefineFlagB(QStringLiteral("ID_Rotacao"), false);
    EXPECT_FALSE(f.Ferramenta(QStringLiteral("ID_Rotacao"))->isVisible());

    // No calculation screen is registered: its command stays greyed although the mode turns it on.
    janela.HabilitarFerramentas(QStringLiteral("Inicial"));
    EXPECT_TRUE(f.FlagA(QStringLiteral("ID_Dimensionamento")));
    EXPECT_FALSE(f.Ferramenta(QStringLiteral("ID_Dimensionamento"))->isEnabled());
    for (const char* greyed : {"ID_FormasPilares", "ID_FormaVigas", "ID_Bitolas", "ID_Inserir", "ID_Retornar",
                               "ID_EsfNormal", "ID_ArmaduraPilar", "ID_Salvarcomo", "ID_Enviar"})
        EXPECT_FALSE(f.Ferramenta(QString::fromLatin1(greyed))->isEnabled()) << greyed;
    for (const char* ativo : {"ID_Sair", "ID_Opcoes", "ID_Sobre", "ID_Dicadodia", "ID_Checar", "ID_TopicosAjuda"}) {
        f.DefineFlagA(QString::fromLatin1(ativo), true);
        EXPECT_TRUE(f.Ferramenta(QString::fromLatin1(ativo))->isEnabled()) << ativo;
    }

    // A command registered later takes the tool out of the grey, as the mode says.
    janela.Comandos().Registra(QStringLiteral("ID_Dimensionamento"), [] {});
    EXPECT_TRUE(f.Ferramenta(QStringLiteral("ID_Dimensionamento"))->isEnabled());
    janela.HabilitarFerramentas(QStringLiteral("Bitolas"));
    EXPECT_FALSE(f.Ferramenta(QStringLiteral("ID_Dimensionamento"))->isEnabled());
}

TEST(Ferramentas, MensagemAoEnviarSoComEnderecoDoFabricante) {
    teste::PastaPrograma p;
    p.Cfg->Grava(Grupo::Usuario, Chave::EmailFabricante, QStringLiteral("contato@exemplo.com.br"));
    Principal janela(p.Ctx, p.Estado, *p.Cfg);
    EXPECT_TRUE(janela.Comandos().Existe(QStringLiteral("ID_Enviar")));
    QUrl aberto;
    janela.DefineAbridor([&](const QUrl& u) {
        aberto = u;
        return true;
    });
    janela.Menu_ExecutaComando(QStringLiteral("ID_Enviar"));
    EXPECT_EQ(aberto.toString(), QStringLiteral("mailto:contato@exemplo.com.br?Subject=Vendrix"));
}

} // namespace
} // namespace vendrix::shell

// The click and pointer-over handlers: sounds, exact identifiers, descriptions in the status bar, and
// two-state tools whose state set by code runs the same command as a click.
#include "apoio_testes.h"

#include "base/erro.h"
#include "shell/principal.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

#include <gtest/gtest.h>

namespace vendrix::shell {
namespace {

class Despacho : public ::testing::Test {
protected:
    teste::PastaPrograma p;
    Principal janela{p.Ctx, p.Estado, *p.Cfg};
    std::vector<std::pair<QString, int>> executados;

    void Registra(const QString& id) {
        janela.Comandos().Registra(id, [this, id] { executados.push_back({id, janela.Ferramentas().Estado(id)}); });
    }
};

TEST_F(Despacho, IdentificadorExatoSomDeCliqueEMenusSemComando) {
    Registra(QStringLiteral("ID_Gravar"));
    janela.Menu_ExecutaComando(QStringLiteral("ID_Gravar"));
    ASSERT_EQ(executados.size(), 1u);
    EXPECT_EQ(p.Sons.Tocados, std::vector<int>{8});

    // The same word in other letter case runs nothing; the click sound still plays.
    janela.Menu_ExecutaComando(QStringLiteral("ID_GRAVAR"));
    janela.Menu_ExecutaComando(QStringLiteral("id_gravar"));
    EXPECT_EQ(executados.size(), 1u);
    EXPECT_EQ(p.Sons.Tocados, (std::vector<int>{8, 8, 8}));

    // A menu without a command only plays the click sound, also when opened from the menu bar.
    p.Sons.Tocados.clear();
    emit janela.Ferramentas().Menu(QStringLiteral("ID_Arquivo"))->aboutToShow();
    EXPECT_EQ(p.Sons.Tocados, std::vector<int>{8});
}

TEST_F(Despacho, FerramentasDeSecaoSemSomEArmaduraPilarSilenciosaComSinalizador) {
    for (const char* id : {"ID_CadastroDezavaza", "ID_Desenho", "ID_Esforco", "ID_Armadura"})
        janela.Menu_ExecutaComando(QString::fromLatin1(id));
    EXPECT_TRUE(p.Sons.Tocados.empty());
    Registra(QStringLiteral("ID_ArmaduraPilar"));
    p.Estado.Sinalizador = Verdadeiro;
    janela.Menu_ExecutaComando(QStringLiteral("ID_ArmaduraPilar"));
    EXPECT_TRUE(p.Sons.Tocados.empty());
    EXPECT_EQ(executados.size(), 1u);
    p.Estado.Sinalizador = Falso;
    janela.Menu_ExecutaComando(QStringLiteral("ID_ArmaduraPilar"));
    EXPECT_EQ(p.Sons.Tocados, std::vector<int>{8});
}

TEST_F(Despacho, CliqueDoUsuarioChegaAoComando) {
    Registra(QStringLiteral("ID_Opcoes"));
    janela.Ferramentas().Ferramenta(QStringLiteral("ID_Opcoes"))->trigger();
    ASSERT_EQ(executados.size(), 1u);
    EXPECT_EQ(executados[0].first, QStringLiteral("ID_Opcoes"));
}

TEST_F(Despacho, EstadoMudadoPorCodigoRodaOMesmoComandoDoClique) {
    Registra(QStringLiteral("ID_ArmaduraPilar"));
    janela.Ferramentas().DefineFlagA(QStringLiteral("ID_ArmaduraPilar"), true);
    // A user click.
    janela.Ferramentas().Ferramenta(QStringLiteral("ID_ArmaduraPilar"))->trigger();
    // The result panel releasing and pressing the tool itself, under any letter case.
    p.Estado.Sinalizador = Verdadeiro;
    janela.DefineEstadoFerramenta(QStringLiteral("ID_ArmaduraPilar"), false);
    janela.DefineEstadoFerramenta(QStringLiteral("id_armadurapilar"), true);
    p.Estado.Sinalizador = Falso;
    ASSERT_EQ(executados.size(), 3u);
    EXPECT_EQ(executados[0], std::make_pair(QStringLiteral("ID_ArmaduraPilar"), 1));
    EXPECT_EQ(executados[1], std::make_pair(QStringLiteral("ID_ArmaduraPilar"), 0));
    EXPECT_EQ(executados[2], std::make_pair(QStringLiteral("ID_ArmaduraPilar"), 1));
    // Only the user's click sounded.
    EXPECT_EQ(p.Sons.Tocados, std::vector<int>{8});

    // Pressing another tool of the group from code releases the first without reporting it.
    Registra(QStringLiteral("ID_CalculoViga"));
    janela.DefineEstadoFerramenta(QStringLiteral("ID_CalculoViga"), true);
    EXPECT_EQ(janela.Ferramentas().Estado(QStringLiteral("ID_ArmaduraPilar")), 0);
    ASSERT_EQ(executados.size(), 4u);
    EXPECT_EQ(executados[3], std::make_pair(QStringLiteral("ID_CalculoViga"), 1));
}

TEST_F(Despacho, PonteiroSobreFerramentaMostraDescricao) {
    janela.MostraStatus({});
    const QString padrao = janela.TextoPainel(1);
    EXPECT_EQ(padrao, QStringLiteral("Barra de Informações - Pressione <F1> para ajuda"));
    emit janela.Ferramentas().Ferramenta(QStringLiteral("ID_Sair"))->hovered();
    EXPECT_EQ(janela.TextoPainel(1), QStringLiteral("Para finalizar o programa"));
    EXPECT_EQ(p.Sons.Tocados, std::vector<int>{6});
    // No description: the text stays.
    janela.Menu_MostraDica(QStringLiteral("ID_Rotacao"));
    janela.Menu_MostraDica(QStringLiteral("ID_Oquee"));
    EXPECT_EQ(janela.TextoPainel(1), QStringLiteral("Para finalizar o programa"));
    EXPECT_EQ(p.Sons.Tocados, (std::vector<int>{6, 6, 6}));
    // Closing a menu brings the default text back; with the drawing window open it is the gauge hint.
    p.Ctx.Desenho.ModoMudaBitola = Verdadeiro;
    emit janela.Ferramentas().Menu(QStringLiteral("ID_Arquivo"))->aboutToHide();
    EXPECT_EQ(janela.TextoPainel(1), QStringLiteral("Se deseja mudar bitola, basta clicar nela"));
    janela.MostraStatus(QStringLiteral("Texto qualquer"));
    EXPECT_EQ(janela.TextoPainel(1), QStringLiteral("Texto qualquer"));
}

TEST_F(Despacho, FalhaDentroDoComandoNaoEscapa) {
    janela.Comandos().Registra(QStringLiteral("ID_Sobre"), [] { throw std::runtime_error("falhou"); });
    EXPECT_NO_THROW(janela.Menu_ExecutaComando(QStringLiteral("ID_Sobre")));
}

// A command that fails is told as the program's error: its box and its entry in the log, named by
// the command; what another program did is said in its own words.
TEST_F(Despacho, FalhaDentroDoComandoEDitaEAnotada) {
    janela.Comandos().Registra(QStringLiteral("ID_Sobre"), [] { throw std::runtime_error("falhou"); });
    janela.Menu_ExecutaComando(QStringLiteral("ID_Sobre"));
    ASSERT_EQ(p.Dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(p.Dialogos.Mostradas[0].Titulo, "Tratamento de Erros");
    EXPECT_NE(p.Dialogos.Mostradas[0].Texto.find("ID_Sobre"), std::string::npos) << p.Dialogos.Mostradas[0].Texto;
    QFile registro(p.Arquivo(QStringLiteral("Dados/Erros.txt")));
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    const QByteArray linhas = registro.readAll();
    EXPECT_TRUE(linhas.contains("Rotina: ID_Sobre") && linhas.contains("falhou")) << linhas.toStdString();

    janela.Comandos().Registra(QStringLiteral("ID_Sobre"), [] { throw ErroExecucao(NumeroErro::ArquivoEmUso, "em uso"); });
    janela.Menu_ExecutaComando(QStringLiteral("ID_Sobre"));
    ASSERT_EQ(p.Dialogos.Mostradas.size(), 2u);
    EXPECT_NE(p.Dialogos.Mostradas[1].Titulo, "Tratamento de Erros") << p.Dialogos.Mostradas[1].Texto;
}

// A screen's own button runs as a tool's command does: the guard taken before it, put back on a
// failure that is then told once. Pressed by a command under way, it is part of that command: one
// guard and one box, the command's.
TEST(BotaoDaTela, PassaPelaGuardaDosComandos) {
    RegistroComandos registro;
    int guardas = 0, voltas = 0;
    std::vector<QString> ditas;
    registro.DefineGuarda([&] {
        ++guardas;
        return Restauro([&] { ++voltas; });
    });
    registro.DefineTratamento([&](const QString& id, const std::exception&) { ditas.push_back(id); });
    const QString movimento = QStringLiteral("Movimento_Click"), gravar = QStringLiteral("ID_Gravar");

    registro.Roda(movimento, [] {});
    EXPECT_EQ(guardas, 1);
    EXPECT_EQ(voltas, 0);
    EXPECT_TRUE(ditas.empty());

    registro.Roda(movimento, [] { throw ErroExecucao(NumeroErro::ArquivoEmUso, "em uso"); });
    EXPECT_EQ(guardas, 2);
    EXPECT_EQ(voltas, 1);
    EXPECT_EQ(ditas, std::vector<QString>{movimento});

    registro.Registra(gravar, [&] { registro.Roda(movimento, [] { throw std::runtime_error("falhou"); }); });
    registro.Executa(gravar);
    EXPECT_EQ(guardas, 3);
    EXPECT_EQ(voltas, 2);
    EXPECT_EQ(ditas, (std::vector<QString>{movimento, gravar}));
}

TEST_F(Despacho, ComandosDeAjudaAbremAsPaginas) {
    p.Estado.ArquivoAjudaHtml = p.Caminho() + "Help/";
    QDir(p.Dir.path()).mkpath(QStringLiteral("Help"));
    for (const char* pagina : {"conteudo.html", "indice.html"}) {
        QFile f(p.Arquivo(QStringLiteral("Help/") + QString::fromLatin1(pagina)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    std::vector<QUrl> abertos;
    janela.DefineAbridor([&](const QUrl& u) {
        abertos.push_back(u);
        return true;
    });
    janela.Menu_ExecutaComando(QStringLiteral("ID_TopicosAjuda"));
    janela.Menu_ExecutaComando(QStringLiteral("ID_Conteudo"));
    ASSERT_EQ(abertos.size(), 2u);
    EXPECT_EQ(abertos[0], QUrl::fromLocalFile(p.Arquivo(QStringLiteral("Help/conteudo.html"))));
    EXPECT_EQ(abertos[1], QUrl::fromLocalFile(p.Arquivo(QStringLiteral("Help/indice.html"))));
}

} // namespace
} // namespace vendrix::shell

// The start-up sequence with each outcome of the database test, the options it reads and writes, the
// update check it may run, and the failures that end the program with a critical message.
#include "apoio_testes.h"

#include "shell/entrada.h"
#include "shell/principal.h"

#include "base/erro_disco.h"
#include "data/banco_dados.h"
#include "dbengine/database.h"
#include "support/aberturas_recusadas.h"
#include "support/outro_programa_sql.h"
#include "support/paginas_banco.h"
#include "support/recusa_arquivos.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace vendrix::shell {
namespace {

// Tells whether the database file exists in the test folder, for the cases where start-up is
// expected to create it or to refuse to.
bool ExisteBanco(teste::PastaPrograma& p) { return QFile::exists(p.Arquivo(QStringLiteral("Dados/Dezavaza.mdb"))); }

// Prepara builds a fresh program folder, with or without the database, and an Entrada over its
// context, state and settings. The splash is off so Form_Load does not wait on it. TearDown closes
// any main window, then releases Entrada before the folder, because Entrada holds references to
// the folder's members.
class Inicio : public ::testing::Test {
protected:
    void Prepara(bool comBanco) {
        p = std::make_unique<teste::PastaPrograma>(comBanco);
        entrada = std::make_unique<Entrada>(p->Ctx, p->Estado, *p->Cfg);
        entrada->MostraSplash = false;
    }
    void TearDown() override {
        if (entrada && entrada->JanelaPrincipal()) entrada->JanelaPrincipal()->close();
        entrada.reset();
        p.reset();
    }
    // True when the last message recorded has the critical icon and its text begins with the given
    // prefix; rfind from position 0 matches only at the start.
    bool UltimaCritica(const std::string& comeco) const {
        if (p->Dialogos.Mostradas.empty()) return false;
        const auto& m = p->Dialogos.Mostradas.back();
        return m.Icone == Icone::Critico && m.Texto.rfind(comeco, 0) == 0;
    }
    std::unique_ptr<teste::PastaPrograma> p;
    std::unique_ptr<Entrada> entrada;
};

TEST_F(Inicio, PrimeiroInicioComBancoAbreAJanelaPrincipalEMostraADica) {
    Prepara(true);
    // A form-work whose insertion never finished, and results said valid without result files.
    p->Executa("INSERT INTO Elementos (CodigoPeca, TipoPeca) VALUES (77, 0)");
    // Padrao says results are valid and the last calculation is 12, but no result file exists.
    // Start-up must clear CalculoEfetuado and keep UltimoCalculo.
    p->Executa("UPDATE Padrao SET CalculoEfetuado = -1, UltimoCalculo = 12");
    bool dicaMostrada = false;
    // On a first start the tip window opens modally; the hook records whether it was the tip
    // window and closes it, so Form_Load can go on.
    teste::NaProximaJanelaModal([&](QWidget* modal) {
        dicaMostrada = modal->objectName() == QLatin1String("DicaDia");
        modal->close();
    });
    ASSERT_TRUE(entrada->Form_Load());
    Principal* janela = entrada->JanelaPrincipal();
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(dicaMostrada);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(p->Estado.PrincipalCarregado);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Vendrix - Dimensionamento de Pórticos"));
    EXPECT_TRUE(janela->Barra(0)->isVisible());
    EXPECT_FALSE(janela->Barra(1)->isVisible());
    EXPECT_EQ(janela->TextoPainel(1), QStringLiteral("Barra de Informações - Pressione <F1> para ajuda"));
    // Once loaded, the Dimensionamento tool has flag A and Salvarcomo does not.
    EXPECT_TRUE(janela->Ferramentas().FlagA(QStringLiteral("ID_Dimensionamento")));
    EXPECT_FALSE(janela->Ferramentas().FlagA(QStringLiteral("ID_Salvarcomo")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Recordsets open; the nameless form-work is gone; no result file means no valid results.
    ASSERT_TRUE(p->Ctx.TabPadrao && p->Ctx.TabElementos && p->Ctx.TabCalculos && p->Ctx.TabFerragem);
    // The row inserted with code 77 never got a name, and loading removed it, leaving no elements.
    EXPECT_EQ(p->Ctx.TabElementos->RecordCount(), 0);
    EXPECT_EQ(p->Ctx.Calculo.UltimoCalculo, 12);
    EXPECT_EQ(p->Ctx.CalculoEfetuado, Falso);
    EXPECT_EQ(p->Estado.NomesSecao[3], "Secao T assimétrico");
    EXPECT_DOUBLE_EQ(p->Ctx.Desenho.EscalaDiagramas[8], 0.00085);

    // First start: sounds on, no update check, both written back; the frame fills the available
    // area from its top left.
    EXPECT_EQ(p->Estado.SomLigado, Verdadeiro);
    // Booleans are stored as "-1" and "0": the first start writes sound on and the update check
    // off.
    EXPECT_EQ(p->Cfg->LeTexto(Grupo::Usuario, Chave::SomNoPrograma), QStringLiteral("-1"));
    EXPECT_EQ(p->Cfg->LeTexto(Grupo::Usuario, Chave::Atualizacao), QStringLiteral("0"));
    // Pending events are handled first, so the window's position and frame size are settled before
    // they are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(janela->pos(), QPoint(0, 0));
    EXPECT_EQ(janela->frameGeometry().size(), QGuiApplication::primaryScreen()->availableGeometry().size());
    // No message box on a normal start.
    EXPECT_TRUE(p->Dialogos.Mostradas.empty());
}

// A result file now exists, so the valid flag survives. The stored position and size are applied,
// the stored 0 turns sound off, and DicaSetada 0 keeps the tip window from opening.
TEST_F(Inicio, ResultadosValidosComArquivosEPosicaoGuardada) {
    Prepara(true);
    p->Executa("UPDATE Padrao SET CalculoEfetuado = -1");
    QFile resultado(p->Arquivo(QStringLiteral("Dados/gal_mom.dad")));
    ASSERT_TRUE(resultado.open(QIODevice::WriteOnly));
    resultado.close();
    p->Cfg->GravaInteiro(Grupo::Usuario, Chave::DicaSetada, 0);
    p->Cfg->GravaInteiro(Grupo::Posicao, Chave::MainLeft, 40);
    p->Cfg->GravaInteiro(Grupo::Posicao, Chave::MainTop, 30);
    p->Cfg->GravaInteiro(Grupo::Posicao, Chave::MainWidth, 700);
    p->Cfg->GravaInteiro(Grupo::Posicao, Chave::MainHeight, 500);
    p->Cfg->GravaInteiro(Grupo::Usuario, Chave::SomNoPrograma, 0);
    ASSERT_TRUE(entrada->Form_Load());
    EXPECT_EQ(p->Ctx.CalculoEfetuado, Verdadeiro);
    EXPECT_EQ(entrada->JanelaPrincipal()->pos(), QPoint(40, 30));
    EXPECT_EQ(entrada->JanelaPrincipal()->size(), QSize(700, 500));
    EXPECT_EQ(p->Estado.SomLigado, Falso);
}

TEST_F(Inicio, BancoAusenteERecusadoEncerraComMensagemCritica) {
    Prepara(false);
    // A single "No" refuses to create the missing database. Form_Load returns false with no main
    // window and no file, a critical message, and the busy cursor removed.
    p->Dialogos.Respostas = {RespostaNao};
    EXPECT_FALSE(entrada->Form_Load());
    EXPECT_EQ(entrada->JanelaPrincipal(), nullptr);
    EXPECT_TRUE(UltimaCritica("O arquivo dezavaza.mdb não foi encontrado."));
    EXPECT_FALSE(ExisteBanco(*p));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Inicio, BancoAusenteECriadoAbreNormalmente) {
    Prepara(false);
    p->Cfg->GravaInteiro(Grupo::Usuario, Chave::DicaSetada, 0);
    // With both questions answered yes, the database is created and the last message is the
    // confirmation of its creation.
    p->Dialogos.Respostas = {RespostaSim, RespostaSim};
    ASSERT_TRUE(entrada->Form_Load());
    EXPECT_TRUE(ExisteBanco(*p));
    ASSERT_NE(entrada->JanelaPrincipal(), nullptr);
    EXPECT_TRUE(entrada->JanelaPrincipal()->isVisible());
    EXPECT_EQ(p->Dialogos.Mostradas.back().Titulo, "Banco de Dados criado");
    // Thirteen gauges come with a blank database.
    EXPECT_EQ(p->Ctx.TabFerragem->RecordCount(), 13);
}

TEST_F(Inicio, PastaDeDadosAusenteECriadaNumaInstalacaoNova) {
    Prepara(false);
    // Removing the whole Dados folder makes a new installation; start-up must create that folder
    // with the database, and also the Updates folder.
    QDir(p->Arquivo(QStringLiteral("Dados"))).removeRecursively();
    p->Cfg->GravaInteiro(Grupo::Usuario, Chave::DicaSetada, 0);
    p->Dialogos.Respostas = {RespostaSim, RespostaSim};
    ASSERT_TRUE(entrada->Form_Load());
    EXPECT_TRUE(ExisteBanco(*p));
    EXPECT_TRUE(QDir(p->Arquivo(QStringLiteral("Updates"))).exists());
}

TEST_F(Inicio, BancoDanificadoSemConsertoEncerra) {
    Prepara(false);
    // A 4096-byte file of 'x' cannot be opened as a database. Form_Load fails with a critical
    // message, and no database is left open in the context.
    QFile lixo(p->Arquivo(QStringLiteral("Dados/Dezavaza.mdb")));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write(QByteArray(4096, 'x'));
    lixo.close();
    EXPECT_FALSE(entrada->Form_Load());
    EXPECT_EQ(entrada->JanelaPrincipal(), nullptr);
    ASSERT_FALSE(p->Dialogos.Mostradas.empty());
    EXPECT_EQ(p->Dialogos.Mostradas.back().Icone, Icone::Critico);
    EXPECT_EQ(p->Ctx.BancoDados, nullptr);
}

TEST_F(Inicio, JanelaPrincipalQueNaoCarregaEncerraSemJanelaPelaMetade) {
    Prepara(true);
    // Without the Padrao row the shared state cannot be read. It goes once the start-up's check of
    // the file, which would give the row back, has passed.
    entrada->PreparaPrincipal = [&](Principal&) { p->Executa("DELETE FROM Padrao"); };
    EXPECT_FALSE(entrada->Form_Load());
    EXPECT_EQ(entrada->JanelaPrincipal(), nullptr);
    EXPECT_TRUE(UltimaCritica("A janela principal não pôde ser carregada."));
    EXPECT_FALSE(p->Estado.PrincipalCarregado);
    EXPECT_EQ(p->Ctx.BancoDados, nullptr);
    EXPECT_EQ(p->Ctx.TabElementos, nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->objectName() == QLatin1String("Principal"));
}

TEST_F(Inicio, FalhaNaVerificacaoDeAtualizacaoAvisaESegue) {
    Prepara(true);
    p->Cfg->GravaInteiro(Grupo::Usuario, Chave::DicaSetada, 0);
    p->Cfg->GravaInteiro(Grupo::Usuario, Chave::Atualizacao, -1);
    // Nothing listens there.
    p->Cfg->Grava(Grupo::Usuario, Chave::ServidorFtp, QStringLiteral("127.0.0.1:1"));
    // Short connection and total limits keep the failed check to seconds. The failure gives one
    // plain OK box titled "Vendrix" with no icon, and start-up goes on to show the main window.
    entrada->LimitesAtualizacao.SegundosConexao = 2;
    entrada->LimitesAtualizacao.SegundosTotal = 3;
    ASSERT_TRUE(entrada->Form_Load());
    ASSERT_EQ(p->Dialogos.Mostradas.size(), 1u);
    const auto& m = p->Dialogos.Mostradas[0];
    EXPECT_EQ(m.Texto, "Houve erro na conexão");
    EXPECT_EQ(m.Titulo, "Vendrix");
    EXPECT_EQ(m.Icone, Icone::Nenhum);
    EXPECT_EQ(m.Botoes, Botoes::Ok);
    EXPECT_TRUE(entrada->JanelaPrincipal()->isVisible());
}

// With the splash on, it is already gone when Form_Load returns with the main window visible.
TEST_F(Inicio, ComSplashAJanelaDeAberturaSaiQuandoAPrincipalAparece) {
    Prepara(true);
    p->Cfg->GravaInteiro(Grupo::Usuario, Chave::DicaSetada, 0);
    entrada->MostraSplash = true;
    ASSERT_TRUE(entrada->Form_Load());
    EXPECT_EQ(entrada->Splash(), nullptr);
    EXPECT_TRUE(entrada->JanelaPrincipal()->isVisible());
}

// The disk refuses the start-up's first open of the database for writing (the engine would read the
// file instead): the disk's error with its cause, no window on the file as it stands; closed, nothing
// vouches for it. The next start, the disk sound, still checks the file whole and rebuilds it.
TEST_F(Inicio, AberturaQueODiscoRecusaEDoDiscoENadaUsaSemVerificar) {
    // Closes any main window and drops Entrada but keeps the folder, so the next start uses the
    // same files.
    auto sai = [&] {
        if (entrada && entrada->JanelaPrincipal()) entrada->JanelaPrincipal()->close();
        entrada.reset();
    };
    // For each case the database gets 150 rows with long text in Calculos. Then either another
    // connection adds a trigger, or a middle leaf page of Calculos is damaged.
    for (const auto& c : vendrix::teste::kAberturasRecusadas) {
        SCOPED_TRACE(c.nome);
        sai();
        Prepara(true);
        p->Cfg->GravaInteiro(Grupo::Usuario, Chave::DicaSetada, 0);
        const std::string arquivo = p->Caminho() + "Dados/Dezavaza.mdb";
        p->Executa("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
                   "INSERT INTO Calculos (Nome, Obra, Vao, PeDireito) "
                   "SELECT 'cálculo ' || i, 'obra de um galpão com o nome bem comprido ' || i, 20, 6 FROM n");
        if (c.gatilho) vendrix::teste::ExecutaComoOutroPrograma(arquivo, "CREATE TRIGGER tc AFTER UPDATE ON Padrao BEGIN SELECT 1; END");
        else ASSERT_TRUE(vendrix::teste::DanificaFolhaDoMeio(arquivo, "Calculos"));
        bool abriu = false;
        {
            // While in scope, RecusaAberturas refuses one open of Dezavaza.mdb with the case's
            // error code, and exactly one refusal must have happened.
            vendrix::teste::RecusaAberturas recusa({"Dezavaza.mdb"}, c.codigo, 1);
            abriu = entrada->Form_Load();
            EXPECT_EQ(recusa.Recusadas(), 1);
        }
        EXPECT_FALSE(abriu);
        EXPECT_EQ(entrada->JanelaPrincipal(), nullptr);
        sai(); // Sair, had anything opened
        // Only the disk error is shown: its title, its text built from the description of the
        // error code, and the critical icon.
        EXPECT_EQ(p->Dialogos.Mostradas.size(), 1u);
        if (p->Dialogos.Mostradas.size() == 1u) {
            EXPECT_EQ(p->Dialogos.Mostradas[0].Titulo, TituloErroDisco);
            EXPECT_EQ(p->Dialogos.Mostradas[0].Texto, TextoErroDisco(ErroDoDisco(c.codigo).Descricao));
            EXPECT_EQ(p->Dialogos.Mostradas[0].Icone, Icone::Critico);
        }
        EXPECT_EQ(p->Ctx.BancoDados, nullptr);

        p->Dialogos.Mostradas.clear();
        // A fresh Entrada on the same folder acts as the next start. It must succeed, report the
        // repair first with wording for a trigger or for damage, and leave a .bak copy beside the
        // file.
        entrada = std::make_unique<Entrada>(p->Ctx, p->Estado, *p->Cfg);
        entrada->MostraSplash = false;
        ASSERT_TRUE(entrada->Form_Load());
        ASSERT_FALSE(p->Dialogos.Mostradas.empty());
        EXPECT_EQ(p->Dialogos.Mostradas[0].Titulo, TituloReparo);
        EXPECT_EQ(p->Dialogos.Mostradas[0].Texto.rfind(c.gatilho ? "O arquivo Dezavaza.mdb guardava gatilhos"
                                                                 : "O arquivo Dezavaza.mdb estava danificado",
                                                       0),
                  0u)
            << p->Dialogos.Mostradas[0].Texto;
        EXPECT_TRUE(std::filesystem::exists(arquivo + ".bak"));
    }
}

} // namespace
} // namespace vendrix::shell

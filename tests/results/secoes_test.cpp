// The section switching of the result panel: the state machine, the calculation it starts, the
// fall-back to the calculation screen and the tools that mirror the buttons.
#include "painel_apoio.h"

#include "data/arquivos_resultado.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/registros_resultado.h"

#include <QSlider>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

using Chamadas = std::vector<std::string>;

// The fixture with a stored calculation shown on the calculation screen.
class Secoes : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen opens on the calculation with a tie rod.
        t.EscolheCalculo("0");
        t.Abre();
        ASSERT_EQ(t.p.ctx.CalculoAtual.Estrutura, 0);
        ApagaArquivosResultado(t.p.ctx.PastaDados());
        t.p.ctx.CalculoEfetuado = Falso;
    }
    bool ResultadosExistem() const { return ExistemArquivosResultado(t.p.ctx.PastaDados()); }
    PainelTeste t;
};

TEST_F(Secoes, AberturaLigaASecao0) {
    EXPECT_EQ(t.Pressionado(), 0);
    EXPECT_EQ(t.capa->Acoplada(), t.cargas);
    EXPECT_TRUE(t.cargas->isVisible());
    EXPECT_EQ(t.Estado("ID_CadastroDezavaza"), 1);
    EXPECT_TRUE(t.principal->Barra(1)->isVisible());
    EXPECT_TRUE(t.Disponivel("ID_Inserir") && t.Disponivel("ID_Excluir"));
    EXPECT_FALSE(t.Disponivel("ID_Salvarcomo"));
    EXPECT_FALSE(t.capa->EscalaTudo->isVisible());
    EXPECT_EQ(t.estado.TrocandoSecao, 0);
    // Opening again switches section 0 on although its button is pressed.
    t.Abre();
    EXPECT_EQ(t.Pressionado(), 0);
    EXPECT_EQ(t.capa->Acoplada(), t.cargas);
}

TEST_F(Secoes, CadaSecaoLigadaEDesligada) {
    // The current calculation's results, whole, dated back a day: nothing runs, and they keep the date.
    t.p.dialogos.RespostaPadrao = RespostaSim;
    ASSERT_TRUE(ExecutaCalculo(t.p.ctx, EtapasDoProjeto()));
    const std::string momentos = t.p.ctx.PastaDados() + ArquivoMomentos;
    const auto data = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(momentos, data);
    struct Caso {
        int secao;
        const char* ferramenta;
        int barra; // toolbar shown while the section is on, -1 unchanged
        Chamadas rotinas;
        bool salvarComo;
    };
    const Caso casos[] = {
        {1, "ID_Desenho", -1, {"DesenharPortico"}, true},
        {2, "ID_Esforco", 4, {"MostraDiagrama"}, true},
        {3, "ID_Armadura", 3, {"DesenhaArmadura"}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.secao);
        t.Chamadas.clear();
        t.Clica(c.secao);
        EXPECT_EQ(t.Pressionado(), c.secao);
        EXPECT_EQ(t.Estado(c.ferramenta), 1);
        EXPECT_EQ(t.Estado("ID_CadastroDezavaza"), 0);
        EXPECT_EQ(t.Chamadas, c.rotinas);
        ASSERT_NE(t.capa->JanelaDesenho(), nullptr);
        EXPECT_EQ(t.capa->Acoplada(), t.capa->JanelaDesenho());
        EXPECT_EQ(t.p.ctx.Desenho.TelaDesenho, Verdadeiro);
        EXPECT_NE(t.p.ctx.Desenho.DesenhoPrincipal, 0);
        EXPECT_EQ(t.Disponivel("ID_Salvarcomo"), c.salvarComo);
        if (c.barra >= 0) {
            EXPECT_TRUE(t.principal->Barra(c.barra)->isVisible());
        }
        EXPECT_EQ(std::filesystem::last_write_time(momentos), data);
        // Back to section 0: the drawing window goes, with its drawing.
        t.Clica(0);
        EXPECT_EQ(t.Pressionado(), 0);
        EXPECT_EQ(t.Estado(c.ferramenta), 0);
        EXPECT_EQ(t.Estado("ID_CadastroDezavaza"), 1);
        EXPECT_EQ(t.capa->Acoplada(), t.cargas);
        EXPECT_EQ(t.capa->JanelaDesenho(), nullptr);
        EXPECT_EQ(t.p.ctx.Desenho.DesenhoPrincipal, 0);
        EXPECT_EQ(t.p.ctx.Desenho.TelaDesenho, Falso);
        EXPECT_FALSE(t.Disponivel("ID_Salvarcomo"));
        EXPECT_EQ(t.estado.TrocandoSecao, 0);
    }
    // Section 3 pressed the column's reinforcement tool without its click sound.
    EXPECT_EQ(t.estado.Sinalizador, Falso);
}

TEST_F(Secoes, DiagramaDaFerramentaPressionada) {
    t.p.ctx.CalculoEfetuado = Verdadeiro;
    t.p.ctx.Desenho.MostraNormal = Verdadeiro;
    t.principal->Ferramentas().DefineEstadoSilencioso(QStringLiteral("ID_EsfFletor"), true);
    t.Clica(2);
    // The pressed tool's flag is set and no other flag is touched.
    EXPECT_EQ(t.p.ctx.Desenho.MostraFletor, Verdadeiro);
    EXPECT_EQ(t.p.ctx.Desenho.MostraNormal, Verdadeiro);
    EXPECT_EQ(t.p.ctx.Desenho.MostraCarregamento, Falso);
}

TEST_F(Secoes, SairDaSecao0CalculaUmaVez) {
    t.Clica(2);
    EXPECT_EQ(t.p.ctx.CalculoEfetuado, Verdadeiro);
    EXPECT_TRUE(ResultadosExistem());
    EXPECT_TRUE(std::filesystem::exists(t.p.ctx.PastaDados() + "gal_armadura.dad"));
    EXPECT_EQ(t.Pressionado(), 2);
    // Back and forth: the results are current, nothing runs again.
    t.Clica(0);
    const auto antes = std::filesystem::last_write_time(t.p.ctx.PastaDados() + "gal_armadura.dad");
    t.Clica(2);
    EXPECT_EQ(std::filesystem::last_write_time(t.p.ctx.PastaDados() + "gal_armadura.dad"), antes);
    EXPECT_TRUE(t.p.dialogos.Mostradas.empty());
}

TEST_F(Secoes, TiranteInsuficienteVoltaASecao0NaPagina1) {
    t.cargas->Pasta->setCurrentIndex(2);
    // A safety factor the tie rod cannot reach.
    t.p.ctx.CalculoAtual.GamaF = 1000;
    t.p.ctx.BancoDados->Execute("UPDATE Calculos SET GamaF = 1000 WHERE CodigoCalculo = ?",
                                {static_cast<long long>(t.p.ctx.CalculoAtual.CodigoCalculo)});
    t.Clica(2);
    ASSERT_EQ(t.p.dialogos.Mostradas.size(), 1u);
    EXPECT_NE(t.p.dialogos.Mostradas[0].Texto.find("maior ou igual a 1000\r\n"), std::string::npos);
    EXPECT_EQ(t.Pressionado(), 0);
    EXPECT_EQ(t.capa->Acoplada(), t.cargas);
    EXPECT_TRUE(t.cargas->isVisible());
    EXPECT_EQ(t.cargas->Pasta->currentIndex(), 1);
    EXPECT_EQ(t.p.ctx.CalculoEfetuado, Falso);
    EXPECT_EQ(t.p.ctx.ErroCalculo, Falso);
    EXPECT_EQ(t.capa->JanelaDesenho(), nullptr);
    EXPECT_TRUE(t.Chamadas.empty());
    // Section 0 is shown while its tool is left released; the diagrams tool was never pressed.
    EXPECT_EQ(t.Estado("ID_CadastroDezavaza"), 0);
    EXPECT_EQ(t.Estado("ID_Esforco"), 0);
    EXPECT_TRUE(t.principal->Barra(1)->isVisible());
    EXPECT_EQ(t.estado.TrocandoSecao, 0);
    // The run wrote its files whole and they stay its own, but the next departure runs it again, its
    // check and its message with it, and shows nothing of the refused design.
    t.p.dialogos.Mostradas.clear();
    t.Clica(1);
    ASSERT_EQ(t.p.dialogos.Mostradas.size(), 1u);
    EXPECT_NE(t.p.dialogos.Mostradas[0].Texto.find("maior ou igual a 1000\r\n"), std::string::npos);
    EXPECT_EQ(t.Pressionado(), 0);
    EXPECT_TRUE(t.Chamadas.empty());
    EXPECT_EQ(t.cargas->Pasta->currentIndex(), 1);
    EXPECT_EQ(t.p.ctx.CalculoEfetuado, Falso);
}

TEST_F(Secoes, BitolaAlteradaPerguntaAntesDeSairDaSecao3) {
    t.p.ctx.CalculoEfetuado = Verdadeiro;
    t.Clica(3);
    t.p.ctx.Desenho.BitolaAlterada = Verdadeiro;
    t.Chamadas.clear();
    t.Clica(1);
    ASSERT_GE(t.Chamadas.size(), 2u);
    EXPECT_EQ(t.Chamadas[0], "ConfirmarMudancaBitolas");
    EXPECT_EQ(t.Chamadas.back(), "DesenharPortico");
    EXPECT_EQ(t.Pressionado(), 1);
}

TEST(SecoesSemCalculo, QualquerSecaoVoltaASecao0) {
    PainelTeste t(false);
    t.Abre();
    for (int secao : {1, 2, 3}) {
        SCOPED_TRACE(secao);
        t.Clica(secao);
        EXPECT_EQ(t.Pressionado(), 0);
        EXPECT_EQ(t.capa->Acoplada(), t.cargas);
        EXPECT_EQ(t.Estado("ID_Desenho"), 0);
        EXPECT_EQ(t.Estado("ID_Esforco"), 0);
        EXPECT_EQ(t.Estado("ID_Armadura"), 0);
        EXPECT_EQ(t.Estado("ID_CadastroDezavaza"), 1);
        EXPECT_EQ(t.capa->JanelaDesenho(), nullptr);
        EXPECT_TRUE(t.Chamadas.empty());
        EXPECT_EQ(t.estado.TrocandoSecao, 0);
    }
    EXPECT_TRUE(t.p.dialogos.Mostradas.empty());
}

// A result section stores and gives up no edit: whatever the tools were left offering while browsing
// (a store that failed half way), Gravar and Cancelar are not offered there.
TEST_F(Secoes, SecaoDeResultadosNaoOfereceGravarNemCancelar) {
    t.p.dialogos.RespostaPadrao = RespostaSim;
    for (int secao : {1, 2, 3}) {
        SCOPED_TRACE(secao);
        t.Clica(0);
        for (const char* id : {"ID_Gravar", "ID_Cancelar"})
            t.principal->Ferramentas().DefineFlagA(QString::fromLatin1(id), true);
        t.Clica(secao);
        EXPECT_EQ(t.Pressionado(), secao);
        EXPECT_FALSE(t.Disponivel("ID_Gravar"));
        EXPECT_FALSE(t.Disponivel("ID_Cancelar"));
    }
}

TEST_F(Secoes, FerramentaDaSecaoPressionaOBotao) {
    t.p.ctx.CalculoEfetuado = Verdadeiro;
    t.principal->DefineEstadoFerramenta(QStringLiteral("ID_Desenho"), true);
    EXPECT_EQ(t.Pressionado(), 1);
    EXPECT_EQ(t.Chamadas, Chamadas{"DesenharPortico"});
}

TEST_F(Secoes, EdicaoDesabilitaAsSecoes) {
    t.principal->Menu_ExecutaComando(QStringLiteral("ID_Inserir"));
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(t.capa->Botoes[static_cast<std::size_t>(i)]->isEnabled());
    EXPECT_TRUE(t.capa->Botoes[0]->isEnabled());
    t.principal->Menu_ExecutaComando(QStringLiteral("ID_Cancelar"));
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(t.capa->Botoes[static_cast<std::size_t>(i)]->isEnabled());
}

} // namespace

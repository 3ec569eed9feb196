// The commands that reach the screens other libraries register: opening the screens, the record
// commands, leaving a screen, and the result and drawing commands on the result panel.
#include "apoio_testes.h"

#include "shell/principal.h"

#include "data/banco_dados.h"

#include <QAction>
#include <QToolBar>

#include <gtest/gtest.h>

namespace vendrix::shell {
namespace {

using Chamadas = std::vector<std::string>;

class ComandosTelas : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AbreBancoDados(p.Ctx));
        janela = std::make_unique<Principal>(p.Ctx, p.Estado, *p.Cfg);
        janela->RegistraTela(TipoTela::Cargas, &cargas);
        janela->RegistraTela(TipoTela::Elementos, &elementos);
        janela->RegistraTela(TipoTela::Ferragem, &ferragem);
        janela->RegistraPainel(&painel);
        janela->Carrega();
        janela->show();
        // The screens set their own flags while they load.
        p.Ctx.TelaElementos = Falso;
        p.Ctx.TelaFerragem = Falso;
    }
    void Clica(const char* id) { janela->Menu_ExecutaComando(QString::fromLatin1(id)); }
    void Pressiona(const char* id, bool pressionado) {
        janela->DefineEstadoFerramenta(QString::fromLatin1(id), pressionado);
    }
    bool FlagA(const char* id) { return janela->Ferramentas().FlagA(QString::fromLatin1(id)); }

    teste::PastaPrograma p;
    teste::TelaFalsa cargas, elementos, ferragem;
    teste::PainelFalso painel;
    std::unique_ptr<Principal> janela;
};

TEST_F(ComandosTelas, ComTelasRegistradasOsComandosFicamDisponiveis) {
    for (const char* id : {"ID_Dimensionamento", "ID_FormasPilares", "ID_Bitolas", "ID_EsfNormal", "ID_Retornar"})
        EXPECT_TRUE(janela->Comandos().Existe(QString::fromLatin1(id))) << id;
    EXPECT_TRUE(janela->Ferramentas().Ferramenta(QStringLiteral("ID_Dimensionamento"))->isEnabled());
    // No drawing writer yet: saving stays greyed.
    EXPECT_FALSE(janela->Comandos().Existe(QStringLiteral("ID_Salvarcomo")));
    janela->RegistraGravador([](int, const QString&, QString&) { return true; });
    EXPECT_TRUE(janela->Comandos().Existe(QStringLiteral("ID_Salvarcomo")));
}

TEST_F(ComandosTelas, AbrirTelaDeCalculoERetornar) {
    Clica("ID_Dimensionamento");
    EXPECT_EQ(painel.Chamadas, (Chamadas{"Mostra", "DefineBotao(0,1)", "UnificaBotao(0,1)"}));
    EXPECT_EQ(cargas.Chamadas, Chamadas{"Ordena"});
    EXPECT_EQ(p.Estado.TelaCalculo, Verdadeiro);
    EXPECT_TRUE(janela->Barra(1)->isVisible());
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Vendrix - Dimensionamento de Pórticos - [Informações e Cálculo]"));
    EXPECT_FALSE(FlagA("ID_Dimensionamento"));
    EXPECT_TRUE(FlagA("ID_Dim_Portico"));
    // The menu's own command does nothing while the screen is open.
    painel.Chamadas.clear();
    Clica("ID_Dim_Portico");
    EXPECT_TRUE(painel.Chamadas.empty());

    // Leaving from the reinforcement section with the report docked.
    painel.Botoes = {false, false, false, true};
    p.Estado.TelaMemoria = Verdadeiro;
    p.Ctx.Forma.CodigoPecaAtual = 9;
    janela->DefineTextoPainel(3, QStringLiteral("Registro 1/3"));
    Clica("ID_Retornar");
    EXPECT_EQ(painel.Chamadas, (Chamadas{"FechaSaida(3)", "Acopla(nada)", "DefineBotao(3,0)", "Esconde"}));
    EXPECT_EQ(p.Estado.TelaCalculo, Falso);
    EXPECT_TRUE(janela->Barra(0)->isVisible());
    EXPECT_FALSE(janela->Barra(1)->isVisible());
    EXPECT_TRUE(FlagA("ID_Dimensionamento"));
    EXPECT_EQ(p.Ctx.Forma.CodigoPecaAtual, 0);
    EXPECT_TRUE(janela->TextoPainel(3).isEmpty());
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Vendrix - Dimensionamento de Pórticos"));
}

TEST_F(ComandosTelas, InserirNaTelaDeCalculoPedeFormasPrimeiro) {
    p.Estado.TelaCalculo = Verdadeiro;
    cargas.Pilares = false;
    cargas.Vigas = false;
    janela->HabilitarFerramentas(QStringLiteral("Dimensionamento"));
    Clica("ID_Inserir");
    ASSERT_EQ(p.Dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(p.Dialogos.Mostradas[0].Titulo, "Não tem Pilar cadastrado");
    EXPECT_EQ(p.Dialogos.Mostradas[0].Texto, "Primeiro cadastre um pilar");
    cargas.Pilares = true;
    Clica("ID_Inserir");
    ASSERT_EQ(p.Dialogos.Mostradas.size(), 2u);
    EXPECT_EQ(p.Dialogos.Mostradas[1].Titulo, "Não tem viga cadastrada");
    EXPECT_TRUE(cargas.Chamadas.empty());
    EXPECT_TRUE(FlagA("ID_Inserir"));
    cargas.Vigas = true;
    Clica("ID_Inserir");
    EXPECT_EQ(cargas.Chamadas, Chamadas{"Inserindo"});
    EXPECT_FALSE(FlagA("ID_Inserir"));
    EXPECT_TRUE(FlagA("ID_Gravar"));
}

// A screen whose opening another program's hold refuses is told in one box; the window keeps its
// toolbar, tools, caption and piece type, and the record commands then reach no screen.
TEST_F(ComandosTelas, AberturaRecusadaDeixaAJanelaComoEstava) {
    struct Caso {
        const char* id;
        teste::TelaFalsa* tela;
    };
    for (const Caso& c : {Caso{"ID_FormasPilares", &elementos}, Caso{"ID_FormaVigas", &elementos},
                          Caso{"ID_Bitolas", &ferragem}, Caso{"ID_Dimensionamento", &cargas}}) {
        SCOPED_TRACE(c.id);
        c.tela->AberturaRecusada = true;
        p.Ctx.Forma.TipoPecaAtual = 7;
        auto vista = [&] {
            QStringList v;
            for (int n = 0; n < 5; ++n) v << QString::number(janela->Barra(n)->isVisible());
            for (const QString& id : janela->Ferramentas().Ids())
                v << id + QString::number(FlagA(id.toLatin1().constData()));
            v << janela->windowTitle() << QString::number(p.Ctx.Forma.TipoPecaAtual)
              << QString::number(p.Estado.TelaCalculo) << QString::number(p.Ctx.TelaElementos)
              << QString::number(p.Ctx.TelaFerragem);
            return v;
        };
        const QStringList antes = vista();
        p.Dialogos.Mostradas.clear();
        Clica(c.id);
        ASSERT_EQ(p.Dialogos.Mostradas.size(), 1u);
        EXPECT_NE(p.Dialogos.Mostradas[0].Texto.find("está em uso por outro programa"), std::string::npos);
        EXPECT_EQ(vista(), antes);
        EXPECT_TRUE(painel.Chamadas.empty());
        for (auto* tela : {&cargas, &elementos, &ferragem}) tela->Chamadas.clear();
        for (const char* id : {"ID_Inserir", "ID_Alterar", "ID_Excluir", "ID_Gravar", "ID_Cancelar"}) Clica(id);
        for (auto* tela : {&cargas, &elementos, &ferragem}) EXPECT_TRUE(tela->Chamadas.empty());
        EXPECT_EQ(vista(), antes);
        c.tela->AberturaRecusada = false;
    }
}

TEST_F(ComandosTelas, AlterarComListaVaziaNaoFazNada) {
    p.Ctx.TelaFerragem = Verdadeiro;
    janela->HabilitarFerramentas(QStringLiteral("Bitolas"));
    ferragem.Registros = 0;
    Clica("ID_Alterar");
    Clica("ID_Excluir");
    EXPECT_TRUE(ferragem.Chamadas.empty());
    EXPECT_TRUE(FlagA("ID_Alterar"));
    EXPECT_FALSE(FlagA("ID_Gravar"));
    ferragem.Registros = 4;
    Clica("ID_Alterar");
    EXPECT_EQ(ferragem.Chamadas, Chamadas{"Alterando"});
    EXPECT_TRUE(FlagA("ID_Gravar"));
}

// A screen that told a refusal while it read the record opened no alteration: the tools stay those of
// browsing.
TEST_F(ComandosTelas, AlteracaoNaoAbertaMantemAsFerramentas) {
    p.Ctx.TelaFerragem = Verdadeiro;
    janela->HabilitarFerramentas(QStringLiteral("Bitolas"));
    ferragem.Registros = 4;
    ferragem.AlteracaoAberta = false;
    Clica("ID_Alterar");
    EXPECT_EQ(ferragem.Chamadas, Chamadas{"Alterando"});
    EXPECT_TRUE(FlagA("ID_Alterar"));
    EXPECT_TRUE(FlagA("ID_Inserir"));
    EXPECT_FALSE(FlagA("ID_Gravar"));
    EXPECT_FALSE(FlagA("ID_Cancelar"));
}

TEST_F(ComandosTelas, GravarInvalidoMantemAsFerramentasECancelarSempreVolta) {
    p.Ctx.TelaElementos = Verdadeiro;
    janela->HabilitarFerramentas(QStringLiteral("Inserir"));
    elementos.Valida = false;
    Clica("ID_Gravar");
    EXPECT_TRUE(FlagA("ID_Gravar"));
    EXPECT_FALSE(FlagA("ID_Inserir"));
    elementos.Valida = true;
    Clica("ID_Gravar");
    EXPECT_FALSE(FlagA("ID_Gravar"));
    EXPECT_TRUE(FlagA("ID_Inserir"));
    janela->HabilitarFerramentas(QStringLiteral("Alterar"));
    elementos.Valida = false;
    Clica("ID_Cancelar");
    EXPECT_FALSE(FlagA("ID_Gravar"));
    EXPECT_EQ(elementos.Chamadas, (Chamadas{"Gravando(True)", "Gravando(True)", "Gravando(False)"}));
    EXPECT_TRUE(cargas.Chamadas.empty());
}

// A step of a command that fails is told and changes nothing: the tools stay as they were, so an
// edit refused at Gravar keeps Gravar and Cancelar for another try.
TEST_F(ComandosTelas, PassoQueFalhaEDitoEDeixaAsFerramentas) {
    p.Ctx.TelaFerragem = Verdadeiro;
    janela->HabilitarFerramentas(QStringLiteral("Bitolas"));
    ferragem.FalhaEm = "Inserindo";
    Clica("ID_Inserir");
    EXPECT_FALSE(FlagA("ID_Gravar"));
    EXPECT_FALSE(FlagA("ID_Cancelar"));
    EXPECT_TRUE(FlagA("ID_Inserir"));

    ferragem.FalhaEm = "Alterando";
    Clica("ID_Alterar");
    EXPECT_FALSE(FlagA("ID_Gravar"));
    EXPECT_TRUE(FlagA("ID_Alterar"));

    // A save that fails after its checks passed keeps the edit's tools, whatever the checks left.
    for (const std::int16_t validos : {Verdadeiro, Falso}) {
        janela->HabilitarFerramentas(QStringLiteral("Alterar"));
        ferragem.FalhaEm = "Gravando(True)";
        p.Ctx.DadosValidos = validos;
        Clica("ID_Gravar");
        EXPECT_TRUE(FlagA("ID_Gravar"));
        EXPECT_TRUE(FlagA("ID_Cancelar"));
        EXPECT_FALSE(FlagA("ID_Inserir"));
    }
    // A cancel that fails leaves the edit's tools too.
    ferragem.FalhaEm = "Gravando(False)";
    Clica("ID_Cancelar");
    EXPECT_TRUE(FlagA("ID_Gravar"));
    EXPECT_EQ(ferragem.Chamadas, (Chamadas{"Inserindo", "Alterando", "Gravando(True)", "Gravando(True)",
                                           "Gravando(False)"}));
    // Each failure is told once, as the program's error.
    ASSERT_EQ(p.Dialogos.Mostradas.size(), 5u);
    for (const auto& m : p.Dialogos.Mostradas) EXPECT_EQ(m.Titulo, "Tratamento de Erros");
}

TEST_F(ComandosTelas, FormasDePilaresAbremComOTipoDePecaEOModo) {
    p.Ctx.Forma.TipoPecaAtual = 1;
    Clica("ID_FormasPilares");
    EXPECT_EQ(p.Ctx.Forma.TipoPecaAtual, 0);
    EXPECT_EQ(elementos.Chamadas, Chamadas{"Abre"});
    EXPECT_TRUE(janela->Barra(1)->isVisible());
    EXPECT_TRUE(janela->Ferramentas().FlagB(QStringLiteral("ID_PilarInteiro")));
    EXPECT_FALSE(janela->Ferramentas().FlagB(QStringLiteral("ID_Rotacao")));
    // Leaving reopens every form-work.
    p.Ctx.TelaElementos = Verdadeiro;
    Clica("ID_Retornar");
    EXPECT_EQ(elementos.Chamadas, (Chamadas{"Abre", "Fecha"}));
    EXPECT_TRUE(janela->Barra(0)->isVisible());
    EXPECT_NE(p.Ctx.TabElementos, nullptr);
    EXPECT_FALSE(janela->Ferramentas().FlagB(QStringLiteral("ID_PilarInteiro")));
}

TEST_F(ComandosTelas, DiagramasDoGrupoEsforcos) {
    Pressiona("ID_EsfNormal", true);
    EXPECT_EQ(p.Ctx.Desenho.MostraNormal, Verdadeiro);
    EXPECT_TRUE(FlagA("ID_Salvarcomo") && FlagA("ID_Imprimir"));
    p.Ctx.Desenho.MostraVento = Verdadeiro;
    // Pressing another diagram releases the first: only the moment diagram stays.
    Pressiona("ID_EsfFletor", true);
    EXPECT_EQ(janela->Ferramentas().Estado(QStringLiteral("ID_EsfNormal")), 0);
    EXPECT_EQ(p.Ctx.Desenho.MostraNormal, Falso);
    EXPECT_EQ(p.Ctx.Desenho.MostraFletor, Verdadeiro);
    EXPECT_EQ(p.Ctx.Desenho.MostraVento, Verdadeiro);
    Pressiona("ID_EsfFletor", false);
    EXPECT_EQ(p.Ctx.Desenho.MostraFletor, Falso);
    EXPECT_FALSE(FlagA("ID_Salvarcomo") || FlagA("ID_Imprimir"));
    Pressiona("ID_EsfVento", false);
    EXPECT_EQ(p.Ctx.Desenho.MostraVento, Falso);
    EXPECT_EQ(painel.Chamadas, Chamadas(4, "MostraDiagrama"));
}

TEST_F(ComandosTelas, TabelaDaVigaDepoisDoDesenhoDaArmadura) {
    Pressiona("ID_ArmaduraPilar", true);
    EXPECT_EQ(painel.Chamadas, (Chamadas{"AbreSaida(1)", "Acopla", "DesenhaArmadura"}));
    EXPECT_EQ(p.Estado.CanalAtual, 1);
    EXPECT_EQ(p.Estado.TelaArmadura, Verdadeiro);
    EXPECT_TRUE(FlagA("ID_Salvarcomo"));
    painel.Chamadas.clear();
    Pressiona("ID_CalculoViga", true);
    EXPECT_EQ(painel.Chamadas, (Chamadas{"Acopla(nada)", "FechaSaida(1)", "FechaSaida(1)", "Acopla(nada)",
                                         "AbreSaida(2)", "Acopla"}));
    EXPECT_EQ(p.Estado.CanalAtual, 2);
    EXPECT_EQ(p.Ctx.Forma.TipoPecaAtual, 1);
    EXPECT_EQ(p.Estado.TipoTabela, 2);
    EXPECT_EQ(p.Estado.TelaTabela, Verdadeiro);
    EXPECT_EQ(p.Estado.TelaArmadura, Falso);
    EXPECT_FALSE(FlagA("ID_Salvarcomo"));
    // Releasing the table removes it and clears its flag.
    painel.Chamadas.clear();
    Pressiona("ID_CalculoViga", false);
    EXPECT_EQ(painel.Chamadas, (Chamadas{"Acopla(nada)", "FechaSaida(2)"}));
    EXPECT_EQ(p.Estado.TelaTabela, Falso);
}

TEST_F(ComandosTelas, SecoesNadaFazemDuranteATroca) {
    p.Estado.TrocandoSecao = 1;
    Pressiona("ID_Esforco", true);
    EXPECT_TRUE(painel.Chamadas.empty());
    p.Estado.TrocandoSecao = 0;
    Pressiona("ID_Esforco", true);
    EXPECT_EQ(painel.Chamadas, Chamadas{"DefineBotao(2,1)"});
    EXPECT_TRUE(p.Sons.Tocados.empty());
}

TEST_F(ComandosTelas, ImprimirPelaSaidaDaFrente) {
    p.Estado.MostrandoTabela = Verdadeiro;
    p.Estado.TipoTabela = 3;
    Clica("ID_Imprimir");
    p.Estado.TipoTabela = 1;
    Clica("ID_Imprimir");
    p.Estado.MostrandoTabela = Falso;
    p.Estado.MostrandoFolha = Verdadeiro;
    Clica("ID_Imprimir");
    p.Estado.MostrandoFolha = Falso;
    p.Ctx.Desenho.MostrandoDesenho = Verdadeiro;
    Clica("ID_Imprimir");
    p.Ctx.Desenho.MostrandoDesenho = Falso;
    Clica("ID_Imprimir");
    EXPECT_EQ(painel.Chamadas, (Chamadas{"ImprimeTabela(1,Tabela de Esforços)", "ImprimeTabela(2,Tabela de Esforços)",
                                         "ImprimeFolha", "ImprimeDesenho"}));
}

TEST_F(ComandosTelas, RotacaoEPilarInteiro) {
    p.Ctx.Desenho.InclinacaoDesenho = 0.25; // the slope the sketch shown was drawn at
    Pressiona("ID_Rotacao", true);
    EXPECT_EQ(p.Ctx.Desenho.VigaRotacionada, Verdadeiro);
    Pressiona("ID_Rotacao", false);
    EXPECT_EQ(p.Ctx.Desenho.VigaRotacionada, Falso);
    EXPECT_EQ(elementos.Chamadas, (Chamadas{"GiraEsboco(0.25)", "GiraEsboco(-0.25)"}));
    elementos.Chamadas.clear();
    // With no form-work shown only the flag changes.
    Pressiona("ID_PilarInteiro", true);
    EXPECT_EQ(p.Ctx.Desenho.PilarComCortes, Falso);
    EXPECT_TRUE(elementos.Chamadas.empty());
    p.Ctx.Forma.CodigoPecaAtual = 4;
    Pressiona("ID_PilarInteiro", false);
    EXPECT_EQ(p.Ctx.Desenho.PilarComCortes, Verdadeiro);
    EXPECT_EQ(elementos.Chamadas, Chamadas{"RedesenhaPilar"});
}

TEST(ComandosSemPainel, TelaDeCalculoAbreEFechaSozinha) {
    teste::PastaPrograma p;
    ASSERT_TRUE(AbreBancoDados(p.Ctx));
    Principal janela(p.Ctx, p.Estado, *p.Cfg);
    teste::TelaFalsa cargas;
    janela.RegistraTela(TipoTela::Cargas, &cargas);
    janela.Carrega();
    EXPECT_TRUE(janela.Ferramentas().Ferramenta(QStringLiteral("ID_Dimensionamento"))->isEnabled());
    // The result panel's tools stay greyed.
    EXPECT_FALSE(janela.Ferramentas().Ferramenta(QStringLiteral("ID_EsfNormal"))->isEnabled());
    janela.Menu_ExecutaComando(QStringLiteral("ID_Dimensionamento"));
    EXPECT_EQ(cargas.Chamadas, (Chamadas{"Abre", "Ordena"}));
    EXPECT_EQ(p.Estado.TelaCalculo, Verdadeiro);
    janela.Menu_ExecutaComando(QStringLiteral("ID_Retornar"));
    EXPECT_EQ(cargas.Chamadas, (Chamadas{"Abre", "Ordena", "Fecha"}));
    EXPECT_EQ(p.Estado.TelaCalculo, Falso);
    EXPECT_TRUE(janela.Ferramentas().FlagA(QStringLiteral("ID_Dimensionamento")));
}

TEST_F(ComandosTelas, ApagaTelasSemSaidaAindaEsvaziaOPainel) {
    janela->ApagaTelas();
    EXPECT_EQ(painel.Chamadas, Chamadas{"Acopla(nada)"});
    p.Estado.CanalAtual = 7;
    janela->LimparCanais();
    EXPECT_EQ(painel.Chamadas.size(), 1u);
}

} // namespace
} // namespace vendrix::shell

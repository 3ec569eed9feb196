// The record workflow of the calculation screen on a temporary database: loading, inserting with the
// defaults, saving, browsing, altering, deleting, the duplicate client-and-work questions and the
// validation as the screen reports it.
#include "base/numeros.h"
#include "data/calculo_peso.h"
#include "data/medidas_forma.h"
#include "engine/registros_resultado.h"
#include "input/caixas_calculo.h"
#include "input/datas.h"
#include "support/itens_lista.h"
#include "tela_teste.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include <fstream>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

std::vector<bool> Habilitados(const TelaCargas& t) {
    std::vector<bool> v;
    for (auto* m : t.Movimento) v.push_back(m->isEnabled());
    return v;
}

// Stores `n` fixture calculations of one client, works "Obra 1" .. "Obra n" (the order of the rows).
std::vector<std::int32_t> Calculos(TelaTeste& t, int n) {
    std::vector<std::int32_t> codigos;
    for (int i = 1; i <= n; ++i) {
        auto c = CalculoFixture(0, false, t.Pilar, t.Viga, "Obra " + std::to_string(i));
        codigos.push_back(InsereCalculoFixture(*t.p.ctx.BancoDados, c));
    }
    t.p.ReabreTabelas();
    return codigos;
}

} // namespace

TEST(TelaCargas, CarregaSemCalculos) {
    TelaTeste t;
    // A gauge row without a gauge adds nothing to the lists.
    t.p.ctx.BancoDados->Execute("INSERT INTO Ferragem (Area) VALUES (1.5)");
    t.p.ReabreTabelas();
    auto& tela = t.Abre();
    EXPECT_EQ(tela.windowTitle(), "Pórtico - Dados");
    EXPECT_EQ(tela.TotalCalculos, 0);
    EXPECT_TRUE(tela.CalculoEmVisualizacao);
    EXPECT_EQ(t.Ultimo(t.amb.Posicoes), "Registro 0/0");
    EXPECT_EQ(Habilitados(tela), (std::vector<bool>{false, false, false, false}));
    for (auto* p : tela.Pano) EXPECT_FALSE(p->isEnabled()) << p->objectName().toStdString();
    for (int i : {0, 1, 3, 4}) EXPECT_EQ(t.Caixa(i).Estilo(), 1);
    EXPECT_EQ(t.Caixa(3).Itens(), QStringList{QString::fromStdString(t.Pilar)});
    EXPECT_EQ(t.Caixa(4).Itens(), (QStringList{QString::fromStdString(t.Viga), QString::fromStdString(t.Viga2)}));
    EXPECT_EQ(ItensDaLista(tela.Lista[0]).size(), 13);
    EXPECT_EQ(t.Caixa(11).Itens().at(1), "4,2");
    EXPECT_TRUE(tela.TemPilares() && tela.TemVigas());
}

TEST(TelaCargas, InserirMostraOsPadroes) {
    TelaTeste t;
    Calculos(t, 2);
    auto& tela = t.Abre();
    tela.Inserindo();
    const auto& c = t.p.ctx.CalculoAtual;
    EXPECT_EQ(t.Ultimo(t.amb.Posicoes), "Registro 3/3");
    EXPECT_EQ(t.amb.Barras.back(), 2);
    EXPECT_EQ(t.amb.Secoes.back(), false);
    EXPECT_TRUE(EhVerdadeiro(t.p.ctx.EmInsercao));
    EXPECT_FALSE(EhVerdadeiro(t.p.ctx.EmAlteracao));
    EXPECT_FALSE(tela.CalculoEmVisualizacao);
    for (auto* m : tela.Movimento) EXPECT_TRUE(m->isHidden());
    for (auto* p : tela.Pano) EXPECT_TRUE(p->isEnabled());
    for (int i : {0, 1, 3, 4}) EXPECT_EQ(t.Caixa(i).Estilo(), 2);
    EXPECT_EQ(tela.Pasta->currentIndex(), 0);
    EXPECT_TRUE(t.TemFoco(0));

    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 20, 21, 25}) EXPECT_EQ(t.Caixa(i).Texto(), "") << i;
    EXPECT_EQ(t.Caixa(9).Texto(), "25");
    EXPECT_EQ(t.Caixa(10).Texto(), "CA50A");
    EXPECT_EQ(ItensDaLista(tela.Lista[1]), (QStringList{"10", "12,5"}));
    EXPECT_FALSE(ItensDaLista(tela.Lista[0]).contains("10"));
    EXPECT_FALSE(ItensDaLista(tela.Lista[0]).contains("12,5"));
    EXPECT_EQ(t.Caixa(11).Texto(), "4,2");
    // The tie-rod area follows from two bars of 12.5 mm (1.227 cm2 each) at 250 MPa.
    EXPECT_DOUBLE_EQ(t.Caixa(15).Valor(), 2 * 1.227);
    EXPECT_DOUBLE_EQ(c.TiranteArea, 2 * 1.227);
    EXPECT_NEAR(t.p.ctx.Calculo.ResistenciaTirante, 6135, 1e-9);
    EXPECT_NEAR(t.p.ctx.Calculo.AreaTiranteM2, 0.0002454, 1e-15);
    EXPECT_EQ(t.Caixa(16).Edicao()->text(), "1,67");
    EXPECT_EQ(t.Caixa(17).Edicao()->text(), "7,0");
    EXPECT_EQ(t.Caixa(31).Texto(), "25000");
    EXPECT_EQ(t.Caixa(36).Texto(), "250");
    EXPECT_TRUE(tela.OpcaoEstrutura[0]->isChecked());
    EXPECT_TRUE(tela.Ligacao[1]->isChecked());
    EXPECT_TRUE(tela.OpcaoBeiral->isChecked());
    EXPECT_TRUE(tela.Parede->isChecked());
    EXPECT_FALSE(tela.OpcaoModulo->isChecked());
    EXPECT_EQ(c.Fck, 25) << "MPa while inserting";
    EXPECT_EQ(c.Aco, "CA50A");
    EXPECT_EQ(c.Ferro1, 10);
    EXPECT_EQ(c.Ferro2, 12.5);
    EXPECT_EQ(c.Nome, "");
    EXPECT_EQ(c.Vao, 0);
}

TEST(TelaCargas, InserirGravarNavegarAlterarExcluir) {
    TelaTeste t;
    auto& tela = t.Abre();
    auto& ctx = t.p.ctx;

    tela.Inserindo();
    t.PreencheComoFixture("Cliente B", "Obra 1");
    ASSERT_TRUE(tela.Gravando(true)) << (t.p.dialogos.Mostradas.empty() ? "" : t.p.dialogos.Mostradas.back().Texto);
    EXPECT_EQ(t.Linhas(), 1);
    EXPECT_EQ(tela.TotalCalculos, 1);
    EXPECT_EQ(t.Ultimo(t.amb.Posicoes), "Registro 1/1");
    EXPECT_EQ(t.amb.Barras.back(), 1);
    EXPECT_EQ(t.amb.Secoes.back(), true);
    EXPECT_TRUE(tela.CalculoEmVisualizacao);
    const auto primeiro = ctx.CalculoAtual.CodigoCalculo;
    EXPECT_EQ(ctx.Calculo.UltimoCalculo, primeiro);
    EXPECT_EQ(ctx.TabPadrao->Long("UltimoCalculo"), primeiro);
    EXPECT_FALSE(ctx.TabPadrao->Bool("CalculoEfetuado"));
    EXPECT_EQ(ctx.CalculoAtual.Fck, 25) << "MPa, also while a saved calculation is shown";
    EXPECT_EQ(t.Caixa(9).Texto(), "25");
    EXPECT_EQ(t.Caixa(2).Texto(), "10-05-2024");
    EXPECT_EQ(t.Caixa(0).Itens(), QStringList{"Cliente B"});
    for (auto* p : tela.Pano) EXPECT_FALSE(p->isEnabled());

    // A second one, of a client that sorts first.
    tela.Inserindo();
    t.PreencheComoFixture("Cliente A", "Obra 9");
    ASSERT_TRUE(tela.Gravando(true));
    EXPECT_EQ(tela.TotalCalculos, 2);
    EXPECT_EQ(t.Ultimo(t.amb.Posicoes), "Registro 1/2");
    EXPECT_EQ(t.Caixa(0).Itens(), (QStringList{"Cliente A", "Cliente B"}));
    EXPECT_EQ(Habilitados(tela), (std::vector<bool>{false, false, true, true}));
    EXPECT_TRUE(QApplication::focusWidget() == tela.Movimento[2]);

    // Browsing moves the results away from the calculation shown.
    ctx.CalculoEfetuado = Verdadeiro;
    t.sons.Tocados.clear();
    tela.Movimento_Click(2);
    EXPECT_EQ(t.sons.Tocados, std::vector<int>{8});
    EXPECT_EQ(tela.PosicaoCalculo, 2);
    EXPECT_EQ(t.Ultimo(t.amb.Posicoes), "Registro 2/2");
    EXPECT_EQ(t.Caixa(0).Texto(), "Cliente B");
    EXPECT_EQ(ctx.CalculoAtual.CodigoCalculo, primeiro);
    EXPECT_FALSE(EhVerdadeiro(ctx.CalculoEfetuado));
    EXPECT_EQ(ctx.TabPadrao->Long("UltimoCalculo"), primeiro);
    EXPECT_EQ(Habilitados(tela), (std::vector<bool>{true, true, false, false}));
    tela.Movimento_Click(2);
    EXPECT_EQ(tela.PosicaoCalculo, 2) << "next on the last row stays there";

    // Altering: the strength is MPa again, the change is stored in the same row.
    tela.Alterando();
    EXPECT_EQ(t.Ultimo(t.amb.Status), "Alterando dados do cálculo");
    EXPECT_TRUE(EhVerdadeiro(ctx.EmAlteracao));
    EXPECT_EQ(ctx.CalculoAtual.Fck, 25);
    t.Valor(8, 6);
    EXPECT_NEAR(t.Caixa(22).Valor(), (18 * 6 * 1.67 + 6 * 7) / 1.67 + 200, 1e-9);
    ASSERT_TRUE(tela.Gravando(true));
    EXPECT_EQ(t.Linhas(), 2);
    auto linha = ctx.BancoDados->OpenSnapshot("SELECT * FROM Calculos WHERE CodigoCalculo = ?",
                                              {static_cast<long long>(primeiro)});
    EXPECT_EQ(linha->Double("Espacamento"), 6);
    EXPECT_NEAR(linha->Double("CargaNoDezavazAemAC"), (18 * 6 * 1.67 + 6 * 7) / 1.67 + 200, 1e-9);
    EXPECT_EQ(linha->Double("Fck"), 25);
    EXPECT_EQ(linha->Text("Cadastro"), "2024-05-10");

    // Deleting the last of two shows the other one; deleting the only one empties the screen and
    // takes the calculation's result files away, and nothing else.
    t.p.dialogos.Respostas = {RespostaSim};
    tela.Excluindo();
    EXPECT_EQ(t.Linhas(), 1);
    EXPECT_EQ(t.Ultimo(t.amb.Posicoes), "Registro 1/1");
    EXPECT_EQ(t.Caixa(0).Texto(), "Cliente A");
    std::ofstream(t.p.Arquivo(ArquivoMomentos)) << "x";
    std::ofstream(t.p.Arquivo("meu.dad")) << "x";
    t.p.dialogos.Mostradas.clear();
    t.p.dialogos.Respostas = {RespostaSim};
    tela.Excluindo();
    EXPECT_EQ(t.Linhas(), 0);
    EXPECT_EQ(t.Titulos(), (std::vector<std::string>{"Excluir Cálculo", "Excluindo último Cálculo"}));
    EXPECT_EQ(t.p.dialogos.Mostradas[1].Texto, "Excluindo o último Registro");
    EXPECT_EQ(t.p.dialogos.Mostradas[1].Icone, Icone::Nenhum);
    EXPECT_FALSE(std::filesystem::exists(t.p.Arquivo(ArquivoMomentos)));
    EXPECT_TRUE(std::filesystem::exists(t.p.Arquivo("meu.dad")));
    EXPECT_EQ(t.Ultimo(t.amb.Posicoes), "Registro 0/0");
    EXPECT_FALSE(tela.CalculoEmVisualizacao);
    EXPECT_FALSE(EhVerdadeiro(ctx.CalculoEfetuado));
    EXPECT_EQ(t.Caixa(0).Texto(), "");
    EXPECT_EQ(ctx.CalculoAtual.Aco, "     ");
}

TEST(TelaCargas, ExcluirNaoConfirmadoNadaMuda) {
    TelaTeste t;
    Calculos(t, 2);
    auto& tela = t.Abre();
    t.p.dialogos.Respostas = {RespostaNao};
    tela.Excluindo();
    EXPECT_EQ(t.Linhas(), 2);
    ASSERT_EQ(t.p.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(t.p.dialogos.Mostradas[0].Texto, "Deseja excluir este cálculo?");
    EXPECT_EQ(t.p.dialogos.Mostradas[0].Icone, Icone::Pergunta);
    EXPECT_EQ(t.p.dialogos.Mostradas[0].Botoes, Botoes::SimNao);
}

TEST(TelaCargas, ExcluirMostraOSeguinteOuONovoUltimo) {
    for (int apagado : {5, 2}) {
        TelaTeste t;
        auto codigos = Calculos(t, 5);
        t.p.ctx.Calculo.UltimoCalculo = codigos[apagado - 1];
        auto& tela = t.Abre();
        ASSERT_EQ(tela.PosicaoCalculo, apagado);
        t.p.dialogos.Respostas = {RespostaSim};
        tela.Excluindo();
        const int esperado = apagado == 5 ? 4 : 2;
        EXPECT_EQ(t.Ultimo(t.amb.Posicoes), "Registro " + std::to_string(esperado) + "/4");
        EXPECT_EQ(t.Caixa(1).Texto().toStdString(), "Obra " + std::to_string(apagado == 5 ? 4 : 3));
    }
}

TEST(TelaCargas, UltimoCalculoAusenteMostraOPrimeiroNaPosicaoZero) {
    TelaTeste t;
    Calculos(t, 3);
    t.p.ctx.Calculo.UltimoCalculo = 999;
    auto& tela = t.Abre();
    EXPECT_EQ(t.Ultimo(t.amb.Posicoes), "Registro 0/3");
    EXPECT_EQ(t.Caixa(1).Texto(), "Obra 1");
    EXPECT_EQ(Habilitados(tela), (std::vector<bool>{true, true, true, true}));
}

TEST(TelaCargas, UmSoCalculoNavegadorSoTocaOSom) {
    TelaTeste t;
    Calculos(t, 1);
    auto& tela = t.Abre();
    EXPECT_EQ(Habilitados(tela), (std::vector<bool>{false, false, false, false}));
    t.p.ctx.CalculoEfetuado = Verdadeiro;
    tela.Movimento_Click(3);
    EXPECT_EQ(t.sons.Tocados, std::vector<int>{8});
    EXPECT_TRUE(EhVerdadeiro(t.p.ctx.CalculoEfetuado));
}

TEST(TelaCargas, CancelarSemCalculosDeixaATelaEmBranco) {
    TelaTeste t;
    auto& tela = t.Abre();
    tela.Inserindo();
    t.Texto(0, "Cliente");
    EXPECT_TRUE(tela.Gravando(false));
    EXPECT_EQ(t.Linhas(), 0);
    EXPECT_EQ(t.Caixa(0).Texto(), "");
    EXPECT_EQ(t.Ultimo(t.amb.Posicoes), "Registro 0/0");
    EXPECT_EQ(Habilitados(tela), (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(t.p.ctx.TabPadrao->Bool("CalculoEfetuado"));
}

TEST(TelaCargas, ClienteEObraRepetidosNaInsercao) {
    TelaTeste t;
    auto codigos = Calculos(t, 2);
    t.p.ctx.Calculo.UltimoCalculo = codigos[1];
    auto& tela = t.Abre();
    // Yes: the insertion goes on, the focus in the work box, nothing stored.
    tela.Inserindo();
    t.PreencheComoFixture("cliente de teste", "OBRA 1");
    t.p.dialogos.Respostas = {RespostaSim};
    EXPECT_FALSE(tela.Gravando(true));
    EXPECT_FALSE(EhVerdadeiro(t.p.ctx.DadosValidos)) << "the tools of the edit stay";
    EXPECT_EQ(t.sons.Tocados.back(), 1);
    ASSERT_FALSE(t.p.dialogos.Mostradas.empty());
    const auto& pergunta = t.p.dialogos.Mostradas.back();
    EXPECT_EQ(pergunta.Titulo, "Cliente e Obra Existente");
    EXPECT_EQ(pergunta.Texto, "Existe um cálculo com este cliente e descrição\r\nQuer alterar a descrição (obra)?");
    EXPECT_EQ(pergunta.Icone, Icone::Pergunta);
    EXPECT_TRUE(t.TemFoco(1));
    EXPECT_TRUE(EhVerdadeiro(t.p.ctx.EmInsercao));
    EXPECT_EQ(t.Linhas(), 2);
    // No: the insertion is dropped and the calculation named by UltimoCalculo comes back.
    t.p.dialogos.Respostas = {RespostaNao};
    EXPECT_TRUE(tela.Gravando(true));
    EXPECT_EQ(t.Linhas(), 2);
    EXPECT_EQ(t.Caixa(1).Texto(), "Obra 2");
    EXPECT_TRUE(tela.CalculoEmVisualizacao);
}

TEST(TelaCargas, AlterarSemMudarClienteEObraNaoPergunta) {
    TelaTeste t;
    Calculos(t, 2);
    auto& tela = t.Abre();
    tela.Alterando();
    t.Valor(7, 1.5);
    t.p.dialogos.Mostradas.clear();
    EXPECT_TRUE(tela.Gravando(true));
    EXPECT_TRUE(t.p.dialogos.Mostradas.empty());
    EXPECT_EQ(t.Linhas(), 2);
}

// Altering A and answering Yes to the question about B, then saving under a new work, must change A
// and leave B alone: the save edits the row altered, found again by its code.
TEST(TelaCargas, AlteracaoNaoEscreveNoOutroCalculo) {
    TelaTeste t;
    auto codigos = Calculos(t, 2);
    t.p.ctx.Calculo.UltimoCalculo = codigos[0];
    auto& tela = t.Abre();
    tela.Alterando();
    t.Texto(1, "Obra 2");
    t.Valor(6, 5.5);
    t.p.dialogos.Respostas = {RespostaSim};
    EXPECT_FALSE(tela.Gravando(true));
    EXPECT_EQ(t.p.dialogos.Mostradas.back().Texto,
              "Já existe um outro cálculo com este cliente e descrição\r\nQuer alterar a descrição (obra)?");
    t.Texto(1, "Obra 1 revista");
    EXPECT_TRUE(tela.Gravando(true));
    auto& banco = *t.p.ctx.BancoDados;
    auto a = banco.OpenSnapshot("SELECT * FROM Calculos WHERE CodigoCalculo = ?", {static_cast<long long>(codigos[0])});
    auto b = banco.OpenSnapshot("SELECT * FROM Calculos WHERE CodigoCalculo = ?", {static_cast<long long>(codigos[1])});
    EXPECT_EQ(a->Text("Obra"), "Obra 1 revista");
    EXPECT_EQ(a->Double("PeDireito"), 5.5);
    EXPECT_EQ(b->Text("Obra"), "Obra 2");
    EXPECT_EQ(b->Double("PeDireito"), 6);
    EXPECT_EQ(t.Linhas(), 2);
}

TEST(TelaCargas, ValidacaoMostraPaginaMensagemEFoco) {
    TelaTeste t;
    auto& tela = t.Abre();
    tela.Inserindo();
    t.PreencheComoFixture("Cliente", "Obra");
    t.Valor(17, 0);
    EXPECT_FALSE(tela.Gravando(true));
    EXPECT_EQ(t.Linhas(), 0);
    EXPECT_EQ(tela.Pasta->currentIndex(), 2);
    EXPECT_EQ(tela.CodigoValidacao, 17);
    EXPECT_EQ(t.p.dialogos.Mostradas.back().Titulo, "Preencha corretamente");
    EXPECT_EQ(t.p.dialogos.Mostradas.back().Texto, "Peso da terça incorreto");
    EXPECT_EQ(t.p.dialogos.Mostradas.back().Icone, Icone::Informacao);
    EXPECT_TRUE(t.TemFoco(17));
    EXPECT_FALSE(EhVerdadeiro(t.p.ctx.DadosValidos));

    // A span of 0 would divide by zero in the analysis.
    t.Valor(17, 7);
    t.Valor(5, 0);
    EXPECT_FALSE(tela.Gravando(true));
    EXPECT_EQ(tela.Pasta->currentIndex(), 0);
    EXPECT_EQ(tela.CodigoValidacao, 5);
    EXPECT_TRUE(t.TemFoco(5));
    EXPECT_EQ(t.p.dialogos.Mostradas.back().Texto, "Vão do pórtico com valor incorreto");

    // The span goes up to the largest the beam form-work takes, in whole centimetres within its reach,
    // the one the message states; a millimetre more is refused.
    const double alcance = VaoMaximoViga(t.p.ctx).value_or(0);
    ASSERT_GT(alcance, 7.9);
    const double limite = std::floor(2 * alcance * 100) / 100;
    for (double vao : {2 * alcance, limite + 0.001}) {
        t.Valor(5, vao);
        EXPECT_FALSE(tela.Gravando(true));
        EXPECT_EQ(t.p.dialogos.Mostradas.back().Texto,
                  "Esta fôrma de viga faz até " + Formata(limite, "#.00") + " m. de vão!");
        EXPECT_EQ(tela.CodigoValidacao, 5);
    }
    t.Valor(5, limite);
    t.Valor(17, 0);
    EXPECT_FALSE(tela.Gravando(true));
    EXPECT_EQ(tela.CodigoValidacao, 17) << "the span passed";
    t.Valor(17, 7);

    // No main gauge: page 1, the first available gauge selected, no code.
    t.Valor(5, 16);
    tela.Lista[1]->setCurrentRow(0);
    tela.Botao[1]->click();
    tela.Lista[1]->setCurrentRow(0);
    tela.Botao[1]->click();
    EXPECT_EQ(t.p.ctx.CalculoAtual.Ferro1, 0);
    tela.Lista[0]->setCurrentRow(5);
    EXPECT_FALSE(tela.Gravando(true));
    EXPECT_EQ(tela.Pasta->currentIndex(), 1);
    EXPECT_EQ(tela.Lista[0]->currentRow(), 0);
    EXPECT_EQ(t.p.dialogos.Mostradas.back().Titulo, "Escolha uma bitola");
    EXPECT_EQ(tela.CodigoValidacao, -1);
    tela.Lista[0]->setCurrentRow(6);
    tela.Botao[0]->click();
    EXPECT_TRUE(tela.Gravando(true));
    EXPECT_EQ(t.Linhas(), 1);
}

TEST(TelaCargas, MostrarCalculoComModuloPeloFck) {
    TelaTeste t;
    auto semOpcao = CalculoFixture(0, false, t.Pilar, t.Viga, "Obra A");
    auto comOpcao = CalculoFixture(0, false, t.Pilar, t.Viga, "Obra B");
    comOpcao.Fck = 30;
    comOpcao.OpcaoFck = Verdadeiro;
    comOpcao.ModuloEc = 20000; // stored before the strength changed
    auto a = InsereCalculoFixture(*t.p.ctx.BancoDados, semOpcao);
    InsereCalculoFixture(*t.p.ctx.BancoDados, comOpcao);
    t.p.ReabreTabelas();
    t.p.ctx.Calculo.UltimoCalculo = a;
    auto& tela = t.Abre();
    EXPECT_EQ(t.Caixa(31).Valor(), 25000);
    tela.Movimento_Click(2);
    EXPECT_EQ(t.Caixa(31).Valor(), 26072);
    EXPECT_EQ(t.p.ctx.CalculoAtual.ModuloEc, 26072);
    EXPECT_EQ(t.Caixa(9).Valor(), 30);
    EXPECT_EQ(t.p.ctx.CalculoAtual.Fck, 30);
    EXPECT_TRUE(tela.OpcaoModulo->isChecked());
}

// What a drawing left in the members does not survive the showing of a row.
TEST(TelaCargas, MostrarRegistroRestauraOsMembros) {
    TelaTeste t;
    Calculos(t, 2);
    auto& tela = t.Abre();
    t.p.ctx.CalculoAtual.Vao = 3.5;
    t.p.ctx.CalculoAtual.Inclinacao = 20;
    tela.Movimento_Click(2);
    tela.Movimento_Click(0);
    EXPECT_EQ(t.p.ctx.CalculoAtual.Vao, 16);
    EXPECT_NEAR(t.p.ctx.CalculoAtual.Inclinacao, 11.3099, 1e-12);
    EXPECT_EQ(t.p.ctx.CalculoAtual.PesoProprioNoPortico, 200) << "the stored self weight stays";
}

// A row whose beam cannot be weighed is shown with its stored self weight; the status bar names the
// form-work, and the calculation is kept from running.
TEST(TelaCargas, MostrarCalculoComVigaForaDaPecaDizPorque) {
    TelaTeste t;
    InsereCalculoFixture(*t.p.ctx.BancoDados, CalculoFixture(0, false, t.Pilar, t.Viga, "Obra"));
    t.p.ctx.BancoDados->Execute("UPDATE Segmentos SET Inicio = Inicio - 100000, Fim = Fim - 100000 WHERE CodigoPeca = "
                                "(SELECT CodigoPeca FROM Elementos WHERE NomePeca = ?)",
                                {t.Viga});
    t.p.ReabreTabelas();
    t.Abre();
    EXPECT_EQ(t.Caixa(21).Valor(), 200);
    EXPECT_TRUE(t.p.ctx.Calculo.PesoPecasFalhou);
    const std::string motivo = "os segmentos da fôrma \"" + t.Viga + "\" não cobrem nenhum trecho da peça";
    EXPECT_NE(t.Ultimo(t.amb.Status).find(motivo), std::string::npos) << t.Ultimo(t.amb.Status);
}

TEST(TelaCargas, FormaInexistenteAvisaEMantemONome) {
    TelaTeste t;
    auto c = CalculoFixture(0, false, t.Pilar, t.Viga, "Obra");
    InsereCalculoFixture(*t.p.ctx.BancoDados, c);
    t.p.ctx.BancoDados->Execute("UPDATE Calculos SET CodigoViga = 999");
    t.p.ReabreTabelas();
    t.Abre();
    EXPECT_EQ(t.Titulos(), std::vector<std::string>{"Vendrix"});
    EXPECT_EQ(t.p.dialogos.Mostradas[0].Texto, "Nome da Viga não encontrado");
    EXPECT_EQ(t.Caixa(3).Texto().toStdString(), t.Pilar);
}

// Of two beams an older program stored under names that differ only in letter case, the one chosen
// is the one stored and shown, whichever of them the catalogue holds first.
TEST(TelaCargas, DeDuasFormasQueSoDiferemNaCaixaGravaAEscolhida) {
    TelaTeste t;
    auto outra = FormaVigaV002();
    outra.Nome = QString::fromStdString(t.Viga).toUpper().toStdString();
    ASSERT_NE(outra.Nome, t.Viga);
    const std::int32_t codigoOutra = InsereFormaFixture(*t.p.ctx.BancoDados, outra);
    auto codigo = t.p.ctx.BancoDados->OpenSnapshot("SELECT CodigoPeca FROM Elementos WHERE NomePeca = ? AND "
                                                   "TipoPeca = 1 ORDER BY rowid LIMIT 1",
                                                   {t.Viga});
    const long long codigoViga = codigo->Long("CodigoPeca");
    t.p.ReabreTabelas();
    auto& tela = t.Abre();
    const std::pair<std::string, long long> escolhas[] = {{outra.Nome, codigoOutra}, {t.Viga, codigoViga}};
    int obra = 0;
    for (const auto& [nome, esperado] : escolhas) {
        SCOPED_TRACE(nome);
        tela.Inserindo();
        t.PreencheComoFixture("Cliente", "Obra " + std::to_string(++obra));
        t.Texto(4, nome);
        ASSERT_TRUE(tela.Gravando(true));
        auto rs = t.p.ctx.BancoDados->OpenSnapshot("SELECT CodigoViga FROM Calculos WHERE CodigoCalculo = ?",
                                                   {static_cast<long long>(t.p.ctx.CalculoAtual.CodigoCalculo)});
        EXPECT_EQ(rs->Long("CodigoViga"), esperado);
        EXPECT_EQ(t.Caixa(4).Texto().toStdString(), nome);
    }
}

TEST(TelaCargas, CarregaComResultadosLeOEstadoDoPadrao) {
    TelaTeste t;
    auto codigos = Calculos(t, 3);
    t.p.ctx.BancoDados->Execute("UPDATE Padrao SET UltimoCalculo = ?, CalculoEfetuado = -1",
                                {static_cast<long long>(codigos[2])});
    std::ofstream(t.p.Arquivo(ArquivoMomentos)) << "x";
    t.p.ReabreTabelas();
    auto& tela = t.Abre();
    EXPECT_TRUE(EhVerdadeiro(t.p.ctx.CalculoEfetuado));
    EXPECT_EQ(tela.PosicaoCalculo, 3);
    EXPECT_EQ(t.Caixa(1).Texto(), "Obra 3");
}

TEST(TelaCargas, MenuDeContextoEAjuda) {
    TelaTeste t;
    auto& tela = t.Abre();
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(tela.Pano[0], &e);
    tela.Inserindo();
    QApplication::sendEvent(tela.Pano[9], &e);
    EXPECT_EQ(t.amb.Menus, (std::vector<std::string>{"ID_EditarE", "ID_ArquivoE"}));
    QTest::keyClick(&tela, Qt::Key_F1);
    EXPECT_EQ(t.amb.Ajudas.size(), 1u);
}

// Names with quotes travel as values: the form-work is found and its code stored.
TEST(TelaCargas, FormaComAspasNoNomeEListasRecarregadas) {
    TelaTeste t;
    auto forma = FormaPilarP001();
    forma.Nome = "Pilar D'Ávila \"25\"";
    auto& tela = t.Abre();
    const auto codigo = InsereFormaFixture(*t.p.ctx.BancoDados, forma);
    t.p.ReabreTabelas();
    // The form-work editor refills the lists of the screen while it is loaded.
    tela.PreencheFormas();
    EXPECT_EQ(t.Caixa(3).ProcuraNaLista(QString::fromStdString(forma.Nome)), 1);
    tela.Inserindo();
    t.PreencheComoFixture("Cliente", "Obra");
    t.Texto(3, forma.Nome);
    ASSERT_TRUE(tela.Gravando(true));
    auto linha = t.p.ctx.BancoDados->OpenSnapshot("SELECT CodigoPilar FROM Calculos");
    EXPECT_EQ(linha->Long("CodigoPilar"), codigo);
    EXPECT_EQ(t.Caixa(3).Texto().toStdString(), forma.Nome);
}

// With the focus in the last box of page 0, a failed check on that page shows its message (which
// takes the activation from the screen and gives it back) and moves the focus to the faulty box: the
// page of the check stays in front, no page turns as if the user had left the last box. Nor is the
// blank date box filled when the screen comes back after a message.
TEST(TelaCargas, CaixaDeMensagemNaoTiraOFocoDaCaixa) {
    struct DialogoModal : DialogosRoteirizados {
        QWidget* tela = nullptr;
        std::int32_t Mostra(const Mensagem& m) override {
            QWidget caixa;
            caixa.show();
            caixa.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&caixa));
            caixa.close();
            tela->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(tela));
            return DialogosRoteirizados::Mostra(m);
        }
    };
    TelaTeste t;
    auto& tela = t.Abre();
    DialogoModal modal;
    modal.tela = &tela;
    t.p.ctx.dialogos = &modal;
    tela.Inserindo();
    t.PreencheComoFixture("Cliente", "Obra");
    t.Valor(6, 1.5);
    t.Caixa(8).setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(tela.Gravando(true));
    QApplication::processEvents();
    EXPECT_EQ(tela.CodigoValidacao, 6);
    EXPECT_EQ(tela.Pasta->currentIndex(), 0);
    EXPECT_TRUE(t.TemFoco(6));

    tela.Pasta->setCurrentIndex(0);
    t.Caixa(2).setFocus();
    QApplication::processEvents();
    t.Texto(2, "");
    ASSERT_TRUE(t.TemFoco(2));
    modal.Informacao("Aviso", "Texto");
    QApplication::processEvents();
    EXPECT_EQ(t.Caixa(2).Texto(), "");
}

// A number typed in a box's own way ("15,", "6,0") is stored as the number; after Gravar the box shows
// the stored value as the program writes it, whether it kept the focus or not.
TEST(TelaCargas, GravarMostraOsValoresGuardadosNoFormatoDaCaixa) {
    struct Caso {
        int caixa;
        const char* digitado; // typed with the decimal comma
        double valor;
    } casos[] = {{5, "15,", 15}, {6, "6,0", 6}, {20, "2,50", 2.5}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        TelaTeste t;
        Calculos(t, 2);
        auto& tela = t.Abre();
        tela.Alterando();
        auto* edicao = t.Caixa(c.caixa).Edicao();
        tela.Pasta->setCurrentIndex(PaginaDaCaixa(c.caixa));
        edicao->setFocus();
        QApplication::processEvents();
        edicao->selectAll();
        QTest::keyClicks(edicao, QString::fromLatin1(c.digitado));
        ASSERT_EQ(t.Caixa(c.caixa).Valor(), c.valor);
        ASSERT_TRUE(tela.Gravando(true));
        auto linha = t.p.ctx.BancoDados->OpenSnapshot("SELECT * FROM Calculos WHERE CodigoCalculo = ?",
                                                      {static_cast<long long>(t.p.ctx.CalculoAtual.CodigoCalculo)});
        EXPECT_EQ(linha->Double(CaixasCalculo()[static_cast<std::size_t>(c.caixa)].Membro), c.valor);
        const QString guardado = QString::fromStdString(TextoNumero(c.valor));
        EXPECT_EQ(t.Caixa(c.caixa).Texto(), guardado);
        EXPECT_EQ(edicao->text(), edicao->hasFocus() ? guardado : t.Caixa(c.caixa).TextoExibido());
        EXPECT_EQ(t.Caixa(c.caixa).TextoExibido(),
                  QString::fromStdString(Formata(c.valor, t.Caixa(c.caixa).Formato().toStdString())));
    }
}

// Browsing, before any run, to calculations whose beam form-work's slope was changed after they were
// stored and after the screen was loaded: box 25 shows the form-work's slope, the one the run takes,
// while the row keeps its own.
TEST(TelaCargas, NavegarMostraAInclinacaoDaFormaDaViga) {
    TelaTeste t;
    const auto codigos = Calculos(t, 3);
    auto& tela = t.Abre();
    ASSERT_EQ(t.Caixa(25).Valor(), InclinacaoFixture);
    t.p.ctx.BancoDados->Execute("UPDATE Elementos SET M07 = 5 WHERE NomePeca = ?", {t.Viga});
    for (int movimento : {2, 3, 1, 0}) {
        SCOPED_TRACE(movimento);
        tela.Movimento_Click(movimento);
        EXPECT_EQ(t.Caixa(25).Valor(), 5);
        EXPECT_EQ(t.Caixa(25).TextoExibido(), QString::fromStdString(Formata(5, t.Caixa(25).Formato().toStdString())));
    }
    EXPECT_FALSE(EhVerdadeiro(t.p.ctx.CalculoEfetuado));
    for (auto codigo : codigos)
        EXPECT_EQ(t.p.ctx.BancoDados->OpenSnapshot("SELECT Inclinacao FROM Calculos WHERE CodigoCalculo = ?",
                                                   {static_cast<long long>(codigo)})
                      ->Double("Inclinacao"),
                  InclinacaoFixture);
}

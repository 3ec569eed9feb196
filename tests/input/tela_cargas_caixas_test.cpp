// The boxes, options and gauge lists of the calculation screen: derived line loads and tie-rod
// values, the self weight that follows the beam, the structure and wall options, the modulus from
// the strength, the reference values, typing, entering and leaving boxes.
#include "data/calculo_peso.h"
#include "input/datas.h"
#include "tela_teste.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

struct Insercao : TelaTeste {
    Insercao() {
        Abre();
        tela->Inserindo();
    }
    const CalculoAtualDados& c() const { return p.ctx.CalculoAtual; }
};

} // namespace

TEST(CaixasCargas, CargasNaLinhaDoExemplo) {
    Insercao t;
    t.Valor(8, 5);
    t.Valor(16, 2);
    t.Valor(17, 10);
    t.Valor(18, 20);
    t.Valor(19, 25);
    t.Valor(20, 0);
    t.Valor(21, 100);
    EXPECT_DOUBLE_EQ(t.Caixa(22).Valor(), 225);
    EXPECT_DOUBLE_EQ(t.Caixa(23).Valor(), 350);
    EXPECT_EQ(t.Caixa(22).Edicao()->text(), "225");
    EXPECT_DOUBLE_EQ(t.c().CargaNoDezavazAemAC, 225);
    EXPECT_DOUBLE_EQ(t.c().CargaNoPorticoComAC, 350);
    // Without a purlin spacing the loads keep their values.
    t.Valor(16, 0);
    t.Valor(19, 50);
    EXPECT_DOUBLE_EQ(t.Caixa(23).Valor(), 350);
}

TEST(CaixasCargas, TiranteDoExemploEBitolaAusente) {
    Insercao t;
    t.Valor(12, 250);
    t.Valor(13, 2);
    t.Valor(14, 12.5);
    EXPECT_DOUBLE_EQ(t.Caixa(15).Valor(), 2.454);
    EXPECT_EQ(t.Caixa(15).Edicao()->text(), "2,45");
    EXPECT_DOUBLE_EQ(t.c().TiranteArea, 2.454);
    EXPECT_NEAR(t.p.ctx.Calculo.ResistenciaTirante, 6135, 1e-9);
    EXPECT_NEAR(t.p.ctx.Calculo.AreaTiranteM2, 0.0002454, 1e-15);
    // The area box writes itself again with the same value: the chain ends there.
    int mudancasArea = 0;
    QObject::connect(&t.Caixa(15), &CaixaEntrada::AlteraValor, [&] { ++mudancasArea; });
    t.Valor(13, 3);
    EXPECT_EQ(mudancasArea, 1);
    EXPECT_NEAR(t.c().TiranteArea, 3 * 1.227, 1e-12);
    t.Valor(14, 13);
    EXPECT_EQ(t.Caixa(15).Valor(), 0);
    EXPECT_EQ(t.p.ctx.Calculo.ResistenciaTirante, 0);
    EXPECT_EQ(t.p.ctx.Calculo.AreaTiranteM2, 0);
}

TEST(CaixasCargas, PesoProprioSegueOVaoAVigaEAInclinacao) {
    Insercao t;
    auto& ctx = t.p.ctx;
    auto peso = [&](const std::string& viga) {
        CalculoAtualDados copia = ctx.CalculoAtual;
        ctx.CalculoAtual.NomeViga = viga;
        ctx.Forma.ComprimentoPeca = 0;
        const double p = CalculoPeso(ctx, viga, 1);
        ctx.CalculoAtual = copia;
        return p;
    };
    t.Texto(4, t.Viga);
    EXPECT_NEAR(t.Caixa(25).Valor(), 11.3099, 1e-12) << "the slope of the beam form-work";
    t.Valor(8, 5);
    t.Valor(5, 16);
    const double v1 = peso(t.Viga);
    ASSERT_GT(v1, 0);
    EXPECT_DOUBLE_EQ(t.Caixa(21).Valor(), v1);
    const double carga1 = t.Caixa(22).Valor();
    // Another beam on the same slope and span weighs otherwise: the self weight and the loads follow.
    t.Texto(4, t.Viga2);
    const double v2 = peso(t.Viga2);
    ASSERT_NE(v1, v2);
    EXPECT_DOUBLE_EQ(t.Caixa(21).Valor(), v2);
    EXPECT_DOUBLE_EQ(t.c().PesoProprioNoPortico, v2);
    EXPECT_NEAR(t.Caixa(22).Valor() - carga1, v2 - v1, 1e-9);
    // The rafter lies at its form-work's slope: another slope stated for the calculation weighs it
    // along the same length.
    t.Valor(25, 20);
    EXPECT_DOUBLE_EQ(t.Caixa(21).Valor(), peso(t.Viga2));
    EXPECT_DOUBLE_EQ(t.Caixa(21).Valor(), v2);
}

// A beam none of whose segments lies within the piece is never a self weight of 0: the box keeps its
// value, the status bar names the form-work, and the calculation is kept from running.
TEST(CaixasCargas, PesoProprioDeVigaForaDaPecaNaoViraZero) {
    Insercao t;
    auto& ctx = t.p.ctx;
    t.Texto(4, t.Viga);
    t.Valor(8, 5);
    t.Valor(5, 16);
    const double antes = t.Caixa(21).Valor();
    ASSERT_GT(antes, 0);
    ctx.BancoDados->Execute("UPDATE Segmentos SET Inicio = Inicio - 100000, Fim = Fim - 100000 WHERE CodigoPeca = "
                            "(SELECT CodigoPeca FROM Elementos WHERE NomePeca = ?)",
                            {t.Viga});
    t.Valor(5, 18);
    EXPECT_DOUBLE_EQ(t.Caixa(21).Valor(), antes);
    EXPECT_DOUBLE_EQ(t.c().PesoProprioNoPortico, antes);
    EXPECT_TRUE(ctx.Calculo.PesoPecasFalhou);
    const std::string motivo = "os segmentos da fôrma \"" + t.Viga + "\" não cobrem nenhum trecho da peça";
    EXPECT_NE(ctx.Calculo.MotivoPesoPecas.find(motivo), std::string::npos) << ctx.Calculo.MotivoPesoPecas;
    EXPECT_NE(t.Ultimo(t.amb.Status).find(motivo), std::string::npos) << t.Ultimo(t.amb.Status);
}

TEST(CaixasCargas, OpcoesDeEstruturaELigacao) {
    Insercao t;
    auto& tela = *t.tela;
    auto& c = t.p.ctx.CalculoAtual;
    tela.Ligacao[0]->setChecked(true);
    EXPECT_TRUE(EhVerdadeiro(c.Rotulada));
    tela.OpcaoEstrutura[1]->setChecked(true);
    EXPECT_EQ(c.Estrutura, 1);
    EXPECT_TRUE(tela.Ligacao[1]->isChecked());
    EXPECT_FALSE(EhVerdadeiro(c.Rotulada));
    EXPECT_FALSE(t.Caixa(12).isEnabled());
    EXPECT_TRUE(tela.Portico[1]->isVisibleTo(&tela) && !tela.Portico[0]->isVisibleTo(&tela));
    tela.OpcaoEstrutura[2]->setChecked(true);
    EXPECT_TRUE(EhVerdadeiro(c.Rotulada));
    EXPECT_TRUE(tela.Ligacao[1]->isHidden());
    EXPECT_FALSE(tela.Ligacao[0]->isHidden());
    EXPECT_EQ(tela.Parede->text(), "Estrutura fechada com parede lateral");
    // The cantilever shows no joint and leaves the joint as it was.
    tela.OpcaoEstrutura[0]->setChecked(true);
    tela.Ligacao[0]->setChecked(true);
    tela.OpcaoEstrutura[3]->setChecked(true);
    EXPECT_TRUE(tela.Ligacao[0]->isHidden() && tela.Ligacao[1]->isHidden());
    EXPECT_TRUE(EhVerdadeiro(c.Rotulada));
    EXPECT_EQ(c.Estrutura, 3);
    tela.OpcaoEstrutura[0]->setChecked(true);
    EXPECT_TRUE(t.Caixa(12).isEnabled() && t.Caixa(15).isEnabled());
    EXPECT_EQ(tela.Parede->text(), "Estrutura fechada com paredes laterais");
    tela.OpcaoBeiral->setChecked(false);
    EXPECT_EQ(c.Beiral, Falso);
}

TEST(CaixasCargas, PainelDoVento) {
    Insercao t;
    auto& tela = *t.tela;
    auto visiveis = [&] {
        std::vector<bool> v;
        for (int i = 26; i <= 29; ++i) v.push_back(!t.Caixa(i).isHidden());
        return v;
    };
    auto esboco = [&] {
        for (int i = 0; i < 6; ++i)
            if (!tela.Vento[i]->isHidden()) return i;
        return -1;
    };
    EXPECT_EQ(esboco(), 0);
    tela.Parede->setChecked(false);
    EXPECT_EQ(esboco(), 1);
    EXPECT_EQ(visiveis(), (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(EhVerdadeiro(t.c().OpcaoParedes));
    tela.Parede->setChecked(true);
    EXPECT_EQ(visiveis(), (std::vector<bool>{true, true, true, true}));
    tela.OpcaoEstrutura[3]->setChecked(true);
    EXPECT_EQ(esboco(), 4);
    EXPECT_EQ(t.Caixa(27).pos(), QPoint(7080 / 15, 1260 / 15));
    EXPECT_EQ(t.Caixa(29).pos(), QPoint(6900 / 15, 1920 / 15));
    tela.OpcaoEstrutura[2]->setChecked(true);
    EXPECT_EQ(esboco(), 2);
    EXPECT_EQ(visiveis(), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(t.Caixa(27).pos(), QPoint(7080 / 15, 960 / 15));
    EXPECT_EQ(t.Caixa(29).pos(), QPoint(7380 / 15, 1920 / 15));
}

TEST(CaixasCargas, ModuloPeloFckEValoresDeReferencia) {
    Insercao t;
    auto& tela = *t.tela;
    t.Valor(9, 25);
    tela.OpcaoModulo->setChecked(true);
    EXPECT_EQ(t.Caixa(31).Valor(), 23800);
    EXPECT_EQ(t.c().ModuloEc, 23800);
    tela.OpcaoModulo->setChecked(false);
    t.Valor(9, 30);
    tela.OpcaoModulo->setChecked(true);
    EXPECT_EQ(t.Caixa(31).Valor(), 26072);
    tela.OpcaoModulo->setChecked(false);
    EXPECT_EQ(t.c().ModuloEc, 26072) << "clearing the option keeps the modulus";

    tela.BotaoReferencia[1]->click();
    EXPECT_EQ(t.c().ModuloEc, 25000);
    EXPECT_EQ(t.c().ModuloEs, 210000);
    tela.OpcaoModulo->setChecked(true);
    tela.BotaoReferencia[1]->click();
    EXPECT_FALSE(tela.OpcaoModulo->isChecked());
    EXPECT_EQ(t.c().ModuloEc, 25000);

    tela.Parede->setChecked(false);
    for (int i : {24, 26, 27, 28, 29}) t.Valor(i, 1);
    tela.BotaoReferencia[0]->click();
    EXPECT_TRUE(tela.Parede->isChecked());
    EXPECT_EQ(t.c().PressaoVento, 48);
    EXPECT_EQ(t.c().CoefTa, 1.2);
    EXPECT_EQ(t.c().CoefTb, 0.4);
    EXPECT_EQ(t.c().CoefParEsq, 0.7);
    EXPECT_EQ(t.c().CoefParDir, 0.5);
    for (int i : {32, 33, 34, 35, 36}) t.Valor(i, 9);
    tela.BotaoReferencia[2]->click();
    EXPECT_EQ(t.c().GamaE, 1.4);
    EXPECT_EQ(t.c().GamaS, 1.15);
    EXPECT_EQ(t.c().GamaC, 1.4);
    EXPECT_EQ(t.c().GamaF, 2);
    EXPECT_EQ(t.c().Flecha, 250);
}

TEST(CaixasCargas, BotoesDasBitolas) {
    Insercao t;
    auto& tela = *t.tela;
    tela.Lista[0]->setCurrentRow(0);
    tela.Botao[0]->click();
    EXPECT_EQ(t.p.dialogos.Mostradas.back().Titulo, "Apenas 2 bitolas");
    EXPECT_EQ(t.p.dialogos.Mostradas.back().Texto, "Só 2 bitolas podem ser escolhidas !");
    EXPECT_EQ(t.c().Ferro1, 10);
    EXPECT_EQ(t.c().Ferro2, 12.5);
    tela.Lista[1]->setCurrentRow(1);
    tela.Botao[2]->click();
    EXPECT_EQ(t.c().Ferro1, 12.5);
    EXPECT_EQ(t.c().Ferro2, 10);
    tela.Lista[1]->setCurrentRow(0);
    emit tela.Lista[1]->itemDoubleClicked(tela.Lista[1]->item(0));
    EXPECT_EQ(t.c().Ferro1, 10);
    EXPECT_EQ(t.c().Ferro2, 0);
    EXPECT_EQ(tela.Lista[0]->item(6)->text(), "12,5") << "back in its place among the available ones";
    // A current item that is not selected is no choice.
    tela.Lista[0]->setCurrentRow(0);
    tela.Lista[0]->clearSelection();
    tela.Botao[0]->click();
    EXPECT_EQ(tela.Lista[1]->count(), 1);
    EXPECT_EQ(t.c().Ferro2, 0);
    tela.Lista[1]->setCurrentRow(0);
    tela.Lista[1]->clearSelection();
    tela.Botao[1]->click();
    EXPECT_EQ(t.c().Ferro1, 10);
}

TEST(CaixasCargas, DigitarEntrarESair) {
    Insercao t;
    auto& tela = *t.tela;
    // A point typed into a decimal box becomes the comma.
    t.Caixa(6).setFocus();
    QTest::keyClicks(t.Caixa(6).Edicao(), "2.5");
    EXPECT_EQ(t.Caixa(6).Texto(), "2,5");
    EXPECT_EQ(t.c().PeDireito, 2.5);
    // Entering the blank date box fills today.
    t.Caixa(2).setFocus();
    QApplication::processEvents();
    EXPECT_EQ(t.Caixa(2).Texto().toStdString(), DataDeHoje());
    EXPECT_EQ(t.c().Cadastro, DataDeHoje());
    // Leaving the last box of a page shows the next one, with the focus on its first box.
    t.Caixa(8).setFocus();
    QTest::keyClick(t.Caixa(8).Edicao(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(tela.Pasta->currentIndex(), 1);
    EXPECT_TRUE(t.TemFoco(9));
    // The deflection limit is whole: a half goes to the even neighbour.
    t.Texto(36, "251");
    t.Caixa(36).DefineValor(251.5);
    EXPECT_EQ(t.c().Flecha, 252);
}

// The date is typed day first with slashes or dashes, whatever the locale of the desktop; one the
// check refuses says the form it takes.
TEST(CaixasCargas, DataDigitadaComBarrasOuHifens) {
    struct Caso {
        const char* digitado;
        const char* gravado; // "" refused
    };
    const Caso casos[] = {
        {"13/12/2026", "2026-12-13"}, {"13-12-2026", "2026-12-13"}, {"5/3/2024", "2024-03-05"},
        {"12/13/2026", ""},           {"13/12", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        Insercao t;
        t.PreencheComoFixture("Cliente", "Galpão");
        t.Caixa(2).setFocus();
        t.Caixa(2).Edicao()->selectAll();
        QTest::keyClicks(t.Caixa(2).Edicao(), c.digitado);
        t.Caixa(0).setFocus();
        t.p.dialogos.Mostradas.clear();
        const bool gravou = t.tela->Gravando(true);
        EXPECT_EQ(gravou, *c.gravado != 0);
        if (gravou) {
            EXPECT_EQ(t.p.ctx.BancoDados->OpenSnapshot("SELECT Cadastro FROM Calculos")->Values().at(0).AsText().substr(0, 10),
                      c.gravado);
        } else {
            ASSERT_EQ(t.p.dialogos.Mostradas.size(), 1u);
            EXPECT_EQ(t.p.dialogos.Mostradas[0].Texto, "Preencha a data de cadastro (dd/mm/aaaa)");
        }
    }
}

TEST(CaixasCargas, ObrasDoClienteAoSairDoNome) {
    TelaTeste t;
    for (const char* obra : {"Galpão 2", "Galpão 1"}) {
        auto c = CalculoFixture(0, false, t.Pilar, t.Viga, obra);
        c.Nome = "D'Ávila & Cia'; DROP TABLE Calculos; --";
        InsereCalculoFixture(*t.p.ctx.BancoDados, c);
    }
    t.p.ReabreTabelas();
    auto& tela = t.Abre();
    // While browsing, leaving the name box leaves the works as they were.
    t.Caixa(1).LimpaLista();
    t.Caixa(0).setFocus();
    t.Caixa(1).setFocus();
    EXPECT_TRUE(t.Caixa(1).Itens().isEmpty());
    tela.Inserindo();
    t.Texto(0, "D'Ávila & Cia'; DROP TABLE Calculos; --");
    t.Caixa(0).setFocus();
    t.Caixa(1).setFocus();
    EXPECT_EQ(t.Caixa(1).Itens(), (QStringList{"Galpão 1", "Galpão 2"}));
    EXPECT_EQ(t.Linhas(), 2);
}

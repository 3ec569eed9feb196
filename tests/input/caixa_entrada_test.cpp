// The entry box: key filter, value and text, change only on a real change, format, list, locks.
#include "input/caixa_entrada.h"

#include <QApplication>
#include <QLineEdit>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vendrix;

// Each row gives the key FiltraTecla returns: the key to insert, a replacement for it, or 0 to
// drop it. In a Decimal box holding "2", both '.' and ',' come back as ',', the separator the test
// application sets. Once "2,5" holds a separator, either key gives 0. Decimal drops '-' and
// letters, and Inteiro also drops both separators. The control codes 8, 13 and 9 come back
// unchanged, and Texto and Data boxes let '-' and '/' through.
TEST(FiltraTecla, PorTipoDeCaixa) {
    struct Caso {
        TipoDado tipo;
        const char* texto;
        int tecla;
        int esperado;
    };
    const Caso casos[] = {
        {TipoDado::Decimal, "2", '.', ','},  {TipoDado::Decimal, "2", ',', ','},
        {TipoDado::Decimal, "2,5", ',', 0},  {TipoDado::Decimal, "2,5", '.', 0},
        {TipoDado::Decimal, "", '-', 0},     {TipoDado::Decimal, "", 'a', 0},
        {TipoDado::Decimal, "", '7', '7'},   {TipoDado::Decimal, "", 8, 8},
        {TipoDado::Decimal, "", 13, 13},     {TipoDado::Inteiro, "", '5', '5'},
        {TipoDado::Inteiro, "", '-', 0},     {TipoDado::Inteiro, "", '.', 0},
        {TipoDado::Inteiro, "", ',', 0},     {TipoDado::Inteiro, "", 9, 9},
        {TipoDado::Texto, "", '-', '-'},     {TipoDado::Data, "", '/', '/'},
    };
    // The box text and key code go into the failure message so a failing row can be told apart
    // from the others.
    for (const auto& c : casos)
        EXPECT_EQ(FiltraTecla(c.tipo, c.texto, c.tecla), c.esperado) << c.texto << " + " << c.tecla;
}

namespace {

// Two boxes, with indices 7 and 8, share one layout so that focus can pass from the first box to
// the second. Only the first box's change, enter and leave signals are counted.
struct Janela {
    QWidget janela;
    CaixaEntrada* caixa;
    CaixaEntrada* outra;
    int mudancas = 0;
    std::vector<std::string> eventos; // entering and leaving the first box
    Janela() {
        auto* l = new QVBoxLayout(&janela);
        // The index given to the constructor is what every signal carries, as the check inside the
        // AlteraValor handler shows.
        caixa = new CaixaEntrada(7, &janela);
        outra = new CaixaEntrada(8, &janela);
        l->addWidget(caixa);
        l->addWidget(outra);
        QObject::connect(caixa, &CaixaEntrada::AlteraValor, [this](int i) {
            EXPECT_EQ(i, 7);
            ++mudancas;
        });
        QObject::connect(caixa, &CaixaEntrada::AoEntrar,
                         [this](int i) { eventos.push_back("entra " + std::to_string(i)); });
        QObject::connect(caixa, &CaixaEntrada::AoSair,
                         [this](int i) { eventos.push_back("sai " + std::to_string(i)); });
    }
};

} // namespace

TEST(CaixaEntrada, DigitarPontoViraVirgulaESegundaVirgulaCai) {
    Janela j;
    j.caixa->DefineTipoDado(TipoDado::Decimal);
    j.janela.show();
    j.caixa->setFocus();
    // Traced key by key: '2' is kept, '.' becomes ',', '5' is kept, the second ',' is dropped, '-'
    // is dropped and '3' is kept, which leaves "2,53".
    QTest::keyClicks(j.caixa->Edicao(), "2.5,-3");
    EXPECT_EQ(j.caixa->Texto(), "2,53");
    EXPECT_DOUBLE_EQ(j.caixa->Valor(), 2.53);
}

TEST(CaixaEntrada, MudancaSoQuandoOValorMuda) {
    Janela j;
    j.caixa->DefineTipoDado(TipoDado::Decimal);
    // The first value written into an empty box counts as a change.
    j.caixa->DefineValor(2.454);
    EXPECT_EQ(j.mudancas, 1);
    j.caixa->DefineValor(2.454);
    j.caixa->DefineTexto("2,454");
    EXPECT_EQ(j.mudancas, 1);
    // The change test compares numbers, not spellings, so "2,4540" reads back as 2.454 and sends
    // nothing.
    j.caixa->DefineTexto("2,4540");
    EXPECT_EQ(j.mudancas, 1) << "the same number in another spelling is no change";
    // An empty box reads as 0 but has TemNumero false, so writing 0 into it afterwards is still a
    // change.
    j.caixa->DefineTexto("");
    EXPECT_EQ(j.mudancas, 2);
    EXPECT_DOUBLE_EQ(j.caixa->Valor(), 0);
    EXPECT_FALSE(j.caixa->TemNumero());
    j.caixa->DefineValor(0);
    EXPECT_EQ(j.mudancas, 3) << "0 written into an empty box is a value";

    // This box keeps its default type and is compared by its text, so the same word written twice
    // signals once.
    CaixaEntrada texto;
    int n = 0;
    QObject::connect(&texto, &CaixaEntrada::AlteraValor, [&n] { ++n; });
    texto.DefineTexto("Obra");
    texto.DefineTexto("Obra");
    EXPECT_EQ(n, 1);
}

TEST(CaixaEntrada, EscritaDentroDoProprioAvisoTermina) {
    // A handler that writes its own box again (the tie-rod area does) ends after one nested run.
    CaixaEntrada caixa;
    caixa.DefineTipoDado(TipoDado::Decimal);
    int chamadas = 0;
    // Trace: DefineValor(5) signals once, and the handler writes 2.454, which signals a second
    // time. The handler then writes 2.454 again, which changes nothing and sends nothing, so the
    // recursion stops at 2 calls.
    QObject::connect(&caixa, &CaixaEntrada::AlteraValor, [&] {
        ++chamadas;
        caixa.DefineValor(2 * 1.227);
    });
    caixa.DefineValor(5);
    EXPECT_EQ(chamadas, 2);
    EXPECT_DOUBLE_EQ(caixa.Valor(), 2.454);
}

TEST(CaixaEntrada, FormatoDeExibicaoNaoArredondaOValor) {
    Janela j;
    j.caixa->DefineTipoDado(TipoDado::Decimal);
    // The format changes only the text shown; "####.##" shows 2,45 while Valor still holds 2.454.
    j.caixa->DefineFormato("####.##");
    j.caixa->DefineValor(2.454);
    EXPECT_EQ(j.caixa->Edicao()->text(), "2,45");
    EXPECT_DOUBLE_EQ(j.caixa->Valor(), 2.454);
    j.caixa->DefineFormato("#");
    j.caixa->DefineValor(0);
    // With the format "#", a 0 is shown as an empty edit.
    EXPECT_EQ(j.caixa->Edicao()->text(), "");
    j.janela.show();
    j.caixa->DefineValor(225.4);
    j.caixa->setFocus();
    // Events are processed so that the focus change reaches the box before its text is read.
    QApplication::processEvents();
    EXPECT_EQ(j.caixa->Edicao()->text(), "225,4") << "the whole number while typing";
    j.outra->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(j.caixa->Edicao()->text(), "225");
}

TEST(CaixaEntrada, InteiroMinimoZeroESomenteLeitura) {
    Janela j;
    j.caixa->DefineTipoDado(TipoDado::Inteiro);
    // An Inteiro box stores 250.5 as 250.
    j.caixa->DefineValor(250.5);
    EXPECT_DOUBLE_EQ(j.caixa->Valor(), 250);
    j.caixa->DefineTipoDado(TipoDado::Decimal);
    // With the minimum set to zero, writing -3 stores 0.
    j.caixa->DefineMinimoZero(true);
    j.caixa->DefineValor(-3);
    EXPECT_DOUBLE_EQ(j.caixa->Valor(), 0);

    j.caixa->DefineSomenteLeitura(true);
    j.janela.show();
    j.caixa->setFocus();
    // Keys typed into a read-only box leave its value at the 0 it held.
    QTest::keyClicks(j.caixa->Edicao(), "12");
    EXPECT_DOUBLE_EQ(j.caixa->Valor(), 0);
}

// A number over the box's largest is refused as it comes in, pasted or typed: the box keeps what
// it held.
TEST(CaixaEntrada, NumeroAcimaDoMaximoRecusado) {
    Janela j;
    j.caixa->DefineTipoDado(TipoDado::Decimal);
    j.caixa->DefineMaximo(100000);
    j.caixa->DefineValor(450);
    j.janela.show();
    j.caixa->setFocus();
    // Selecting all first means the paste would replace 450 entirely; being refused, it leaves
    // both the text and the value untouched.
    j.caixa->Edicao()->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("100000000000000000000"));
    j.caixa->Edicao()->paste();
    EXPECT_DOUBLE_EQ(j.caixa->Valor(), 450);
    EXPECT_EQ(j.caixa->Texto(), "450");
    j.caixa->Edicao()->selectAll();
    // Keys are checked one at a time: "100000" is accepted, and the seventh digit would make
    // 1000000, above the maximum, so it is refused.
    QTest::keyClicks(j.caixa->Edicao(), "1000000");
    EXPECT_DOUBLE_EQ(j.caixa->Valor(), 100000);
    j.caixa->Edicao()->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("99999,5"));
    // 99999,5 lies under the maximum and is taken whole, fraction included.
    j.caixa->Edicao()->paste();
    EXPECT_DOUBLE_EQ(j.caixa->Valor(), 99999.5);
}

TEST(CaixaEntrada, ListaSoDeEscolhaRecusaDigitacao) {
    Janela j;
    // With the arguments true, true the box takes no typed letters, only a choice from its list.
    j.caixa->DefineLista(true, true);
    for (const char* a : {"CA25A", "CA50A"}) j.caixa->AdicionaItem(a);
    j.janela.show();
    j.caixa->setFocus();
    QTest::keyClicks(j.caixa->Edicao(), "XX");
    EXPECT_EQ(j.caixa->Texto(), "");
    // EscolheItem counts from 0, so item 1 is "CA50A", and picking it signals once.
    j.caixa->EscolheItem(1);
    EXPECT_EQ(j.caixa->Texto(), "CA50A");
    EXPECT_EQ(j.mudancas, 1);
    // ProcuraNaLista returns a position counted from 1, and 0 for a name not in the list or for
    // any name once the list is cleared.
    EXPECT_EQ(j.caixa->ProcuraNaLista("CA50A"), 2);
    EXPECT_EQ(j.caixa->ProcuraNaLista("CA60A"), 0);
    j.caixa->LimpaLista();
    EXPECT_EQ(j.caixa->ProcuraNaLista("CA50A"), 0);
}

TEST(CaixaEntrada, ListaOrdenada) {
    CaixaEntrada c;
    c.DefineLista(true, false, true);
    // The third argument keeps the items sorted. "Álvaro" still comes first, which a plain byte
    // comparison would not give, since the first UTF-8 byte of 'Á' is above every ASCII letter.
    for (const char* n : {"Silva", "Álvaro", "Moura"}) c.AdicionaItem(n);
    EXPECT_EQ(c.Itens(), (QStringList{"Álvaro", "Moura", "Silva"}));
}

TEST(CaixaEntrada, EnterAvancaComoTabEEventosDeFoco) {
    Janela j;
    j.janela.show();
    // The window is made active so that focus events reach the boxes on the test platform.
    QApplication::setActiveWindow(&j.janela);
    j.caixa->setFocus();
    QApplication::processEvents();
    // Return moves focus to the next box as Tab would, so box 7 records its enter and then its
    // leave.
    QTest::keyClick(j.caixa->Edicao(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(j.outra->Edicao()->hasFocus());
    EXPECT_EQ(j.eventos, (std::vector<std::string>{"entra 7", "sai 7"}));
}

TEST(CaixaEntrada, OutraJanelaNaFrenteNaoEntraNemSai) {
    // A message box comes to the front and goes: the box kept the focus of its window all along.
    Janela j;
    j.janela.show();
    j.caixa->setFocus();
    // Waiting for activation lets the first focus event, "entra 7", arrive before the list is
    // checked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j.janela));
    QApplication::processEvents();
    EXPECT_EQ(j.eventos, std::vector<std::string>{"entra 7"}) << "the first activation enters the box";
    QWidget mensagem;
    mensagem.show();
    mensagem.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mensagem));
    mensagem.close();
    j.janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j.janela));
    QApplication::processEvents();
    EXPECT_TRUE(j.caixa->Edicao()->hasFocus());
    // Losing and regaining the whole window leaves the list unchanged. Only moving focus to
    // another box inside the window records "sai 7".
    EXPECT_EQ(j.eventos, std::vector<std::string>{"entra 7"});
    j.outra->setFocus();
    EXPECT_EQ(j.eventos, (std::vector<std::string>{"entra 7", "sai 7"}));
}

TEST(CaixaEntrada, DataMostradaNoFormatoDaCaixa) {
    Janela j;
    j.caixa->DefineTipoDado(TipoDado::Data);
    j.caixa->DefineFormato("dd-mm-yyyy");
    j.janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j.janela));
    j.caixa->setFocus();
    QTest::keyClicks(j.caixa->Edicao(), "5/3/24");
    // While the box has focus, the text stays as typed.
    EXPECT_EQ(j.caixa->Edicao()->text(), "5/3/24") << "as typed while typing";
    j.outra->setFocus();
    // On leaving, the date is rewritten in the box's format, and the two-digit year 24 becomes
    // 2024.
    EXPECT_EQ(j.caixa->Edicao()->text(), "05-03-2024");
    j.caixa->DefineTexto("ontem");
    EXPECT_EQ(j.caixa->Edicao()->text(), "ontem") << "a text that is no date shows as it is";
}

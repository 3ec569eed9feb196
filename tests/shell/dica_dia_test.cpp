// The tip of the day: counting and reading the tips file, wrap-around, blank tips, the options it
// reads and stores; and the program's own tips file.
#include "apoio_testes.h"

#include "shell/dica_dia.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

namespace vendrix::shell {
namespace {

// Tip 0, then tips 1..n between separators, a last unused block and the closing separator.
QString ArquivoDeDicas(int n, int dicaEmBranco = -1) {
    // Lines end in CRLF. For n = 2 the text is tip 0, then "*" and tip 1, "*" and tip 2, "*" and a
    // block numbered 3, and a closing "*", that is n + 2 separators. The block numbered
    // dicaEmBranco holds only spaces.
    QString s = QStringLiteral("Bem-vindo\r\n");
    for (int i = 1; i <= n + 1; ++i) {
        s += QStringLiteral("*\r\n");
        s += i == dicaEmBranco ? QStringLiteral("   \r\n") : QStringLiteral("Dica %1\r\nsegunda linha\r\n").arg(i);
    }
    return s + QStringLiteral("*\r\n");
}

TEST(Dicas, ContagemELeitura) {
    const QString dicas = ArquivoDeDicas(10);
    // SomaDicas is the separator count minus two: twelve separators give 10, and empty text, with
    // none, gives -2.
    EXPECT_EQ(SomaDicas(dicas), 10); // twelve separators
    // TextoDica returns one block with its lines ended by CRLF. Block 0 is the text before the
    // first separator; block 12 lies past the last separator and gives nullopt.
    EXPECT_EQ(TextoDica(dicas, 0), QStringLiteral("Bem-vindo\r\n"));
    EXPECT_EQ(TextoDica(dicas, 3), QStringLiteral("Dica 3\r\nsegunda linha\r\n"));
    EXPECT_EQ(TextoDica(dicas, 12), std::nullopt);
    EXPECT_EQ(SomaDicas({}), -2);
    // Lines ended by a bare carriage return read the same; "* " is not a separator.
    EXPECT_EQ(SomaDicas(QStringLiteral("a\r*\r* \rb\r*\r*\r")), 1);
    // In this text, block 1 holds the lines "* " and "b", each given back with CRLF even though
    // the source used a bare CR.
    EXPECT_EQ(TextoDica(QStringLiteral("a\r*\r* \rb\r*\r*\r"), 1), QStringLiteral("* \r\nb\r\n"));
    // A block that holds only spaces reads as nullopt, the same as a block that does not exist.
    EXPECT_EQ(TextoDica(ArquivoDeDicas(5, 2), 2), std::nullopt);
    // NumeroDaDica pads to three digits with leading zeros, and a three-digit number comes back
    // unchanged.
    EXPECT_EQ(NumeroDaDica(7), QStringLiteral("007"));
    EXPECT_EQ(NumeroDaDica(123), QStringLiteral("123"));
}

// The fixture writes the tips file into a program folder with no database, then opens a visible
// DicaDia on that file with the folder's settings and sound recorder.
class JanelaDica : public ::testing::Test {
protected:
    void EscreveDicas(const QString& conteudo) {
        QFile f(Arquivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo.toUtf8());
    }
    QString Arquivo() const { return p.Arquivo(QStringLiteral("DicasDoDia.txt")); }
    std::unique_ptr<DicaDia> Abre() {
        auto dica = std::make_unique<DicaDia>(*p.Cfg, &p.Sons, nullptr, Arquivo());
        dica->show();
        return dica;
    }
    teste::PastaPrograma p{false};
};

// On the first opening, with no stored number, tip 0 is shown without its trailing line break and
// the option is unticked. The number 0 is stored as soon as the window opens.
TEST_F(JanelaDica, PrimeiraAberturaMostraADicaZeroESemOpcaoDesmarcada) {
    EscreveDicas(ArquivoDeDicas(10));
    auto dica = Abre();
    EXPECT_EQ(dica->TotalDicas(), 10);
    EXPECT_EQ(dica->DicaAtual(), 0);
    EXPECT_EQ(dica->NumeroMostrado(), QStringLiteral("000"));
    EXPECT_EQ(dica->TextoMostrado(), QStringLiteral("Bem-vindo"));
    EXPECT_FALSE(dica->Checar()->isChecked());
    EXPECT_EQ(p.Cfg->LeTexto(Grupo::Usuario, Chave::NumeroDica), QStringLiteral("0"));
    dica->close();
    // Closing unticked stores 0: the tips do not open at the next start.
    EXPECT_EQ(p.Cfg->LeTexto(Grupo::Usuario, Chave::DicaSetada), QStringLiteral("0"));
    EXPECT_EQ(p.Cfg->LeTexto(Grupo::Usuario, Chave::NumeroDica), QStringLiteral("0"));
}

// A stored 10 opens on tip 10, shown as "010". Next from the last tip wraps to 1, and Previous
// from 1 wraps back to 10; each step plays sound 8. The close button stores the current number.
TEST_F(JanelaDica, ProximaEAnteriorDaoAVolta) {
    EscreveDicas(ArquivoDeDicas(10));
    p.Cfg->GravaInteiro(Grupo::Usuario, Chave::NumeroDica, 10);
    auto dica = Abre();
    EXPECT_EQ(dica->NumeroMostrado(), QStringLiteral("010"));
    dica->Proxima();
    EXPECT_EQ(dica->DicaAtual(), 1);
    EXPECT_TRUE(dica->TextoMostrado().startsWith(QStringLiteral("Dica 1")));
    dica->Anterior();
    EXPECT_EQ(dica->DicaAtual(), 10);
    EXPECT_EQ(p.Sons.Tocados, (std::vector<int>{8, 8}));
    dica->BotaoFechar()->click();
    EXPECT_EQ(p.Cfg->LeTexto(Grupo::Usuario, Chave::NumeroDica), QStringLiteral("10"));
}

// A stored number beyond the total, 9 with only 4 tips, starts again at tip 1 rather than stopping
// at the last tip.
TEST_F(JanelaDica, NumeroGuardadoAlemDoTotalVoltaAUm) {
    EscreveDicas(ArquivoDeDicas(4));
    p.Cfg->GravaInteiro(Grupo::Usuario, Chave::NumeroDica, 9);
    EXPECT_EQ(Abre()->DicaAtual(), 1);
}

// Moving from tip 2 to the blank tip 3 changes the number label to "003" but leaves tip 2's text
// on screen.
TEST_F(JanelaDica, DicaEmBrancoMudaONumeroEMantemOTexto) {
    EscreveDicas(ArquivoDeDicas(5, 3));
    p.Cfg->GravaInteiro(Grupo::Usuario, Chave::NumeroDica, 2);
    auto dica = Abre();
    const QString antes = dica->TextoMostrado();
    dica->Proxima();
    EXPECT_EQ(dica->NumeroMostrado(), QStringLiteral("003"));
    EXPECT_EQ(dica->TextoMostrado(), antes);
}

// With no file the total is -2, as SomaDicas gives for empty text. The label shows "001" and the
// text area shows a fixed title.
TEST_F(JanelaDica, SemArquivoNaoHaDicas) {
    auto dica = Abre();
    EXPECT_EQ(dica->TotalDicas(), -2);
    EXPECT_EQ(dica->NumeroMostrado(), QStringLiteral("001"));
    EXPECT_EQ(dica->TextoMostrado(), QStringLiteral("Conselhos do dia"));
}

// Ticking the box writes "-1" to DicaSetada at once, without waiting for the window to close.
TEST_F(JanelaDica, MarcarAOpcaoGravaNaHora) {
    EscreveDicas(ArquivoDeDicas(3));
    auto dica = Abre();
    dica->Checar()->click();
    EXPECT_EQ(p.Cfg->LeTexto(Grupo::Usuario, Chave::DicaSetada), QStringLiteral("-1"));
}

// Checks the tips file shipped with the program: it has at least twelve tips, and every block from
// 0 through the count holds text.
TEST(Dicas, ArquivoDoProgramaTemUmaDuziaDeDicas) {
    QFile f(QStringLiteral(VENDRIX_RECURSOS "/DicasDoDia.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString dicas = QString::fromUtf8(f.readAll());
    EXPECT_GE(SomaDicas(dicas), 12);
    // n runs through SomaDicas inclusive, because tips are numbered from 1 and tip 0 comes before
    // the first separator.
    for (int n = 0; n <= SomaDicas(dicas); ++n) EXPECT_TRUE(TextoDica(dicas, n).has_value()) << n;
}

} // namespace
} // namespace vendrix::shell

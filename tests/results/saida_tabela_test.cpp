// The result-table window over a calculation of the fixture program: the grid of each layout, its
// widths, alignment and row colours, the print flag, and the printed sheet read back from its PDF.
#include "results/saida_tabela.h"

#include "saidas_apoio.h"

#include "base/numeros.h"
#include "engine/registros_projeto.h"
#include "engine/registros_resultado.h"

#include <QFile>
#include <QHeaderView>
#include <QPrinter>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace vendrix::resultados {
namespace {

using teste::CalculoExecutado;

// Each test gets one executed calculation; ofertas collects every print-tool offer made through
// the link, and Abre writes the table type and piece into the shared state before it constructs
// the window.
struct JanelaTabela : ::testing::Test {
    CalculoExecutado calc;
    std::vector<bool> ofertas;
    LigacaoSaida Ligacao() {
        // The second member of the link, the help callback, is left empty here; only the F1 test
        // supplies one.
        return {[this](bool v) { ofertas.push_back(v); }, {}};
    }
    // The default width of 1215 px is the one whose column width is worked out in
    // EachLayoutOnTheGrid.
    std::unique_ptr<SaidaTabela> Abre(std::int16_t tipo, std::int16_t peca, int largura = 1215) {
        calc.estado.TipoTabela = tipo;
        calc.ctx.Forma.TipoPecaAtual = peca;
        return std::make_unique<SaidaTabela>(calc.ctx, calc.estado, largura, Ligacao());
    }
};

TEST_F(JanelaTabela, EachLayoutOnTheGrid) {
    const auto barras = LeArquivo<RegistroArmadura>(calc.f.Arquivo(ArquivoArmadura));
    ASSERT_FALSE(barras.empty());
    struct Caso { std::int16_t tipo, peca; int linhasCabecalho; std::size_t linhas; };
    // Types 1 and 2 give 39 rows for either piece, under 3 and 2 header rows; type 3 lists one row
    // per bar of the reinforcement file under a single header row.
    const Caso casos[] = {{1, 0, 3, 39}, {1, 1, 3, 39}, {2, 0, 2, 39}, {2, 1, 2, 39}, {3, 1, 1, barras.size()}};
    for (const auto& c : casos) {
        // The trace key is type * 10 + piece, so 21 stands for type 2 on piece 1.
        SCOPED_TRACE(c.tipo * 10 + c.peca);
        auto s = Abre(c.tipo, c.peca);
        EXPECT_EQ(s->windowTitle(), QString::fromUtf8("Esforços na Estrutura"));
        QTableWidget& g = *s->Tabela();
        QTableWidget& h = *s->Cabecalho();
        ASSERT_EQ(h.rowCount(), c.linhasCabecalho);
        ASSERT_EQ(g.rowCount(), static_cast<int>(c.linhas));
        // Type 3 has 6 columns and the others 12; only the 12-column layouts span the first header
        // cell across the whole width.
        ASSERT_EQ(g.columnCount(), c.tipo == 3 ? 6 : 12);
        if (c.tipo != 3) {
            EXPECT_EQ(h.columnSpan(0, 0), 12);
        }
        // 1215 px = 18225 twips: W = (18225 - 440) / 12 = 1482 twips, 99 px.
        for (int col = 0; col < g.columnCount(); ++col) {
            // Column 1 of type 3 keeps the header's default section size instead of the computed
            // width; the header table matches the grid column by column.
            const int w = (c.tipo == 3 && col == 1) ? g.horizontalHeader()->defaultSectionSize() : 99;
            EXPECT_EQ(g.columnWidth(col), w) << col;
            EXPECT_EQ(h.columnWidth(col), w) << col;
        }
        // Odd rows in the button-face colour, even rows white, black text.
        EXPECT_TRUE(g.alternatingRowColors());
        EXPECT_EQ(g.palette().color(QPalette::Base), s->palette().color(QPalette::Button));
        EXPECT_EQ(g.palette().color(QPalette::AlternateBase), QColor(Qt::white));
        EXPECT_EQ(g.palette().color(QPalette::Text), QColor(Qt::black));
        for (int r = 0; r < g.rowCount(); ++r)
            for (int col = 0; col < g.columnCount(); ++col) {
                const QTableWidgetItem* it = g.item(r, col);
                ASSERT_NE(it, nullptr);
                // Only the first column of type 3 is left-aligned and every other cell is centred;
                // each cell's text must equal the text in Dados().Linhas at the same row and
                // column.
                const Qt::Alignment horizontal = (c.tipo == 3 && col == 0) ? Qt::AlignLeft : Qt::AlignHCenter;
                EXPECT_EQ(Qt::Alignment(it->textAlignment()) & Qt::AlignHorizontal_Mask, horizontal);
                EXPECT_EQ(it->text().toStdString(), s->Dados().Linhas[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)].Texto);
            }
    }
    // Station 38 of the column stands at the column's height.
    auto s = Abre(1, 0);
    // Index 38 is the last of the 39 rows, formatted with two decimals.
    EXPECT_EQ(s->Tabela()->item(38, 0)->text(), QString::fromStdString(Formata(calc.ctx.CalculoAtual.PeDireito, "0.00")));
    // Row 2 of type 1's three header rows holds the per-column captions, and column 8 is "Momento
    // Positivo".
    EXPECT_EQ(s->Cabecalho()->item(2, 8)->text(), QStringLiteral("Momento Positivo"));
}

TEST_F(JanelaTabela, PrintToolFollowsTheWindowAndResizeKeepsTheWidths) {
    {
        auto s = Abre(2, 1);
        // Opening sets MostrandoTabela; destroying the window at the end of this block clears it
        // and withdraws the print tool, which gives the offers {true, false}.
        EXPECT_TRUE(EhVerdadeiro(calc.estado.MostrandoTabela));
        s->resize(1215, 700);
        // Widths taken at 1215 px must survive a shrink to 500 px, so the columns keep their
        // widths rather than following the window.
        const auto antes = s->Larguras();
        s->resize(500, 300);
        EXPECT_EQ(s->Larguras(), antes);
    }
    EXPECT_FALSE(EhVerdadeiro(calc.estado.MostrandoTabela));
    EXPECT_EQ(ofertas, (std::vector<bool>{true, false}));

    // A TipoTabela of no table leaves the grid empty, yet the print tool is offered.
    ofertas.clear();
    auto s = Abre(4, 0);
    EXPECT_EQ(s->Tabela()->columnCount(), 0);
    EXPECT_EQ(s->Tabela()->rowCount(), 0);
    // Only one offer is made, because this window is still open.
    EXPECT_EQ(ofertas, std::vector<bool>{true});
}

TEST_F(JanelaTabela, F1OpensTheHelpPageAndOtherKeysDoNothing) {
    calc.estado.TipoTabela = 1;
    std::vector<int> paginas;
    // Only the help callback is given, and it collects the page numbers that are asked for.
    SaidaTabela s(calc.ctx, calc.estado, 1000, {{}, [&](int n) { paginas.push_back(n); }});
    // Escape is sent first; afterwards the only help request is AjudaSaidas, and the grid still
    // holds its 39 rows.
    QTest::keyClick(&s, Qt::Key_Escape);
    QTest::keyClick(s.Tabela(), Qt::Key_F1);
    EXPECT_EQ(paginas, std::vector<int>{AjudaSaidas});
    EXPECT_EQ(s.Tabela()->rowCount(), 39);
}

// Each table whose file is gone since the run shows one line that says why, whole: wrapped across the
// table, in a row high enough for every line of it, however narrow the window.
TEST_F(JanelaTabela, MissingResultsShowOneLineWhole) {
    struct Caso {
        std::int16_t tipo;
        const char* arquivo;
        int colunas;
    };
    const Caso casos[] = {{1, ArquivoMomentos, 12}, {2, ArquivoCalculo, 12}, {3, ArquivoArmadura, 6}};
    for (const Caso& c : casos) {
        // The file's bytes are kept so the file can be written back at the end of the case.
        const std::string bytes = [&] {
            std::ifstream in(calc.f.Arquivo(c.arquivo), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        std::filesystem::remove(calc.f.Arquivo(c.arquivo));
        // At each width the message spans all columns, and the row must be at least as tall as the
        // text wrapped within the summed column widths less 8 px.
        for (int largura : {1215, 600, 300}) {
            SCOPED_TRACE(testing::Message() << "table " << c.tipo << ", window " << largura);
            auto s = Abre(c.tipo, 0, largura);
            QTableWidget& g = *s->Tabela();
            ASSERT_EQ(g.rowCount(), 1);
            EXPECT_EQ(g.columnSpan(0, 0), c.colunas);
            const QString texto = g.item(0, 0)->text();
            EXPECT_EQ(texto.toStdString(), TextoSemResultados(MotivoSemResultados::ArquivosAusentes));
            int larguraLinha = 0;
            for (int col = 0; col < g.columnCount(); ++col) larguraLinha += g.columnWidth(col);
            // The tall bound of 100000 keeps the wrapped height from being clipped, so the
            // rectangle gives the height the whole message needs.
            const QRect inteiro = g.fontMetrics().boundingRect(QRect(0, 0, larguraLinha - 8, 100000),
                                                                Qt::TextWordWrap | Qt::AlignLeft, texto);
            EXPECT_GE(g.rowHeight(0), inteiro.height());
            EXPECT_TRUE(g.wordWrap());
            // Only the narrowest window is printed.
            if (largura != 300) continue;
            // Printed on a portrait page, every word of it is on the sheet.
            QPrinter printer(QPrinter::HighResolution);
            printer.setPageOrientation(QPageLayout::Portrait);
            const QString pdf = teste::PastaSaida() + QStringLiteral("/sem_resultados_%1.pdf").arg(c.tipo);
            teste::ParaPdf(printer, pdf);
            s->ImprimeEm(printer);
            const QString impresso = teste::TextoPdf(pdf).simplified();
            ASSERT_FALSE(impresso.isEmpty()) << "pdftotext gave nothing for " << pdf.toStdString();
            // simplified() on both sides ignores where the printed wrap broke the line.
            EXPECT_TRUE(impresso.contains(texto.simplified())) << impresso.toStdString();
        }
        // The window must not have recreated the file; the saved bytes are then written back for
        // the next case.
        EXPECT_FALSE(std::filesystem::exists(calc.f.Arquivo(c.arquivo)));
        std::ofstream(calc.f.Arquivo(c.arquivo), std::ios::binary) << bytes;
    }
}

TEST_F(JanelaTabela, BarListOfEightHundredBarsPrintedToPdf) {
    // 500 column runs from i cm below its head to the head, then 300 rafter runs of 10 cm from the knee.
    std::vector<RegistroArmadura> v;
    // For i below 500 the bar is Pilar from -i to 0; after that it is Viga from i - 500 to i -
    // 490, so bar 500 runs from 0 to 10; the second field alternates between -1 and 0, and the
    // fourth cycles through 2, 3, 4.
    for (int i = 0; i < 800; ++i) {
        const bool pilar = i < 500;
        v.push_back({static_cast<std::int16_t>(pilar ? 0 : 1), static_cast<std::int16_t>(i % 2 ? 0 : -1), 2,
                     static_cast<std::int16_t>(2 + i % 3), pilar ? -i : i - 500.0, pilar ? 0 : i - 490.0});
    }
    GravaArquivo(calc.f.Arquivo(ArquivoArmadura), v);
    vendrix::teste::MarcaCalculado(calc.f); // a layout of 800 runs, taken as the run's own
    // The name and site hold slashes, quotes and accented text, and they must appear verbatim in
    // every page header.
    calc.ctx.CalculoAtual.Nome = "Ana /r /n /fz99";
    calc.ctx.CalculoAtual.Obra = "Barracão \"Norte\"";
    auto s = Abre(3, 0);
    ASSERT_EQ(s->Tabela()->rowCount(), 800);

    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Portrait);
    const QString pdf = teste::PastaSaida() + QStringLiteral("/lista_barras.pdf");
    teste::ParaPdf(printer, pdf);
    const int paginas = s->ImprimeEm(printer);
    EXPECT_GT(paginas, 10);
    const QString texto = teste::TextoPdf(pdf);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext gave nothing for " << pdf.toStdString();
    // The client name follows its label with no space, once per page.
    EXPECT_EQ(texto.count(QStringLiteral("Nome do Cliente:Ana /r /n /fz99")), paginas);
    EXPECT_EQ(texto.count(QString::fromUtf8("Obra: Barracão \"Norte\"")), paginas);
    EXPECT_EQ(texto.count(QString::fromStdString(s->CabecalhoDaImpressao().Hora)), paginas);
    EXPECT_EQ(texto.count(QString::fromStdString(s->CabecalhoDaImpressao().Data)), paginas);
    // The bar list's column captions repeat on every page and are matched with any spacing.
    EXPECT_EQ(texto.count(QRegularExpression(QString::fromUtf8("Peça +Armadura +Qde +Linha +Começo +Fim"))), paginas);
    // Every bar, in file order.
    const QRegularExpression linha(QStringLiteral("^ *(Pilar|Viga) +(Positivo|Negativo) +2 +[234] +(-?\\d+) +(-?\\d+) *$"),
                                   QRegularExpression::MultilineOption);
    int n = 0;
    // The n-th matched line must be the n-th bar in file order; ASSERT stops at the first bar out
    // of place.
    for (auto it = linha.globalMatch(texto); it.hasNext(); ++n) {
        const auto m = it.next();
        ASSERT_EQ(m.captured(3).toInt(), n < 500 ? -n : n - 500);
        ASSERT_EQ(m.captured(4).toInt(), n < 500 ? 0 : n - 490);
        ASSERT_EQ(m.captured(1), n < 500 ? QStringLiteral("Pilar") : QStringLiteral("Viga"));
    }
    // Exactly 800 matches, so no bar was dropped or doubled at a page break.
    EXPECT_EQ(n, 800);
    EXPECT_FALSE(teste::PaginaPdf(pdf, 1, 60).isNull());
}

TEST_F(JanelaTabela, PrintToolPrintsThroughTheDialogToAPdfFile) {
    auto s = Abre(2, 0);
    const QString pdf = teste::PastaSaida() + QStringLiteral("/armadura_pilar_dialogo.pdf");
    QFile::remove(pdf);
    s->Impressora().setOutputFileName(pdf);
    teste::ConfirmaProximoDialogo();
    // The first argument picks the orientation, landscape for 2 and portrait for 1, as the checks
    // after each call show; the second becomes the document name.
    s->Imprime(2, "Tabela de Esforços");
    EXPECT_EQ(s->Impressora().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(s->Impressora().docName(), QString::fromUtf8("Tabela de Esforços"));
    const QString texto = teste::TextoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Armadura no Pilar - Unidades kg e cm."))) << pdf.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Estribos"))); // the caption wraps within its column
    // The output file is set again before the second print.
    s->Impressora().setOutputFileName(pdf);
    teste::ConfirmaProximoDialogo();
    s->Imprime(1, "Tabela de Esforços");
    EXPECT_EQ(s->Impressora().pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(JanelaTabela, ForceTablePrintedAcrossThePage) {
    auto s = Abre(1, 1);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    const QString pdf = teste::PastaSaida() + QStringLiteral("/esforcos_viga.pdf");
    teste::ParaPdf(printer, pdf);
    // How many pages the 39 rows take follows the fonts the machine has; what must hold on any:
    // the title and the column header on every page, every row printed once, whole.
    const int paginas = s->ImprimeEm(printer);
    ASSERT_GE(paginas, 1);
    const QString texto = teste::TextoPdf(pdf);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext gave nothing for " << pdf.toStdString();
    // The title is counted once per page.
    EXPECT_EQ(texto.count(QString::fromUtf8("Esforços na Viga - Momento (Kgf.m) e Normal (Kgf.)")), paginas);
    const auto vezes = texto.count(QString::fromUtf8("Vento à Sotavento"));
    // The caption may occur more than once per header, so only a whole multiple of the page count
    // is required; "Resultado" likewise only needs a multiple, including zero.
    EXPECT_TRUE(vezes >= paginas && vezes % paginas == 0) << vezes << " in " << paginas << " pages";
    EXPECT_EQ(texto.count(QStringLiteral("Resultado")) % paginas, 0);
    const auto& linhas = s->Dados().Linhas;
    ASSERT_EQ(linhas.size(), 39u);
    // Each data row is rebuilt as a pattern of its non-empty cells, escaped and joined by spaces,
    // and it must match exactly one whole line of the PDF text.
    for (std::size_t r = 0; r < linhas.size(); ++r) {
        QStringList celulas;
        for (const auto& c : linhas[r])
            if (!c.Texto.empty()) celulas << QRegularExpression::escape(QString::fromStdString(c.Texto));
        const QRegularExpression linha(QStringLiteral("^ *") + celulas.join(QStringLiteral(" +")) + QStringLiteral(" *$"),
                                       QRegularExpression::MultilineOption);
        EXPECT_EQ(texto.count(linha), 1) << "row " << r << ": " << celulas.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_FALSE(teste::PaginaPdf(pdf, 1, 60).isNull());
}

} // namespace
} // namespace vendrix::resultados

// The report window over calculations of the fixture program: the values it leaves for the other
// screens, the print flag, the verdict's colour in the document, and the report printed to PDF and
// read back (text by pdftotext, page 1 rendered by pdftoppm).
#include "results/saida_folha.h"

#include "results/documento_memoria.h"
#include "results/tabelas_resultado.h"
#include "aplicacao_apoio.h"
#include "saidas_apoio.h"

#include "engine/registros_resultado.h"

#include <QFile>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>

namespace vendrix::resultados {
namespace {

using teste::CalculoExecutado;

// Prints the report to a PDF in the test output folder with the report's page setup, and returns
// the file's path; the page count from ImprimeEm is stored only when the caller passes paginas.
QString PdfDaMemoria(const SaidaFolha& s, const QString& nome, int* paginas = nullptr) {
    QPrinter printer(QPrinter::HighResolution);
    AjustaPaginaMemoria(printer);
    const QString pdf = teste::PastaSaida() + QLatin1Char('/') + nome;
    teste::ParaPdf(printer, pdf);
    const int n = s.ImprimeEm(printer);
    if (paginas) *paginas = n;
    return pdf;
}

// Returns the foreground colour of the first fragment of the first block whose text starts with
// inicio; with no such block it returns an invalid QColor, which equals neither black nor red, so
// a missing line fails the comparison.
QColor CorDaLinha(const QTextDocument& doc, const QString& inicio) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().startsWith(inicio)) return b.begin().fragment().charFormat().foreground().color();
    return {};
}

TEST(JanelaFolha, ComposesTheReportAndLeavesItsValues) {
    CalculoExecutado calc("0");
    // All three values start at -1, so the checks below show that opening the window wrote them,
    // not that the calculation already held them.
    calc.ctx.Calculo.ForcaTirante = calc.ctx.Calculo.FlechaMaxima = calc.ctx.Calculo.CoeficienteTirante = -1;
    std::vector<bool> ofertas;
    {
        // The first callback of the link records each offer of the print tool: true when the
        // window opens, false when it is destroyed at the end of this block.
        SaidaFolha s(calc.ctx, calc.estado, "25", {[&](bool v) { ofertas.push_back(v); }, {}});
        EXPECT_EQ(s.windowTitle(), QString::fromUtf8("Relatório Final"));
        EXPECT_TRUE(EhVerdadeiro(calc.estado.MostrandoFolha));
        const auto tirante = LeRegistro<RegistroTirante>(calc.f.Arquivo(ArquivoTirante), 1);
        ASSERT_TRUE(tirante);
        EXPECT_EQ(calc.ctx.Calculo.ForcaTirante, tirante->ForcaCargas);
        // The coefficient is the tie's resistance over the force the loads put on it, the force
        // read from record 1 of the tie file.
        EXPECT_EQ(calc.ctx.Calculo.CoeficienteTirante,
                  calc.ctx.Calculo.ResistenciaTirante / tirante->ForcaCargas);
        EXPECT_GT(calc.ctx.Calculo.FlechaMaxima, 0);
        EXPECT_EQ(s.Linhas().size(), 49u);
        EXPECT_EQ(s.Documento().blockCount(), 49);
        EXPECT_NE(s.Folha(), nullptr);
    }
    // Leaving the block destroyed the window, which cleared MostrandoFolha and withdrew the print
    // tool.
    EXPECT_FALSE(EhVerdadeiro(calc.estado.MostrandoFolha));
    EXPECT_EQ(ofertas, (std::vector<bool>{true, false}));
}

// Pieces that could not be weighed have no weights to print: the report has no results rather
// than a volume and a weight of 0 (or another calculation's).
TEST(JanelaFolha, PiecesThatCouldNotBeWeighedPrintNoWeights) {
    CalculoExecutado calc("0");
    calc.ctx.Calculo.PesoPecasFalhou = true;
    SaidaFolha s(calc.ctx, calc.estado, "25");
    // A failed weighing cuts the report to two lines, the second being the interrupted-calculation
    // message after a newline.
    ASSERT_EQ(s.Linhas().size(), 2u);
    EXPECT_EQ(s.Linhas()[1].Texto, "\n" + TextoSemResultados(MotivoSemResultados::CalculoInterrompido));
    for (const auto& l : s.Linhas()) EXPECT_EQ(l.Texto.find("Peso da Viga"), std::string::npos);
}

TEST(JanelaFolha, VerdictRedOnlyBelowTheSafetyFactor) {
    CalculoExecutado calc("0");
    const double forca = LeRegistro<RegistroTirante>(calc.f.Arquivo(ArquivoTirante), 1)->ForcaCargas;
    const double coef = calc.ctx.Calculo.ResistenciaTirante / forca;
    struct Caso { double gamaF; const char* palavra; QColor cor; };
    // GamaF equal to the coefficient reads "maior" in black; one representable step from it toward
    // 100 already reads "menor" in red, so equality itself counts as safe.
    const Caso casos[] = {{coef, "maior", QColor(0, 0, 0)}, {std::nextafter(coef, 100.0), "menor", QColor(255, 0, 0)}};
    for (const auto& c : casos) {
        calc.ctx.CalculoAtual.GamaF = c.gamaF;
        SaidaFolha s(calc.ctx, calc.estado, "25");
        const QString inicio = QString::fromUtf8("Coef. de segurança é ") + QLatin1String(c.palavra);
        EXPECT_EQ(CorDaLinha(s.Documento(), inicio), c.cor) << c.palavra;
        // The tie gauge line stays black in both cases; only the verdict line changes colour.
        EXPECT_EQ(CorDaLinha(s.Documento(), QStringLiteral("Bitola do Tirante")), QColor(0, 0, 0));
    }
}

TEST(JanelaFolha, ReportOfEachStructureTypeReadBackFromItsPdf) {
    struct Caso { const char* chave; bool tirante, uniao; };
    // For each structure key: whether the report has the tie lines and whether it has the
    // beam-to-beam joint line; keys 2 and 3 have neither.
    const Caso casos[] = {{"0", true, true}, {"1", false, true}, {"2", false, false}, {"3", false, false}};
    CalculoExecutado calc("0");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave);
        // The same fixture reruns the calculation for each key, so each report reflects that key's
        // run.
        calc.Executa(c.chave);
        // A safety factor above the coefficient turns the verdict red.
        calc.ctx.CalculoAtual.GamaF = 1000;
        SaidaFolha s(calc.ctx, calc.estado, "25");
        int paginas = 0;
        const QString pdf = PdfDaMemoria(s, QStringLiteral("memoria_%1.pdf").arg(QLatin1String(c.chave)), &paginas);
        ASSERT_GE(paginas, 1);
        const QString texto = teste::TextoPdf(pdf);
        ASSERT_FALSE(texto.isEmpty());
        const QString nome = QString::fromStdString(calc.ctx.CalculoAtual.Nome);
        EXPECT_TRUE(texto.contains(QString::fromUtf8("Memória de Cálculo - ") + nome));
        // The structure type label is expected exactly twice in the whole text.
        EXPECT_EQ(texto.count(QStringLiteral("Tipo de Estrutura: ")), 2);
        EXPECT_EQ(texto.contains(QStringLiteral("Força no tirante: ")), c.tirante);
        EXPECT_EQ(texto.contains(QString::fromUtf8("Coef. de segurança é menor (")), c.tirante);
        EXPECT_EQ(texto.contains(QString::fromUtf8("Tipo de união viga-viga: ")), c.uniao);
        EXPECT_TRUE(texto.contains(QString::fromUtf8("Deformação na Viga : ")));
        // Each page carries its own "Página n de N" footer and the print time once.
        for (int n = 1; n <= paginas; ++n)
            EXPECT_TRUE(texto.contains(QString::fromUtf8("Página %1 de %2").arg(n).arg(paginas))) << n;
        EXPECT_EQ(texto.count(QStringLiteral("Impresso em: ") + s.ImpressoEm()), paginas);
        const QImage pagina1 = teste::PaginaPdf(pdf, 1, 50);
        ASSERT_FALSE(pagina1.isNull());
        // Only the tie verdict can be red, and GamaF of 1000 makes it red, so red pixels on page 1
        // appear exactly when the structure has a tie.
        EXPECT_EQ(teste::PixelsVermelhos(pagina1) > 0, c.tirante);
    }
}

TEST(JanelaFolha, EveryLineLandsOnExactlyOnePage) {
    vendrix::teste::GaranteAplicacao(); // printing needs the application, which no calculation here makes
    // Many short lines of every kind, some paragraphs of two lines, on pages of two sizes: whatever
    // the fonts, the text runs over several pages, and each line is found once in the PDF.
    std::vector<LinhaMemoria> linhas;
    QStringList esperadas;
    // For example, i = 26 is a title (26 % 25 == 1), i = 21 is Segunda with a second line
    // (divisible by 3 and 7), and i = 22 is a red Primeira; the 150 lines give 171 expected
    // strings.
    for (int i = 1; i <= 150; ++i) {
        LinhaMemoria l;
        l.Numero = i;
        l.Tipo = i % 25 == 1 ? TipoLinhaMemoria::Titulo
                 : i % 3 == 0 ? TipoLinhaMemoria::Segunda
                              : TipoLinhaMemoria::Primeira;
        // Zero-padded to four digits and closed by X, as in "Linha L0007X", so no mark is part of
        // another and each count finds only its own line.
        const QString linha = QStringLiteral("Linha L%1X").arg(i, 4, 10, QLatin1Char('0'));
        esperadas << linha;
        l.Texto = linha.toStdString();
        if (i % 7 == 0) {
            const QString segunda = QStringLiteral("Segunda S%1X").arg(i, 4, 10, QLatin1Char('0'));
            esperadas << segunda;
            l.Texto += "\n" + segunda.toStdString();
        }
        l.Vermelha = i % 11 == 0;
        linhas.push_back(l);
    }
    const auto documento = CriaDocumentoMemoria(linhas);
    // A6 makes the same lines take more pages than A4, so page breaks fall in different places for
    // each size.
    for (const auto tamanho : {QPageSize::A4, QPageSize::A6}) {
        SCOPED_TRACE(static_cast<int>(tamanho));
        QPrinter printer(QPrinter::HighResolution);
        const QString pdf =
            teste::PastaSaida() + QStringLiteral("/memoria_linhas_%1.pdf").arg(static_cast<int>(tamanho));
        teste::ParaPdf(printer, pdf);
        printer.setPageSize(QPageSize(tamanho));
        AjustaPaginaMemoria(printer);
        // A fixed print time lets the footer be counted by its literal text.
        const int paginas = ImprimeDocumentoMemoria(*documento, printer, QStringLiteral("01/02/2026 10:00:00"));
        ASSERT_GT(paginas, 1);
        const QString texto = teste::TextoPdf(pdf);
        ASSERT_FALSE(texto.isEmpty());
        // pdftotext ends each page with a form feed, so the count of form feeds equals the page
        // count.
        EXPECT_EQ(texto.count(QLatin1Char('\f')), paginas);
        for (const QString& l : esperadas) {
            // The mark is the text after the first space, such as "L0007X"; finding it exactly
            // once shows no line was lost, split or repeated at a page break.
            const QString marca = l.section(QLatin1Char(' '), 1);
            EXPECT_EQ(texto.count(marca), 1) << marca.toStdString();
        }
        EXPECT_EQ(texto.count(QStringLiteral("Impresso em: 01/02/2026 10:00:00")), paginas);
    }
}

TEST(JanelaFolha, PrintToolPrintsThroughTheDialogToAPdfFile) {
    CalculoExecutado calc("2");
    // The fck of "30" passed here must reach the report as "Resist. Concreto (fck): 30 MPa.".
    SaidaFolha s(calc.ctx, calc.estado, "30");
    const QString pdf = teste::PastaSaida() + QStringLiteral("/memoria_dialogo.pdf");
    // Removing any earlier PDF ensures the text read back comes from this print.
    QFile::remove(pdf);
    s.Impressora().setOutputFileName(pdf);
    // The next dialog is confirmed automatically, so Imprime passes through its print dialog with
    // no user.
    teste::ConfirmaProximoDialogo();
    s.Imprime();
    const QString texto = teste::TextoPdf(pdf);
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Resist. Concreto (fck): 30 MPa."))) << pdf.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Página 1 de ")));
}

TEST(JanelaFolha, PreviewShowsThePages) {
    CalculoExecutado calc("0");
    SaidaFolha s(calc.ctx, calc.estado, "25");
    // The window is shown at a fixed size and the preview refreshed before the pages are counted.
    s.resize(900, 700);
    s.show();
    s.Folha()->updatePreview();
    EXPECT_GE(s.Folha()->pageCount(), 1);
}

} // namespace
} // namespace vendrix::resultados

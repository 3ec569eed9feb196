/*
 * Runs one stored calculation of the fixture program for the result-window tests, and reads the
 * PDFs those windows print through the external pdftotext and pdftoppm tools. CalculoExecutado
 * readies the application, sets ',' as the decimal separator and names the sections before its
 * first run. ParaPdf points a printer at a fresh file; TextoPdf and PaginaPdf then read that file
 * back.
 */
#include "saidas_apoio.h"

#include "aplicacao_apoio.h"

#include "base/numeros.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <stdexcept>

namespace vendrix::resultados::teste {

CalculoExecutado::CalculoExecutado(const char* chave) : cat(vendrix::teste::PreencheCatalogo(f)) {
    vendrix::teste::GaranteAplicacao();
    DefineSeparadorDecimal(',');
    // The section names are set before Executa, so the run below already sees them.
    estado.NomesSecao = {"Retangular", "Duplo T", "Secao T", "Secao T assimétrico"};
    Executa(chave);
}

void CalculoExecutado::Executa(const char* chave) {
    vendrix::teste::TornaCorrente(f, cat.Calculos.at(chave));
    // A failed run and a run that flags ErroCalculo both throw, so a test never goes on over
    // missing results.
    if (!ExecutaCalculo(ctx, EtapasDoProjeto()) || EhVerdadeiro(ctx.ErroCalculo)) throw std::runtime_error("calculation failed");
}

QString PastaSaida() {
    // One folder per test process: two suites run at once on the machine (two checkouts, two
    // locales) never print over each other's files. Removed when the process ends.
    static const QTemporaryDir pasta(QDir::temp().filePath(QStringLiteral("vendrix_saidas_XXXXXX")));
    return pasta.path();
}

void ParaPdf(QPrinter& printer, const QString& arquivo) {
    // The old file is removed first, so a stale PDF from an earlier print cannot pass as this one.
    QFile::remove(arquivo);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(arquivo);
}

QString TextoPdf(const QString& arquivo) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    // A run longer than 60 s or a nonzero exit gives an empty string, so the caller's contains
    // checks fail.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QImage PaginaPdf(const QString& arquivo, int pagina, int dpi) {
    const QFileInfo info(arquivo);
    // For example, page 2 of dir/a.pdf gives the base dir/a_p2, and with -singlefile pdftoppm
    // writes dir/a_p2.png.
    const QString base = info.dir().filePath(info.completeBaseName() + QStringLiteral("_p%1").arg(pagina));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
                                         QString::number(dpi), QStringLiteral("-f"), QString::number(pagina),
                                         QStringLiteral("-l"), QString::number(pagina), arquivo, base});
    // On timeout or a nonzero exit the result is a null QImage.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QImage(base + QStringLiteral(".png"));
}

int PixelsVermelhos(const QImage& imagem) {
    int n = 0;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x) {
            const QColor c = imagem.pixelColor(x, y);
            // Only strongly red pixels count: red above 180, and green and blue both below 90.
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++n;
        }
    return n;
}

} // namespace vendrix::resultados::teste

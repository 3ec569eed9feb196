#include "results/documento_memoria.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <vector>

namespace vendrix::resultados {

namespace {

// Lengths of the document are in pixels of a 96 dpi screen; the layout scales them to the printer.
constexpr double PixelsPorMm = 96.0 / 25.4;

QFont FonteMemoria(double pontos) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(pontos);
    return f;
}

} // namespace

std::unique_ptr<QTextDocument> CriaDocumentoMemoria(const std::vector<LinhaMemoria>& linhas) {
    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentMargin(0);
    doc->setDefaultFont(FonteMemoria(12));
    // The two styles: "Normal" at the first indent (10 mm), "Titulo" centred; a pair's second line
    // stands at the second indent (15 mm), so the two lines of a pair are told apart.
    QTextBlockFormat titulo, normal, segunda;
    titulo.setAlignment(Qt::AlignHCenter);
    normal.setAlignment(Qt::AlignLeft);
    normal.setLeftMargin(10 * PixelsPorMm);
    segunda.setAlignment(Qt::AlignLeft);
    segunda.setLeftMargin(15 * PixelsPorMm);
    QTextCharFormat preto, vermelho;
    preto.setFont(FonteMemoria(12));
    preto.setForeground(QColor(0, 0, 0));
    vermelho = preto;
    vermelho.setForeground(QColor(255, 0, 0));

    QTextCursor cursor(doc.get());
    bool primeiro = true;
    for (const LinhaMemoria& l : linhas) {
        const QTextBlockFormat& bloco = l.Tipo == TipoLinhaMemoria::Titulo    ? titulo
                                        : l.Tipo == TipoLinhaMemoria::Segunda ? segunda
                                                                               : normal;
        if (primeiro) cursor.setBlockFormat(bloco);
        else cursor.insertBlock(bloco);
        primeiro = false;
        QString texto = QString::fromStdString(l.Texto);
        texto.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
        cursor.insertText(texto, l.Vermelha ? vermelho : preto);
    }
    return doc;
}

void AjustaPaginaMemoria(QPrinter& printer) {
    printer.setPageMargins(QMarginsF(1100 / 20.0, 1300 / 20.0, 720 / 20.0, 720 / 20.0), QPageLayout::Point);
}

int ImprimeDocumentoMemoria(const QTextDocument& documento, QPrinter& printer, const QString& impressoEm) {
    QPainter painter;
    if (!painter.begin(&printer)) return 0;
    const QRectF pagina = printer.pageRect(QPrinter::DevicePixel);
    const QRectF area(0, 0, pagina.width(), pagina.height());

    const QFont fonteRodape = [&] {
        QFont f = FonteMemoria(9);
        return QFont(f, &printer);
    }();
    const double alturaRodape = QFontMetricsF(fonteRodape).height();
    const QRectF corpo(0, 0, area.width(), area.height() - 2 * alturaRodape);

    std::unique_ptr<QTextDocument> doc(documento.clone());
    doc->documentLayout()->setPaintDevice(&printer);
    // Fonts follow the printer's resolution by their point sizes; the indents are screen pixels and
    // follow it here.
    const double escala = printer.logicalDpiX() / 96.0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        if (f.leftMargin() == 0) continue;
        f.setLeftMargin(f.leftMargin() * escala);
        QTextCursor(b).setBlockFormat(f);
    }
    doc->setTextWidth(corpo.width());
    doc->documentLayout()->documentSize(); // lays the whole text out in one column

    // Every line goes whole to one page: a line that would cross the bottom of the body starts the
    // next page, and each page draws its own lines only, so no line is printed on two pages.
    struct LinhaPagina {
        const QTextLayout* Layout;
        int Indice;
        double Deslocamento; // from the column's top to the page's top
    };
    std::vector<std::vector<LinhaPagina>> paginas(1);
    double inicioPagina = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine linha = layout->lineAt(i);
            const double topo = layout->position().y() + linha.y();
            if (topo + linha.height() - inicioPagina > corpo.height() && !paginas.back().empty()) {
                paginas.emplace_back();
                inicioPagina = topo;
            }
            paginas.back().push_back({layout, i, inicioPagina});
        }
    }
    const int total = static_cast<int>(paginas.size());

    for (int n = 1; n <= total; ++n) {
        if (n > 1) printer.newPage();
        painter.save();
        painter.setPen(Qt::black);
        for (const LinhaPagina& l : paginas[static_cast<std::size_t>(n - 1)])
            l.Layout->lineAt(l.Indice).draw(&painter, l.Layout->position() - QPointF(0, l.Deslocamento));
        painter.restore();

        painter.setFont(fonteRodape);
        painter.setPen(Qt::black);
        const QRectF rodape(0, area.height() - alturaRodape, area.width(), alturaRodape);
        painter.drawText(rodape, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Impresso em: ") + impressoEm);
        painter.drawText(rodape, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Página %1 de %2").arg(n).arg(total));
    }
    painter.end();
    return total;
}

} // namespace vendrix::resultados

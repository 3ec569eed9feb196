#include "results/impressao_tabela.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <numeric>

namespace vendrix::resultados {

namespace {

QFont Fonte(const QString& familia, double pontos, QPrinter& printer, bool negrito = false) {
    QFont f(familia);
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return QFont(f, &printer);
}

const QColor CorImpar(0xef, 0xef, 0xef);
const QColor CorCabecalho(0xd8, 0xd8, 0xd8);

Qt::Alignment Alinhamento(const ColunaTabela& c) {
    return (c.Esquerda ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
}

} // namespace

int ImprimeTabelaResultado(QPrinter& printer, const TabelaResultado& t, const CabecalhoImpressao& cabecalho,
                           const std::vector<int>& larguras) {
    QPainter p;
    if (!p.begin(&printer)) return 0;
    const QRectF pagina = printer.pageRect(QPrinter::DevicePixel);
    const double largura = pagina.width(), altura = pagina.height();
    const QFont fonteTopo = Fonte(QStringLiteral("Arial"), 10, printer);
    const QFont fonteGrade = Fonte(QStringLiteral("Arial"), 8, printer);
    const QFont fonteLegenda = Fonte(QStringLiteral("Arial"), 8, printer, true);
    const double linhaTopo = QFontMetricsF(fonteTopo).height();
    const double folga = QFontMetricsF(fonteGrade).averageCharWidth() * 0.6;
    const double alturaLinha = QFontMetricsF(fonteGrade).height() * 1.35;

    // Columns in the proportions of the screen, filling the width of the page.
    const std::size_t n = t.Colunas.size();
    std::vector<double> x(n + 1, 0.0);
    const double soma = std::accumulate(larguras.begin(), larguras.end(), 0.0);
    for (std::size_t c = 0; c < n; ++c) {
        const double w = (c < larguras.size() && soma > 0) ? larguras[c] / soma : 1.0 / static_cast<double>(n);
        x[c + 1] = x[c] + w * largura;
    }
    auto celula = [&](int primeira, int ultima, double y, double h) {
        return QRectF(x[static_cast<std::size_t>(primeira - 1)], y,
                      x[static_cast<std::size_t>(ultima)] - x[static_cast<std::size_t>(primeira - 1)], h);
    };

    // The height of a cell over columns `primeira` to `ultima` that holds `texto` wrapped within it;
    // never less than a line.
    auto alturaCelula = [&](const QFont& fonte, int primeira, int ultima, int alinhamento, const QString& texto) {
        const QRectF r = celula(primeira, ultima, 0, 1e6).adjusted(folga, 0, -folga, 0);
        const QRectF b = QFontMetricsF(fonte).boundingRect(r, Qt::TextWordWrap | alinhamento, texto);
        return std::max(alturaLinha, b.height() + alturaLinha - QFontMetricsF(fonteGrade).height());
    };

    // Header rows grow to hold their captions, wrapped within the column.
    std::vector<double> alturasCabecalho;
    for (const LinhaCabecalho& l : t.Cabecalho) {
        double h = alturaLinha;
        for (const FaixaCabecalho& f : l.Faixas)
            h = std::max(h, alturaCelula(fonteLegenda, f.Primeira, f.Ultima, Qt::AlignHCenter,
                                         QString::fromStdString(f.Texto)));
        alturasCabecalho.push_back(h);
    }

    auto topoDaPagina = [&]() -> double {
        p.setFont(fonteTopo);
        p.setPen(Qt::black);
        const QString linhas[2][2] = {
            {QString::fromStdString(cabecalho.Cliente), QString::fromStdString(cabecalho.Hora)},
            {QString::fromStdString(cabecalho.Obra), QString::fromStdString(cabecalho.Data)}};
        for (int i = 0; i < 2; ++i) {
            const QRectF r(0, i * linhaTopo, largura, linhaTopo);
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, linhas[i][0]);
            p.drawText(r, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, linhas[i][1]);
        }
        double y = 2.6 * linhaTopo;
        p.setFont(fonteLegenda);
        for (std::size_t i = 0; i < t.Cabecalho.size(); ++i) {
            for (const FaixaCabecalho& f : t.Cabecalho[i].Faixas) {
                const QRectF r = celula(f.Primeira, f.Ultima, y, alturasCabecalho[i]);
                p.fillRect(r, CorCabecalho);
                p.drawRect(r);
                p.drawText(r.adjusted(folga, 0, -folga, 0), Qt::AlignCenter | Qt::TextWordWrap,
                           QString::fromStdString(f.Texto));
            }
            y += alturasCabecalho[i];
        }
        p.setFont(fonteGrade);
        return y;
    };

    int paginas = 1;
    double y = topoDaPagina();
    // A line `h` high starts a new page when it would run past the foot of this one.
    auto proximaLinha = [&](double h) {
        if (y + h > altura) {
            printer.newPage();
            ++paginas;
            y = topoDaPagina();
        }
    };
    if (!t.SemResultados.empty()) {
        // The line that says why there are no rows is printed whole, wrapped across the table.
        const QString texto = QString::fromStdString(t.SemResultados);
        const double h = alturaCelula(fonteGrade, 1, static_cast<int>(n), 0, texto);
        proximaLinha(h);
        const QRectF r = celula(1, static_cast<int>(n), y, h);
        p.drawRect(r);
        p.drawText(r.adjusted(folga, 0, -folga, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, texto);
    }
    for (std::size_t i = 0; i < t.Linhas.size(); ++i) {
        proximaLinha(alturaLinha);
        for (std::size_t c = 0; c < n; ++c) {
            const QRectF r = celula(static_cast<int>(c + 1), static_cast<int>(c + 1), y, alturaLinha);
            // Rows alternate as on screen: odd rows shaded, even rows white.
            if (i % 2 == 0) p.fillRect(r, CorImpar);
            p.drawRect(r);
            const CelulaTabela& cel = t.Linhas[i][c];
            if (!cel.Vazia)
                p.drawText(r.adjusted(folga, 0, -folga, 0), Alinhamento(t.Colunas[c]) | Qt::TextSingleLine,
                           QString::fromStdString(cel.Texto));
        }
        y += alturaLinha;
    }
    p.end();
    return paginas;
}

} // namespace vendrix::resultados

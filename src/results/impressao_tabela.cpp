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

// The measures of the printed grid: its fonts, line heights and the inner margin of a cell, and the
// columns in the proportions of the screen filling the width of the page (`x` holds each column's
// left edge and the last one's right edge).
struct GradeImpressao {
    double largura = 0;
    QFont fonteTopo, fonteGrade, fonteLegenda;
    double linhaTopo = 0, folga = 0, alturaLinha = 0;
    std::vector<double> x;

    QRectF Celula(int primeira, int ultima, double y, double h) const {
        return QRectF(x[static_cast<std::size_t>(primeira - 1)], y,
                      x[static_cast<std::size_t>(ultima)] - x[static_cast<std::size_t>(primeira - 1)], h);
    }

    // The height of a cell over columns `primeira` to `ultima` that holds `texto` wrapped within it;
    // never less than a line.
    double AlturaCelula(const QFont& fonte, int primeira, int ultima, int alinhamento, const QString& texto) const {
        const QRectF r = Celula(primeira, ultima, 0, 1e6).adjusted(folga, 0, -folga, 0);
        const QRectF b = QFontMetricsF(fonte).boundingRect(r, Qt::TextWordWrap | alinhamento, texto);
        return std::max(alturaLinha, b.height() + alturaLinha - QFontMetricsF(fonteGrade).height());
    }
};

GradeImpressao MedeGrade(QPrinter& printer, std::size_t n, const std::vector<int>& larguras, double largura) {
    GradeImpressao g;
    g.largura = largura;
    g.fonteTopo = Fonte(QStringLiteral("Arial"), 10, printer);
    g.fonteGrade = Fonte(QStringLiteral("Arial"), 8, printer);
    g.fonteLegenda = Fonte(QStringLiteral("Arial"), 8, printer, true);
    g.linhaTopo = QFontMetricsF(g.fonteTopo).height();
    g.folga = QFontMetricsF(g.fonteGrade).averageCharWidth() * 0.6;
    g.alturaLinha = QFontMetricsF(g.fonteGrade).height() * 1.35;
    g.x.assign(n + 1, 0.0);
    const double soma = std::accumulate(larguras.begin(), larguras.end(), 0.0);
    for (std::size_t c = 0; c < n; ++c) {
        const double w = (c < larguras.size() && soma > 0) ? larguras[c] / soma : 1.0 / static_cast<double>(n);
        g.x[c + 1] = g.x[c] + w * largura;
    }
    return g;
}

// Header rows grow to hold their captions, wrapped within the column.
std::vector<double> AlturasCabecalho(const GradeImpressao& g, const TabelaResultado& t) {
    std::vector<double> alturas;
    for (const LinhaCabecalho& l : t.Cabecalho) {
        double h = g.alturaLinha;
        for (const FaixaCabecalho& f : l.Faixas)
            h = std::max(h, g.AlturaCelula(g.fonteLegenda, f.Primeira, f.Ultima, Qt::AlignHCenter,
                                           QString::fromStdString(f.Texto)));
        alturas.push_back(h);
    }
    return alturas;
}

// The top of every page: the two header lines, then the table's header rows. Returns where the rows
// begin, with the grid's font set for them.
double ImprimeTopoPagina(QPainter& p, const GradeImpressao& g, const TabelaResultado& t,
                         const CabecalhoImpressao& cabecalho, const std::vector<double>& alturasCabecalho) {
    p.setFont(g.fonteTopo);
    p.setPen(Qt::black);
    const QString linhas[2][2] = {
        {QString::fromStdString(cabecalho.Cliente), QString::fromStdString(cabecalho.Hora)},
        {QString::fromStdString(cabecalho.Obra), QString::fromStdString(cabecalho.Data)}};
    for (int i = 0; i < 2; ++i) {
        const QRectF r(0, i * g.linhaTopo, g.largura, g.linhaTopo);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, linhas[i][0]);
        p.drawText(r, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, linhas[i][1]);
    }
    double y = 2.6 * g.linhaTopo;
    p.setFont(g.fonteLegenda);
    for (std::size_t i = 0; i < t.Cabecalho.size(); ++i) {
        for (const FaixaCabecalho& f : t.Cabecalho[i].Faixas) {
            const QRectF r = g.Celula(f.Primeira, f.Ultima, y, alturasCabecalho[i]);
            p.fillRect(r, CorCabecalho);
            p.drawRect(r);
            p.drawText(r.adjusted(g.folga, 0, -g.folga, 0), Qt::AlignCenter | Qt::TextWordWrap,
                       QString::fromStdString(f.Texto));
        }
        y += alturasCabecalho[i];
    }
    p.setFont(g.fonteGrade);
    return y;
}

} // namespace

int ImprimeTabelaResultado(QPrinter& printer, const TabelaResultado& t, const CabecalhoImpressao& cabecalho,
                           const std::vector<int>& larguras) {
    QPainter p;
    if (!p.begin(&printer)) return 0;
    const QRectF pagina = printer.pageRect(QPrinter::DevicePixel);
    const double altura = pagina.height();
    const std::size_t n = t.Colunas.size();
    const GradeImpressao g = MedeGrade(printer, n, larguras, pagina.width());
    const std::vector<double> alturasCabecalho = AlturasCabecalho(g, t);
    auto topoDaPagina = [&] { return ImprimeTopoPagina(p, g, t, cabecalho, alturasCabecalho); };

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
        const double h = g.AlturaCelula(g.fonteGrade, 1, static_cast<int>(n), 0, texto);
        proximaLinha(h);
        const QRectF r = g.Celula(1, static_cast<int>(n), y, h);
        p.drawRect(r);
        p.drawText(r.adjusted(g.folga, 0, -g.folga, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, texto);
    }
    for (std::size_t i = 0; i < t.Linhas.size(); ++i) {
        proximaLinha(g.alturaLinha);
        for (std::size_t c = 0; c < n; ++c) {
            const QRectF r = g.Celula(static_cast<int>(c + 1), static_cast<int>(c + 1), y, g.alturaLinha);
            // Rows alternate as on screen: odd rows shaded, even rows white.
            if (i % 2 == 0) p.fillRect(r, CorImpar);
            p.drawRect(r);
            const CelulaTabela& cel = t.Linhas[i][c];
            if (!cel.Vazia)
                p.drawText(r.adjusted(g.folga, 0, -g.folga, 0), Alinhamento(t.Colunas[c]) | Qt::TextSingleLine,
                           QString::fromStdString(cel.Texto));
        }
        y += g.alturaLinha;
    }
    p.end();
    return paginas;
}

} // namespace vendrix::resultados

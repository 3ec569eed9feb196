#include "shell/imagem_produto.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vendrix::shell {

QPixmap ImagemProduto(const QSize& t) {
    QPixmap imagem(t);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, 0, t.height());
    fundo.setColorAt(0, QColor(28, 58, 94));
    fundo.setColorAt(1, QColor(60, 104, 150));
    p.fillRect(imagem.rect(), fundo);

    // A portal frame: two columns and two rafters meeting at the ridge, with a tie rod.
    const double w = t.width(), h = t.height();
    const QPointF baseEsq(w * 0.18, h * 0.80), baseDir(w * 0.82, h * 0.80);
    const QPointF topoEsq(w * 0.18, h * 0.48), topoDir(w * 0.82, h * 0.48), cumeeira(w * 0.50, h * 0.30);
    p.setPen(QPen(QColor(200, 200, 190), h * 0.035, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    QPainterPath portico;
    portico.moveTo(baseEsq);
    portico.lineTo(topoEsq);
    portico.lineTo(cumeeira);
    portico.lineTo(topoDir);
    portico.lineTo(baseDir);
    p.drawPath(portico);
    p.setPen(QPen(QColor(230, 180, 60), h * 0.008));
    p.drawLine(topoEsq, topoDir);
    p.setPen(QPen(QColor(150, 150, 140), h * 0.01));
    p.drawLine(QPointF(w * 0.08, h * 0.80), QPointF(w * 0.92, h * 0.80));

    QFont fonte = p.font();
    fonte.setBold(true);
    fonte.setPixelSize(static_cast<int>(h * 0.13));
    p.setFont(fonte);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, h * 0.04, w, h * 0.2), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Vendrix"));
    fonte.setBold(false);
    fonte.setPixelSize(static_cast<int>(h * 0.055));
    p.setFont(fonte);
    p.drawText(QRectF(0, h * 0.84, w, h * 0.12), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Dimensionamento de Pórticos"));
    return imagem;
}

} // namespace vendrix::shell

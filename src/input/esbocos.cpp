// Drawing the frame and wind sketches of the calculation screen.
#include "input/esbocos.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace vendrix {

namespace {

const QColor CorPeca(60, 60, 60);
const QColor CorTirante(30, 90, 170);
const QColor CorVento(200, 60, 40);
const QColor CorExistente(150, 150, 150);

void Solo(QPainter& p, double x, double y, double largura) {
    p.save();
    p.setPen(QPen(CorPeca, 1));
    p.drawLine(QPointF(x - largura / 2, y), QPointF(x + largura / 2, y));
    for (double h = x - largura / 2; h < x + largura / 2; h += 5)
        p.drawLine(QPointF(h, y), QPointF(h - 4, y + 5));
    p.restore();
}

void Seta(QPainter& p, QPointF de, QPointF para, const QColor& cor) {
    p.save();
    p.setPen(QPen(cor, 1.5));
    p.setBrush(cor);
    p.drawLine(de, para);
    const double a = std::atan2(para.y() - de.y(), para.x() - de.x());
    const double l = 7, abertura = 0.45;
    QPolygonF ponta;
    ponta << para << QPointF(para.x() - l * std::cos(a - abertura), para.y() - l * std::sin(a - abertura))
          << QPointF(para.x() - l * std::cos(a + abertura), para.y() - l * std::sin(a + abertura));
    p.drawPolygon(ponta);
    p.restore();
}

void Predio(QPainter& p, QRectF r) {
    p.save();
    p.setPen(QPen(CorExistente, 1));
    p.setBrush(QBrush(CorExistente, Qt::BDiagPattern));
    p.drawRect(r);
    p.restore();
}

QPen Peca(double largura = 3) { return QPen(CorPeca, largura, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

} // namespace

QPixmap EsbocoPortico(int tipo, QSize tamanho) {
    QPixmap pm(tamanho);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = tamanho.width(), h = tamanho.height();
    const double base = h - 14, topo = h * 0.42, cumeeira = h * 0.12;
    p.setPen(Peca());
    switch (tipo) {
    case 0:
    case 1: {
        const double xe = w * 0.15, xd = w * 0.85, xm = w / 2;
        p.drawPolyline(QPolygonF{{QPointF(xe, base), QPointF(xe, topo), QPointF(xm, cumeeira), QPointF(xd, topo),
                                  QPointF(xd, base)}});
        if (tipo == 0) {
            p.setPen(QPen(CorTirante, 1.5, Qt::DashLine));
            p.drawLine(QPointF(xe, topo), QPointF(xd, topo));
        }
        Solo(p, xe, base, 24);
        Solo(p, xd, base, 24);
        break;
    }
    case 2: {
        const double xe = w * 0.2, xd = w * 0.78;
        Predio(p, QRectF(xd, cumeeira - 6, w * 0.14, base - cumeeira + 6));
        p.setPen(Peca());
        p.drawPolyline(QPolygonF{{QPointF(xe, base), QPointF(xe, topo), QPointF(xd, cumeeira + 8)}});
        p.setBrush(Qt::white);
        p.setPen(QPen(CorPeca, 1.5));
        p.drawEllipse(QPointF(xd, cumeeira + 8), 3.5, 3.5);
        Solo(p, xe, base, 24);
        break;
    }
    default: {
        const double xc = w * 0.62;
        p.drawLine(QPointF(xc, base), QPointF(xc, topo));
        p.drawLine(QPointF(w * 0.12, topo + h * 0.1), QPointF(w * 0.8, topo - h * 0.04));
        Solo(p, xc, base, 24);
        break;
    }
    }
    return pm;
}

QPixmap EsbocoVento(int esboco) {
    QPixmap pm(LarguraEsbocoVento, AlturaEsbocoVento);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const int par = esboco / 2;
    const bool paredes = esboco % 2 == 0;
    const double solo = 182;

    Seta(p, QPointF(300, 40), QPointF(372, 40), CorVento);
    p.setPen(CorVento);
    p.drawText(QPointF(300, 34), QStringLiteral("vento"));

    auto parede = [&](double x, double y0) {
        if (!paredes) return;
        p.save();
        p.setPen(QPen(CorPeca, 1));
        p.setBrush(QBrush(QColor(120, 120, 120), Qt::Dense6Pattern));
        p.drawRect(QRectF(x - 3, y0, 6, solo - y0));
        p.restore();
    };
    p.setPen(Peca(2.5));
    switch (par) {
    case 0: { // two slopes: walls at 352 and 478, ridge at 415
        const double xe = 352, xd = 478, beiral = 112;
        p.drawPolyline(QPolygonF{{QPointF(xe, solo), QPointF(xe, beiral), QPointF(415, 78), QPointF(xd, beiral),
                                  QPointF(xd, solo)}});
        parede(xe, beiral);
        parede(xd, beiral);
        Seta(p, QPointF(370, 86), QPointF(378, 99), CorVento);
        Seta(p, QPointF(470, 88), QPointF(460, 101), CorVento);
        if (paredes) {
            Seta(p, QPointF(322, 160), QPointF(346, 160), CorVento);
            Seta(p, QPointF(508, 160), QPointF(484, 160), CorVento);
        }
        Solo(p, xe, solo, 26);
        Solo(p, xd, solo, 26);
        break;
    }
    case 1: { // one slope leaning on an existing building at the right
        const double xe = 352, xd = 478, beiral = 118;
        Predio(p, QRectF(xd, 60, 26, solo - 60));
        p.setPen(Peca(2.5));
        p.drawPolyline(QPolygonF{{QPointF(xe, solo), QPointF(xe, beiral), QPointF(xd, 80)}});
        parede(xe, beiral);
        Seta(p, QPointF(380, 90), QPointF(388, 104), CorVento);
        if (paredes) Seta(p, QPointF(322, 160), QPointF(346, 160), CorVento);
        Solo(p, xe, solo, 26);
        break;
    }
    default: { // cantilever shelter: column at 448, the roof overhangs to the left
        const double xc = 448, topo = 110;
        p.drawLine(QPointF(xc, solo), QPointF(xc, topo));
        p.drawLine(QPointF(318, 126), QPointF(470, 107));
        parede(xc, topo + 4);
        Seta(p, QPointF(350, 96), QPointF(356, 112), CorVento);
        Seta(p, QPointF(462, 88), QPointF(458, 102), CorVento);
        if (paredes) Seta(p, QPointF(400, 160), QPointF(440, 160), CorVento);
        Solo(p, xc, solo, 26);
        break;
    }
    }
    return pm;
}

} // namespace vendrix

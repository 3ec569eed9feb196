#include "catalogue/figuras_secao.h"

#include <QPainter>
#include <QPolygonF>

namespace vendrix {

namespace {

void Rotulo(QPainter& p, double x, double y, const char* texto) {
    p.drawText(QPointF(x, y), QString::fromUtf8(texto));
}

} // namespace

QPixmap FiguraTipoSecao(int tipo) {
    QPixmap figura(112, 123);
    figura.fill(Qt::white);
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    QFont fonte = p.font();
    fonte.setPixelSize(10);
    p.setFont(fonte);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(QColor(200, 200, 200));
    switch (tipo) {
    case 2: { // double-T: web b1, flanges b2 thick d2, haunch d1
        const QPolygonF i({{20, 15}, {92, 15}, {92, 27}, {62, 35}, {62, 85}, {92, 93}, {92, 105},
                           {20, 105}, {20, 93}, {50, 85}, {50, 35}, {20, 27}});
        p.drawPolygon(i);
        Rotulo(p, 48, 12, "b2");
        Rotulo(p, 64, 62, "b1");
        Rotulo(p, 2, 24, "d2");
        Rotulo(p, 96, 92, "d1");
        break;
    }
    case 3: { // T: top b1 thick d1, lip b2, haunch d2, web b3 (top) to b4 (bottom) over d3
        const QPolygonF t({{10, 15}, {102, 15}, {102, 27}, {80, 27}, {66, 40}, {62, 105}, {50, 105},
                           {46, 40}, {32, 27}, {10, 27}});
        p.drawPolygon(t);
        Rotulo(p, 48, 12, "b1");
        Rotulo(p, 84, 38, "b2");
        Rotulo(p, 70, 50, "b3");
        Rotulo(p, 66, 116, "b4");
        Rotulo(p, 0, 24, "d1");
        Rotulo(p, 18, 40, "d2");
        Rotulo(p, 26, 80, "d3");
        break;
    }
    default: // solid rectangle b1 by d1
        p.drawRect(QRectF(30, 15, 52, 90));
        Rotulo(p, 50, 12, "b1");
        Rotulo(p, 86, 64, "d1");
        break;
    }
    return figura;
}

} // namespace vendrix

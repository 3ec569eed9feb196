// Drawing the frame and wind sketches of the calculation screen.
#include "input/esbocos.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace vendrix {

namespace {

// Colours for structural members, the tie, wind arrows and existing buildings.
const QColor CorPeca(60, 60, 60);
const QColor CorTirante(30, 90, 170);
const QColor CorVento(200, 60, 40);
const QColor CorExistente(150, 150, 150);

// Draws a line `largura` wide centred on `x`, with short hatches every 5 px slanting down to the
// left. save/restore hands the caller back its own pen.
void Solo(QPainter& p, double x, double y, double largura) {
    p.save();
    p.setPen(QPen(CorPeca, 1));
    p.drawLine(QPointF(x - largura / 2, y), QPointF(x + largura / 2, y));
    for (double h = x - largura / 2; h < x + largura / 2; h += 5)
        p.drawLine(QPointF(h, y), QPointF(h - 4, y + 5));
    p.restore();
}

// The head is a triangle whose two back corners lie 7 px behind `para`, 0.45 rad either side of
// the shaft's direction. That direction comes from atan2, so the arrow works at any angle.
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

// Sketches 0 and 1 draw a two-slope frame, and 0 adds a dashed line joining the eave points.
// Sketch 2 draws one slope ending in a hinge circle beside a hatched building. Any other value
// draws a column with a sloping beam. Heights scale with the size: for h = 100, base is 86, eave
// 42 and ridge 12.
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
        // The building is drawn first so the slope and the hinge lie on top of it.
        Predio(p, QRectF(xd, cumeeira - 6, w * 0.14, base - cumeeira + 6));
        p.setPen(Peca());
        p.drawPolyline(QPolygonF{{QPointF(xe, base), QPointF(xe, topo), QPointF(xd, cumeeira + 8)}});
        p.setBrush(Qt::white);
        p.setPen(QPen(CorPeca, 1.5));
        // The white fill hides whatever lies under the hinge circle.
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

namespace {

// The wind blows from the left, and the coefficients are entered without sign: the calculation takes
// the roof ones off the roof's weight (suction) and loads both walls towards the right, pressing on
// the windward wall and pulling at the leeward one.
bool Succao(int caixa) { return caixa != 28; }

// An arrow on the outer side of `superficie`, at fraction `t` of its length; `fora` points outwards.
SetaVento SetaNaSuperficie(int caixa, QLineF superficie, double t, QPointF fora) {
    // `fora` is scaled to length 1, so only its direction matters. The arrow spans from 3 px to 25
    // px off the surface. For every box except 28 it points away from the surface; for box 28 it
    // points toward the wall.
    const double comprimento = 22, folga = 3;
    const double n = std::hypot(fora.x(), fora.y());
    fora /= n;
    const QPointF ponto = superficie.pointAt(t);
    const QPointF perto = ponto + fora * folga, longe = ponto + fora * (folga + comprimento);
    SetaVento s;
    s.Caixa = caixa;
    s.Superficie = superficie;
    s.De = Succao(caixa) ? perto : longe;
    s.Para = Succao(caixa) ? longe : perto;
    return s;
}

// Outward normal of a roof slope: the side above it.
QPointF AcimaDe(const QLineF& l) {
    // Of the two perpendiculars, the one with negative y is kept. Screen y grows downward, so that
    // one points up, off the roof.
    const QPointF normal(l.dy(), -l.dx());
    return normal.y() < 0 ? normal : -normal;
}

// The ground line's y, in the sketch's pixels; every wall and column in the wind figures ends
// here.
constexpr double SoloVento = 182;

} // namespace

// `esboco / 2` picks the structure, and an even `esboco` adds walls and their arrows. For example,
// 3 gives the lean-to with neither wall nor box-28 arrow, and 4 gives the shelter with its wall.
// Arrows carry the number of the coefficient box, 26 to 29, that they stand for.
FigurasVento FigurasEsbocoVento(int esboco) {
    FigurasVento f;
    const int par = esboco / 2;
    const bool paredes = esboco % 2 == 0;
    auto parede = [&](double x, double y0) {
        if (paredes) f.Paredes.push_back(QRectF(x - 3, y0, 6, SoloVento - y0));
    };
    // The line runs upward from 10 px above the ground, so t = 0.1 places an arrow near the foot
    // of the wall.
    auto paredeEm = [](double x, double y0) { return QLineF(x, SoloVento - 10, x, y0); };
    switch (par) {
    case 0: { // two slopes: walls at 352 and 478, ridge at 415
        const double xe = 352, xd = 478, beiral = 112;
        f.Pecas.push_back(QPolygonF{{QPointF(xe, SoloVento), QPointF(xe, beiral), QPointF(415, 78),
                                     QPointF(xd, beiral), QPointF(xd, SoloVento)}});
        parede(xe, beiral);
        parede(xd, beiral);
        const QLineF a(xe, beiral, 415, 78), b(415, 78, xd, beiral);
        f.Setas.push_back(SetaNaSuperficie(26, a, 0.45, AcimaDe(a)));
        f.Setas.push_back(SetaNaSuperficie(27, b, 0.55, AcimaDe(b)));
        if (paredes) {
            // The walls are 6 px wide and centred on the column, so the ±3 px offset puts these
            // arrows on the outer faces.
            f.Setas.push_back(SetaNaSuperficie(28, paredeEm(xe - 3, beiral), 0.1, QPointF(-1, 0)));
            f.Setas.push_back(SetaNaSuperficie(29, paredeEm(xd + 3, beiral), 0.1, QPointF(1, 0)));
        }
        f.Solos = {QPointF(xe, SoloVento), QPointF(xd, SoloVento)};
        break;
    }
    case 1: { // one slope leaning on an existing building at the right
        const double xe = 352, xd = 478, beiral = 118;
        f.Predios.push_back(QRectF(xd, 60, 26, SoloVento - 60));
        f.Pecas.push_back(QPolygonF{{QPointF(xe, SoloVento), QPointF(xe, beiral), QPointF(xd, 80)}});
        parede(xe, beiral);
        const QLineF a(xe, beiral, xd, 80);
        f.Setas.push_back(SetaNaSuperficie(26, a, 0.3, AcimaDe(a)));
        if (paredes) f.Setas.push_back(SetaNaSuperficie(28, paredeEm(xe - 3, beiral), 0.1, QPointF(-1, 0)));
        f.Solos = {QPointF(xe, SoloVento)};
        break;
    }
    // Both arrows sit on the same beam: box 26 near its left end and box 27 near its right end.
    default: { // cantilever shelter: column at 448, the roof overhangs to the left
        const double xc = 448, topo = 110;
        f.Pecas.push_back(QPolygonF{{QPointF(xc, SoloVento), QPointF(xc, topo)}});
        f.Pecas.push_back(QPolygonF{{QPointF(318, 126), QPointF(470, 107)}});
        parede(xc, topo + 4);
        const QLineF a(318, 126, 470, 107);
        f.Setas.push_back(SetaNaSuperficie(26, a, 0.25, AcimaDe(a)));
        f.Setas.push_back(SetaNaSuperficie(27, a, 0.9, AcimaDe(a)));
        if (paredes) f.Setas.push_back(SetaNaSuperficie(28, paredeEm(xc - 3, topo + 4), 0.1, QPointF(-1, 0)));
        f.Solos = {QPointF(xc, SoloVento)};
        break;
    }
    }
    return f;
}

// Drawing order sets what covers what: buildings, then members, then walls, then arrows, then
// ground marks. The arrow labelled "vento" at the top shows the wind coming from the left.
QPixmap EsbocoVento(int esboco) {
    QPixmap pm(LarguraEsbocoVento, AlturaEsbocoVento);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    Seta(p, QPointF(300, 40), QPointF(372, 40), CorVento);
    p.setPen(CorVento);
    p.drawText(QPointF(300, 34), QStringLiteral("vento"));

    const FigurasVento f = FigurasEsbocoVento(esboco);
    for (const QRectF& r : f.Predios) Predio(p, r);
    p.setPen(Peca(2.5));
    // Members are drawn as open polylines, so the gable frame is not closed along its base.
    for (const QPolygonF& peca : f.Pecas) p.drawPolyline(peca);
    for (const QRectF& r : f.Paredes) {
        p.save();
        p.setPen(QPen(CorPeca, 1));
        p.setBrush(QBrush(QColor(120, 120, 120), Qt::Dense6Pattern));
        p.drawRect(r);
        p.restore();
    }
    for (const SetaVento& s : f.Setas) Seta(p, s.De, s.Para, CorVento);
    for (const QPointF& s : f.Solos) Solo(p, s.x(), s.y(), 26);
    return pm;
}

} // namespace vendrix

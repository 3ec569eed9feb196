// Page layout of a print and the print itself through QPrinter.
#include "cadengine/view/printing.h"

#include "cadengine/queries.h"
#include "cadengine/view/renderer.h"
#include "cadengine/view/scene.h"

#include <QDir>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace vendrix::cadengine {

namespace {
// Keeps the available paper positive when the offsets consume the whole page, so fitting still
// yields a positive scale.
constexpr double kMinAvailableMm = 1.0;
constexpr double kClipSlackMm = 1.0; // line ends and widths at the area's edge stay whole
} // namespace

PrintLayout LayoutPrint(const PrintSettings& s, const Box& area, QSizeF pageMm) {
    PrintLayout out;
    out.area = area;
    double aw = area.empty ? 0 : area.maxX - area.minX;
    double ah = area.empty ? 0 : area.maxY - area.minY;
    // Negative offsets count as 0.
    double ox = std::max(s.offsetX, 0.0), oy = std::max(s.offsetY, 0.0);
    if (s.scale > 0) {
        out.mmPerUnit = 1.0 / s.scale;
    } else {
        double availW = std::max(pageMm.width() - 2 * ox, kMinAvailableMm);
        double availH = std::max(pageMm.height() - 2 * oy, kMinAvailableMm);
        double k = 0;
        if (aw > 0) k = availW / aw;
        // A zero-height area, such as a horizontal line, fits by its width alone. A zero-width
        // area fits by its height alone.
        if (ah > 0) k = k > 0 ? std::min(k, availH / ah) : availH / ah;
        out.mmPerUnit = k > 0 ? k : 1.0; // nothing to fit (an empty drawing or a point)
    }
    double pw = aw * out.mmPerUnit, ph = ah * out.mmPerUnit;
    double left = s.atCentre ? (pageMm.width() - pw) / 2 : ox;
    // Without centring, the top is measured down from the page top. With height 297, offset 10 and
    // printed height 95, top is 192, so the bottom sits 10 mm above the edge.
    double top = s.atCentre ? (pageMm.height() - ph) / 2 : pageMm.height() - oy - ph;
    out.placed = QRectF(left, top, pw, ph);
    return out;
}

Box PrintArea(const Engine& e, const Drawing& d) {
    const PrintSettings& s = e.print;
    if (!s.rectSet) return DrawingExtents(d);
    Box b;
    b.Add(Point{s.left, s.bottom});
    b.Add(Point{s.right, s.top});
    return b;
}

std::string DefaultPdfPath() {
    // The documents folder is named even where it was never made; a file there cannot be written.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder, then the temporary folder, when the documents folder is empty
    // or does not exist.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("Desenho.pdf")).toStdString();
}

void SetUpPdf(QPrinter& printer, const std::string& pdfPath) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdfPath));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool AskPrinter(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool HasPrinter() { return !QPrinterInfo::defaultPrinter().isNull() || !QPrinterInfo::availablePrinters().isEmpty(); }

void PaintPrintPage(QPainter& painter, const Engine& e, const Drawing& d, const PrintLayout& l, double pxPerMm,
                    QSizeF pageMm) {
    // An empty area prints nothing at all, not even a blank page's content.
    if (l.area.empty) return;
    ViewTransform v;
    v.width = pageMm.width() * pxPerMm;
    v.height = pageMm.height() * pxPerMm;
    v.scale = l.mmPerUnit * pxPerMm;
    // The area's middle goes to the middle of where the layout placed it.
    Point mid{(l.area.minX + l.area.maxX) / 2, (l.area.minY + l.area.maxY) / 2};
    // The placed centre is converted to pixels. Its distance from the page centre, divided by the
    // scale, moves the view centre in drawing units; y is added because screen y grows downwards.
    QPointF target = l.placed.center() * pxPerMm;
    v.centre = {mid.x - (target.x() - v.width / 2) / v.scale, mid.y + (target.y() - v.height / 2) / v.scale};
    RenderOptions o;
    o.background = Qt::white; // paper
    o.fillBackground = false;
    o.pixelsPerMm = pxPerMm;
    o.antialias = true;
    // The clip reaches 1 mm past the placed area, so strokes on its edge are kept whole.
    QRectF clip = l.placed.adjusted(-kClipSlackMm, -kClipSlackMm, kClipSlackMm, kClipSlackMm);
    painter.save();
    painter.setClipRect(QRectF(clip.topLeft() * pxPerMm, clip.size() * pxPerMm));
    Scene scene = CompileScene(d, &e);
    SceneRenderer(scene, e.palette, v, o).Draw(painter);
    painter.restore();
}

void OrientPrinter(const Engine& e, QPrinter& printer) {
    // Orientation 2 means landscape; any other value means portrait.
    printer.setPageOrientation(e.print.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

PrintResult PrintDrawing(const Engine& e, const Drawing& d, QPrinter& printer, bool keepOrientation) {
    PrintResult r;
    r.toPdf = printer.outputFormat() == QPrinter::PdfFormat;
    r.file = printer.outputFileName().toStdString();
    if (!keepOrientation) OrientPrinter(e, printer);
    QPainter painter;
    // When the painter cannot start, ok stays false, while toPdf and file are already filled in.
    if (!painter.begin(&printer)) return r;
    // Printer resolution is in dots per inch. For example, 1200 dpi gives about 47.24 pixels per
    // millimetre.
    const double pxPerMm = printer.resolution() / 25.4;
    QRectF pageMm = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    r.layout = LayoutPrint(e.print, PrintArea(e, d), pageMm.size());
    PaintPrintPage(painter, e, d, r.layout, pxPerMm, pageMm.size());
    r.ok = painter.end();
    return r;
}

PrintResult PrintDrawingDefault(const Engine& e, const Drawing& d, const PrintTarget& target) {
    QPrinter printer(QPrinter::HighResolution);
    // A given target path wins; otherwise the default PDF path is used.
    if (target.alwaysPdf || !HasPrinter()) SetUpPdf(printer, target.pdfPath.empty() ? DefaultPdfPath() : target.pdfPath);
    return PrintDrawing(e, d, printer);
}

} // namespace vendrix::cadengine

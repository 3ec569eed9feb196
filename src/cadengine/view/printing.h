// Printing a drawing with the engine-wide print settings: orientation, the area to print (the
// rectangle given, else the drawing's extents), the scale (0 fits the area to the paper), the
// offset from the corner of the printable area (the paper's own corner on a PDF page) and
// centring. With no printer configured the page goes to a PDF file.
#pragma once

#include "cadengine/engine.h"

#include <QRectF>
#include <QSizeF>

#include <string>

class QPainter;
class QPrinter;
class QWidget;

namespace vendrix::cadengine {

struct PrintLayout {
    Box area;              // what is printed, drawing units
    double mmPerUnit = 0;  // paper millimetres per drawing unit
    QRectF placed;         // where the area lands, millimetres from the printable area's top-left corner
};

// Places the area on a printable area of `pageMm`. Fitting keeps the offset free on every side;
// without centring the area's lower-left corner stands at the offset from the lower-left corner.
// A scale other than 0 is drawing units per millimetre.
PrintLayout LayoutPrint(const PrintSettings& s, const Box& area, QSizeF pageMm);

// The area a print covers: the settings' rectangle when one was given, else the drawing's extents.
Box PrintArea(const Engine& e, const Drawing& d);

struct PrintTarget {
    std::string pdfPath;    // where a print goes when no printer is configured; empty: DefaultPdfPath
    bool alwaysPdf = false; // to the PDF file even when a printer exists
};

struct PrintResult {
    bool ok = false;
    bool toPdf = false;
    std::string file; // the PDF written
    PrintLayout layout;
};

// Draws the page of a print on a painter whose origin is the printable area's top-left corner.
void PaintPrintPage(QPainter& painter, const Engine& e, const Drawing& d, const PrintLayout& layout,
                    double pixelsPerMm, QSizeF pageMm);

// The default PDF file: "Desenho.pdf" in the user's documents folder, or in the home folder when
// there is no documents folder: always in a folder that exists.
std::string DefaultPdfPath();
bool HasPrinter();
// Sends the printer's pages to `pdfPath` on A4 paper without margins.
void SetUpPdf(QPrinter& printer, const std::string& pdfPath);
// The print dialog of every print of the program: the printers and a PDF file to choose from, the
// printer's settings proposed. True when the user confirmed.
bool AskPrinter(QPrinter& printer, QWidget* parent);
// The page orientation the settings ask for.
void OrientPrinter(const Engine& e, QPrinter& printer);
// One page on the printer as it is set up; oriented by the settings unless `keepOrientation` (the
// user chose one in the print dialog).
PrintResult PrintDrawing(const Engine& e, const Drawing& d, QPrinter& printer, bool keepOrientation = false);
// On the default printer, or to the target's PDF file when there is none (or it asks for PDF).
PrintResult PrintDrawingDefault(const Engine& e, const Drawing& d, const PrintTarget& target);

} // namespace vendrix::cadengine

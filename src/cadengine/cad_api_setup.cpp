// Engine calls: engine-wide set-up, drawings and windows, view commands, print settings.
#include "cadengine/cad_api_internal.h"

namespace vendrix {

using namespace cad_api_detail;

int CadSetColor(int index, std::int32_t rgb) {
    // Palette::Set ignores negative indices and keeps only the low 24 bits of rgb.
    E().palette.Set(index, static_cast<ColorRef>(rgb));
    return 1;
}
int CadSetParam(int code, int value) {
    // Settings are kept by code; setting the same code again replaces the earlier value.
    E().params[code] = value;
    return 1;
}
int CadSetMsgTitle(const std::string& title) {
    E().messageTitle = title;
    return 1;
}
int CadSetCharQuality(int quality) {
    E().charQuality = quality;
    return 1;
}
int CadSetDrawCheckStep(int step) {
    E().drawCheckStep = step;
    return 1;
}
int CadSetShowCross(int show) {
    E().showCross = show;
    return 1;
}
int CadMenuClear(int menu) {
    // Menus are kept by number, so clearing then adding rebuilds one menu without touching the
    // others.
    E().menus[menu].clear();
    return 1;
}
int CadMenuAdd(int menu, const std::string& text, int command) {
    // Items keep the order they were added in.
    E().menus[menu].push_back(MenuItem{text, command});
    return 1;
}
int CadSetDefaultFont(const std::string& fontFile) {
    E().defaultFont = fontFile;
    return 1;
}
int CadSetString(int id, const std::string& text) {
    E().strings[id] = text;
    return 1;
}
int CadOnEventMouseMove(MouseHandler handler) {
    // Each event has one handler; setting a new one replaces the old.
    E().handlers.mouseMove = std::move(handler);
    return 1;
}
int CadOnEventMouseDown(MouseHandler handler) {
    E().handlers.mouseDown = std::move(handler);
    return 1;
}
int CadOnEventKeyDown(KeyHandler handler) {
    E().handlers.keyDown = std::move(handler);
    return 1;
}
int CadOnEventView(ViewHandler handler) {
    E().handlers.view = std::move(handler);
    return 1;
}

CadHandle CadCreate() { return E().CreateDrawing(); }

int CadDelete(CadHandle h) {
    // An unknown handle gives 0 before DeleteDrawing is called.
    if (!E().GetDrawing(h)) return 0;
    E().DeleteDrawing(h);
    return 1;
}

int CadPurge(CadHandle h, int) {
    // Locked entities and layers go too: a purge empties the drawing whatever it holds.
    if (!E().GetDrawing(h)) return 0;
    // The handle is checked first so that PurgeDrawing only ever sees an existing drawing.
    E().PurgeDrawing(h);
    return 1;
}

int CadRegen(CadHandle h) {
    if (!E().GetDrawing(h)) return 0;
    // Without a view the call still succeeds; only the notice is skipped.
    if (E().view) E().view->DrawingChanged(h);
    return 1;
}

// An update does exactly what a regen does.
int CadUpdate(CadHandle h) { return CadRegen(h); }

CadHandle CadWndCreate(CadHandle h, void* parent, int style, int x, int y, int width, int height) {
    WindowRecord r;
    r.parent = parent;
    r.style = style;
    r.x = x;
    r.y = y;
    r.width = width;
    r.height = height;
    // The drawing handle is not checked here; the record is passed to CreateWindow as given.
    return E().CreateWindow(h, r);
}

int CadWndResize(CadHandle w, int x, int y, int width, int height) {
    WindowRecord* r = E().GetWindow(w);
    if (!r) return 0;
    r->x = x;
    r->y = y;
    r->width = width;
    r->height = height;
    // The record is updated before the view is told, so the view reads the new rectangle.
    if (E().view) E().view->WindowResized(w, *r);
    return 1;
}

int CadWndRedraw(CadHandle w) {
    if (!E().GetWindow(w)) return 0;
    if (E().view) E().view->WindowRedraw(w);
    return 1;
}

CadHandle CadGetWindow(CadHandle h) { return E().WindowOf(h); }

int CadExecute(CadHandle h, CadHandle w, int command) {
    if (!E().GetDrawing(h)) return 0;
    // The command is recorded only when the window exists, but a missing window does not stop the
    // command.
    if (WindowRecord* r = E().GetWindow(w)) r->lastCommand = command;
    // The earlier print outcome is cleared before the view runs a print, so CadPrintGetResult
    // cannot report a result left from an earlier print.
    if (command == Command::Print || command == Command::PrintDialog) E().lastPrint = {};
    if (E().view) E().view->Execute(h, w, command);
    return 1;
}

int CadPutPaintMark(CadHandle h, int mark) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    d->paintMark = mark;
    return 1;
}

int CadSnapPutMode(CadHandle h, int mode) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    d->snapMode = mode;
    return 1;
}

int CadSnapPutOn(CadHandle h, int on) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    d->snapOn = on;
    return 1;
}

int CadPrintPutOrient(int orientation) {
    E().print.orientation = orientation;
    return 1;
}
int CadPrintPutRect(double left, double bottom, double right, double top) {
    PrintSettings& p = E().print;
    p.left = left;
    p.bottom = bottom;
    p.right = right;
    p.top = top;
    // The flag marks that a print area was given.
    p.rectSet = true;
    return 1;
}
int CadPrintPutScale(double scale) {
    E().print.scale = scale;
    return 1;
}
int CadPrintPutOffset(double x, double y) {
    E().print.offsetX = x;
    E().print.offsetY = y;
    return 1;
}
int CadPrintAtCenter(int centre) {
    E().print.atCentre = centre != 0;
    return 1;
}
int CadPrintGetResult(std::string* pdfFile) {
    const PrintOutcome& r = E().lastPrint;
    // The file name is optional; a null pointer skips it and the status is still returned.
    if (pdfFile) *pdfFile = r.pdfFile;
    return static_cast<int>(r.status);
}

int CadSetAngleUnit(int unit) {
    E().angleUnit = unit;
    return 1;
}

} // namespace vendrix

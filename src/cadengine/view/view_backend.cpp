// Engine windows as CadView widgets, and the commands CadExecute hands to them.
#include "cadengine/view/view_backend.h"

#include "cadengine/view/cad_view.h"
#include "cadengine/view/font_map.h"

#include <QPrinter>

namespace vendrix::cadengine {

CadViewBackend::CadViewBackend(Engine& engine)
    : engine_(engine), previousView_(engine.view), previousMetrics_(engine.textMetrics) {
    engine_.view = this;
    engine_.textMetrics = std::make_shared<QtTextMetrics>(&engine_);
}

CadViewBackend::~CadViewBackend() {
    for (auto& [w, view] : views_)
        if (view) delete view.data();
    if (engine_.view == this) {
        engine_.view = previousView_;
        engine_.textMetrics = previousMetrics_;
    }
}

CadViewBackend* ViewBackendOf(const Engine& engine) { return dynamic_cast<CadViewBackend*>(engine.view); }

CadView* CadViewBackend::View(CadHandle window) const {
    auto it = views_.find(window);
    return it == views_.end() ? nullptr : it->second.data();
}

CadView* CadViewBackend::ViewOfDrawing(CadHandle drawing) const {
    for (const auto& [w, view] : views_)
        if (view && view->DrawingHandle() == drawing) return view.data();
    return nullptr;
}

void CadViewBackend::WindowCreated(CadHandle window, const WindowRecord& rec) {
    // Texts measure with the fonts the window draws them in.
    if (Drawing* d = engine_.GetDrawing(rec.drawing)) d->SetMetrics(engine_.textMetrics);
    auto* view = new CadView(engine_, rec.drawing, window, static_cast<QWidget*>(rec.parent));
    view->setGeometry(rec.x, rec.y, std::max(rec.width, 1), std::max(rec.height, 1));
    connect(view, &CadView::commandRequested, this,
            [this, drawing = rec.drawing, window](int command) { RunCommand(drawing, window, command); });
    // A window inside the program's windows shows with them; a window of its own waits to be shown.
    if (rec.parent) view->show();
    views_[window] = view;
}

void CadViewBackend::WindowResized(CadHandle window, const WindowRecord& rec) {
    if (CadView* v = View(window)) v->setGeometry(rec.x, rec.y, std::max(rec.width, 1), std::max(rec.height, 1));
}

void CadViewBackend::WindowRedraw(CadHandle window) {
    if (CadView* v = View(window)) v->Invalidate();
}

void CadViewBackend::WindowDestroyed(CadHandle window) {
    auto it = views_.find(window);
    if (it == views_.end()) return;
    // The window may be the one whose event is running the handler that deleted its drawing.
    if (CadView* v = it->second.data()) {
        v->hide();
        v->deleteLater();
    }
    views_.erase(it);
}

void CadViewBackend::DrawingChanged(CadHandle drawing) {
    for (auto& [w, view] : views_)
        if (view && view->DrawingHandle() == drawing) view->Invalidate();
}

void CadViewBackend::Execute(CadHandle drawing, CadHandle window, int command) {
    CadView* v = View(window);
    if (v && v->DrawingHandle() != drawing) v = nullptr;
    if (!v) v = ViewOfDrawing(drawing);
    if (v) {
        v->Execute(command); // what the view does not run comes back through RunCommand
        return;
    }
    RunCommand(drawing, window, command);
}

void CadViewBackend::RunCommand(CadHandle drawing, CadHandle window, int command) {
    switch (command) {
    case Command::Print: Print(drawing); break;
    case Command::PrintDialog: PrintWithDialog(drawing, View(window)); break;
    case Command::Close:
        // Closing the engine window closes the program window that holds it.
        if (CadView* v = View(window))
            if (QWidget* holder = v->parentWidget()) holder->close();
        break;
    default: break;
    }
}

PrintResult CadViewBackend::Print(CadHandle drawing) {
    lastPrint_ = PrintResult{};
    if (const Drawing* d = engine_.GetDrawing(drawing)) {
        lastPrint_ = PrintDrawingDefault(engine_, *d, target_);
        Record(lastPrint_);
    }
    return lastPrint_;
}

bool CadViewBackend::PrintWithDialog(CadHandle drawing, QWidget* parent) {
    lastPrint_ = PrintResult{};
    const Drawing* d = engine_.GetDrawing(drawing);
    if (!d) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Desenho"));
    // With no printer the dialog proposes a PDF file, in a folder that exists.
    if (!HasPrinter() || target_.alwaysPdf)
        SetUpPdf(printer, target_.pdfPath.empty() ? DefaultPdfPath() : target_.pdfPath);
    OrientPrinter(engine_, printer);
    if (!AskPrinter(printer, parent)) {
        engine_.lastPrint.status = PrintStatus::Cancelled;
        return false;
    }
    lastPrint_ = PrintDrawing(engine_, *d, printer, true);
    Record(lastPrint_);
    return lastPrint_.ok;
}

void CadViewBackend::Record(const PrintResult& r) {
    engine_.lastPrint.status = r.ok ? PrintStatus::Printed : PrintStatus::Failed;
    engine_.lastPrint.pdfFile = r.toPdf ? r.file : std::string();
}

} // namespace vendrix::cadengine

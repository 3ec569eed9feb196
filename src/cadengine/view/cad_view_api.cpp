// Engine calls of the Qt side.
#include "cadengine/view/cad_view_api.h"

#include "cadengine/view/cad_view.h"
#include "cadengine/view/offscreen.h"
#include "cadengine/view/view_backend.h"

namespace vendrix {

using namespace cadengine;

QWidget* CadWndWidget(CadHandle window) {
    CadViewBackend* b = ViewBackendOf(CurrentEngine());
    return b ? b->View(window) : nullptr;
}

int CadRenderPng(CadHandle drawing, const std::string& path, int width, int height) {
    Engine& e = CurrentEngine();
    Drawing* d = e.GetDrawing(drawing);
    if (!d || width <= 0 || height <= 0) return 0;
    if (e.textMetrics) d->SetMetrics(e.textMetrics);
    return SaveDrawingPng(e, *d, path, width, height) ? 1 : 0;
}

} // namespace vendrix

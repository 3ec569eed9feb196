// The engine: handle registry, drawings, windows and engine-wide settings.
#include "cadengine/engine.h"

#include <algorithm>

namespace vendrix::cadengine {

namespace {
// A function-local static, returned by reference so EngineScope can write it; null means no engine
// is installed.
Engine*& Installed() {
    static Engine* e = nullptr;
    return e;
}
} // namespace

// An installed engine wins; otherwise a program-wide engine is made on first use and kept.
Engine& CurrentEngine() {
    if (Engine* e = Installed()) return *e;
    static Engine program;
    return program;
}

// Each scope saves the engine that was installed before it and restores it on destruction, so
// nested scopes must end in reverse order.
EngineScope::EngineScope() : previous_(Installed()) { Installed() = &engine_; }
EngineScope::~EngineScope() { Installed() = previous_; }

Engine::Engine() = default;
Engine::~Engine() = default;

// angleUnit 0 means the value is in degrees: 90 gives 90 * pi / 180 ≈ 1.5708. Any other unit
// passes the value through as radians.
double Engine::ToRadians(double a) const { return angleUnit == 0 ? a * kPi / 180.0 : a; }

std::string Engine::FontFile(const std::string& named) const {
    // A name with a slash or backslash already has a folder and is kept as it is. The folder is
    // joined with no separator, so "fonts/" + "a.shx" needs the trailing slash in fontFolder.
    if (fontFolder.empty() || named.empty() || named.find_first_of("/\\") != std::string::npos) return named;
    return fontFolder + named;
}

CadHandle Engine::CreateDrawing() {
    // Drawings, windows and content handles all draw from next_, so one handle value names at most
    // one thing.
    CadHandle h = next_++;
    DrawingSlot slot;
    slot.drawing = std::make_unique<Drawing>();
    if (textMetrics) slot.drawing->SetMetrics(textMetrics);
    drawings_.emplace(h, std::move(slot));
    return h;
}

void Engine::DeleteDrawing(CadHandle h) {
    auto it = drawings_.find(h);
    if (it == drawings_.end()) return;
    ForgetContents(h);
    for (auto w = windows_.begin(); w != windows_.end();) {
        // Each window of the drawing is dropped from the records before the view hears of it;
        // erase returns the next position, so the loop does not step past it.
        if (w->second.drawing == h) {
            CadHandle wh = w->first;
            w = windows_.erase(w);
            if (view) view->WindowDestroyed(wh);
        } else {
            ++w;
        }
    }
    drawings_.erase(it);
}

Drawing* Engine::GetDrawing(CadHandle h) const {
    auto it = drawings_.find(h);
    return it == drawings_.end() ? nullptr : it->second.drawing.get();
}

CadHandle Engine::CreateWindow(CadHandle drawing, const WindowRecord& rec) {
    // An unknown drawing gives window 0; the record's drawing field is always overwritten with the
    // handle passed in.
    if (!GetDrawing(drawing)) return 0;
    CadHandle w = next_++;
    WindowRecord r = rec;
    r.drawing = drawing;
    windows_[w] = r;
    if (view) view->WindowCreated(w, r);
    return w;
}

WindowRecord* Engine::GetWindow(CadHandle w) {
    auto it = windows_.find(w);
    return it == windows_.end() ? nullptr : &it->second;
}

CadHandle Engine::WindowOf(CadHandle drawing) const {
    for (const auto& [w, rec] : windows_)
        if (rec.drawing == drawing) return w;
    return 0;
}

void Engine::ForgetContents(CadHandle h) {
    auto it = drawings_.find(h);
    if (it == drawings_.end()) return;
    // The objects' handle fields keep their numbers, but Issue no longer finds them in targets_,
    // so those objects get new handles.
    for (CadHandle c : it->second.issued) targets_.erase(c);
    it->second.issued.clear();
}

void Engine::ReplaceDrawing(CadHandle h, std::unique_ptr<Drawing> d) {
    auto it = drawings_.find(h);
    if (it == drawings_.end() || !d) return;
    ForgetContents(h);
    if (textMetrics) d->SetMetrics(textMetrics);
    // What the view keeps in the drawing stays with the handle.
    const Drawing& old = *it->second.drawing;
    // The view state is read from the old drawing before the move below destroys it.
    d->cursor = old.cursor;
    d->cursorValid = old.cursorValid;
    d->pickTolerance = old.pickTolerance;
    d->paintMark = old.paintMark;
    d->snapMode = old.snapMode;
    d->snapOn = old.snapOn;
    it->second.drawing = std::move(d);
}

void Engine::PurgeDrawing(CadHandle h) {
    Drawing* d = GetDrawing(h);
    if (!d) return;
    ForgetContents(h);
    d->Purge();
}

CadHandle Engine::Issue(HandleKind kind, CadHandle drawing, void* object, std::int32_t& field) {
    auto slot = drawings_.find(drawing);
    if (!object || slot == drawings_.end()) return 0;
    // A handle already stored in the object is reused only while it still maps to this object,
    // kind and drawing generation; otherwise a new one is issued and written back into the field.
    if (field != 0) {
        const Target* t = Find(field);
        if (t && t->object == object && t->kind == kind && t->generation == slot->second.drawing->Generation())
            return field;
    }
    if (next_ == INT32_MAX) next_ = 1; // two thousand million handles later: start over
    CadHandle h = next_++;
    targets_[h] = Target{kind, drawing, slot->second.drawing->Generation(), object};
    // Recorded with the drawing so that ForgetContents can withdraw it.
    slot->second.issued.push_back(h);
    field = h;
    return h;
}

const Engine::Target* Engine::Find(CadHandle h) const {
    // 0 is never issued and means none.
    if (h == 0) return nullptr;
    auto it = targets_.find(h);
    return it == targets_.end() ? nullptr : &it->second;
}

// A null object gives 0 without issuing anything.
CadHandle Engine::HandleOf(CadHandle d, Entity* e) { return e ? Issue(HandleKind::Entity, d, e, e->handle) : 0; }
CadHandle Engine::HandleOf(CadHandle d, Layer* l) { return l ? Issue(HandleKind::Layer, d, l, l->handle) : 0; }
CadHandle Engine::HandleOf(CadHandle d, LineType* lt) { return lt ? Issue(HandleKind::LineType, d, lt, lt->handle) : 0; }
CadHandle Engine::HandleOf(CadHandle d, TextStyle* s) { return s ? Issue(HandleKind::TextStyle, d, s, s->handle) : 0; }
CadHandle Engine::HandleOf(CadHandle d, DimStyle* s) { return s ? Issue(HandleKind::DimStyle, d, s, s->handle) : 0; }
CadHandle Engine::HandleOf(CadHandle d, MlineStyle* s) { return s ? Issue(HandleKind::MlineStyle, d, s, s->handle) : 0; }
CadHandle Engine::HandleOf(CadHandle d, Block* b) { return b ? Issue(HandleKind::Block, d, b, b->handle) : 0; }

} // namespace vendrix::cadengine

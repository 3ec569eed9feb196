// Shared steps of the engine calls: resolving handles of the current engine.
#pragma once

#include "cadengine/cad_api.h"

namespace vendrix::cad_api_detail {

using namespace vendrix::cadengine;

inline Engine& E() { return CurrentEngine(); }

// An object of a handle with its drawing and the drawing's handle.
template <class T> struct Ref {
    T* obj = nullptr;
    Drawing* drawing = nullptr;
    CadHandle drawingHandle = 0;
    explicit operator bool() const { return obj != nullptr; }
    T* operator->() const { return obj; }
};

template <class T> Ref<T> Get(CadHandle h) {
    Ref<T> r;
    r.obj = E().Resolve<T>(h, &r.drawing, &r.drawingHandle);
    return r;
}

inline Ref<Entity> LiveEntity(CadHandle h) {
    Ref<Entity> r = Get<Entity>(h);
    if (r && r.obj->erased) r.obj = nullptr;
    return r;
}

template <class T> CadHandle Handle(CadHandle drawing, T* obj) { return E().HandleOf(drawing, obj); }

// The text alignment of a code the drawing code passes (CadAddText2, CadSetTextAlign), numbered
// like the horizontal alignment of DXF texts: 0 left, 1 centre and 2 right on the baseline, 4 the
// middle of the text; 3 and 5 (aligned and fitted between two points, which the calls cannot
// give) stand as left and middle. Any other code is left on the baseline.
inline int TextAlignmentOfCode(int code) {
    switch (code) {
    case 1: return 2; // centre-bottom of the model's 3 x 3 grid
    case 2: return 3; // right-bottom
    case 4:
    case 5: return 5; // centre-middle
    default: return kTextAlignDefault;
    }
}

} // namespace vendrix::cad_api_detail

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

} // namespace vendrix::cad_api_detail

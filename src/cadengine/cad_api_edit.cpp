// Engine calls: entity queries and edits, walk, pick, selection and extents.
#include "cadengine/cad_api_internal.h"

#include "cadengine/edit_ops.h"
#include "cadengine/queries.h"

namespace vendrix {

using namespace cad_api_detail;

int CadEntityPutUserData(CadHandle e, std::int32_t data) {
    auto r = LiveEntity(e);
    if (!r) return 0;
    r->userData = data;
    return 1;
}

std::int32_t CadEntityGetUserData(CadHandle e) {
    auto r = LiveEntity(e);
    return r ? r->userData : 0;
}

int CadEntityPutColor(CadHandle e, int color) {
    auto r = LiveEntity(e);
    if (!r) return 0;
    r->color = color;
    return 1;
}

int CadEntityPutLocked(CadHandle e, int locked) {
    auto r = LiveEntity(e);
    if (!r) return 0;
    r->locked = locked != 0;
    return 1;
}

int CadEntityGetType(CadHandle e) {
    auto r = LiveEntity(e);
    return r ? static_cast<int>(r->Kind()) : 0;
}

int CadEntityErase(CadHandle e, int erase) {
    auto r = LiveEntity(e);
    if (!r || erase == 0) return 0;
    r.drawing->Erase(*r.obj);
    return 1;
}

CadHandle CadEntityCopy(CadHandle e) {
    auto r = LiveEntity(e);
    if (!r || r->block) return 0;
    return Handle(r.drawingHandle, &CopyEntity(*r.drawing, *r.obj));
}

int CadEntityMirror(CadHandle e, double x1, double y1, double, double x2, double y2, double) {
    auto r = LiveEntity(e);
    if (!r) return 0;
    MirrorEntity(*r.obj, {x1, y1}, {x2, y2});
    return 1;
}

int CadEntityMove(CadHandle e, double dx, double dy, double) {
    auto r = LiveEntity(e);
    if (!r) return 0;
    MoveEntity(*r.obj, {dx, dy});
    return 1;
}

int CadEntityTrim(CadHandle e, double x, double y) {
    auto r = LiveEntity(e);
    if (!r) return 0;
    return TrimEntity(*r.drawing, *r.obj, {x, y}) ? 1 : 0;
}

int CadEntityExtend(CadHandle e, double x, double y) {
    auto r = LiveEntity(e);
    if (!r) return 0;
    return ExtendEntity(*r.drawing, *r.obj, {x, y}) ? 1 : 0;
}

namespace {
PolylineGeom* PolylineOf(CadHandle e) {
    auto r = LiveEntity(e);
    return r ? r->As<PolylineGeom>() : nullptr;
}
} // namespace

int CadPlinePutWidth(CadHandle e, double width) {
    PolylineGeom* p = PolylineOf(e);
    if (p) p->width = width;
    return p ? 1 : 0;
}

double CadPlineGetWidth(CadHandle e) {
    PolylineGeom* p = PolylineOf(e);
    return p ? p->width : 0;
}

double CadPlineGetLength(CadHandle e) {
    PolylineGeom* p = PolylineOf(e);
    return p ? PolylineLength(*p) : 0;
}

int CadPlineGetNumVers(CadHandle e) {
    PolylineGeom* p = PolylineOf(e);
    return p ? static_cast<int>(p->vertices.size()) : 0;
}

int CadPlineGetVer(CadHandle e, int index, double& x, double& y, double& z) {
    PolylineGeom* p = PolylineOf(e);
    if (!p || index < 0 || static_cast<std::size_t>(index) >= p->vertices.size()) return 0;
    x = p->vertices[static_cast<std::size_t>(index)].x;
    y = p->vertices[static_cast<std::size_t>(index)].y;
    z = 0;
    return 1;
}

namespace {
const LineGeom* LineOf(CadHandle e) {
    auto r = LiveEntity(e);
    return r ? r->As<LineGeom>() : nullptr;
}
} // namespace

double CadLineGetX1(CadHandle e) {
    const LineGeom* l = LineOf(e);
    return l ? l->p1.x : 0;
}
double CadLineGetY1(CadHandle e) {
    const LineGeom* l = LineOf(e);
    return l ? l->p1.y : 0;
}
double CadLineGetX2(CadHandle e) {
    const LineGeom* l = LineOf(e);
    return l ? l->p2.x : 0;
}
double CadLineGetY2(CadHandle e) {
    const LineGeom* l = LineOf(e);
    return l ? l->p2.y : 0;
}

CadHandle CadGetEntityByID(CadHandle h, std::int32_t id) {
    Drawing* d = E().GetDrawing(h);
    return d ? Handle(h, d->FindById(id)) : 0;
}

CadHandle CadGetFirstEntity(CadHandle h) {
    Drawing* d = E().GetDrawing(h);
    return d ? Handle(h, d->First()) : 0;
}

CadHandle CadGetNextEntity(CadHandle h, CadHandle e) {
    Drawing* d = E().GetDrawing(h);
    auto r = Get<Entity>(e); // an entity just erased still knows its place in the walk
    if (!d || !r || r.drawing != d) return 0;
    return Handle(h, d->Next(*r.obj));
}

CadHandle CadGetEntityByCursor(CadHandle h) {
    Drawing* d = E().GetDrawing(h);
    if (!d || !d->cursorValid) return 0;
    return Handle(h, PickEntity(*d, d->cursor, d->pickTolerance));
}

int CadSelClear(CadHandle h) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    d->selection.clear();
    return 1;
}

int CadSelectEntity(CadHandle h, CadHandle e, int) {
    Drawing* d = E().GetDrawing(h);
    auto r = LiveEntity(e);
    if (!d || !r || r.drawing != d) return 0;
    d->Select(*r.obj);
    return 1;
}

int CadSelectByDist(CadHandle h, double x, double y, double, double distance, int, int) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    SelectByDistance(*d, {x, y}, distance);
    return static_cast<int>(d->selection.size());
}

int CadSelMirror(CadHandle h, double x1, double y1, double, double x2, double y2, double) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    MirrorSelection(*d, {x1, y1}, {x2, y2});
    return 1;
}

int CadSelRotate(CadHandle h, double x, double y, double, double angle) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    RotateSelection(*d, {x, y}, E().ToRadians(angle));
    return 1;
}

int CadSelExplode(CadHandle h) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    return static_cast<int>(ExplodeSelection(*d).size());
}

CadHandle CadSelJoin(CadHandle h, double tolerance) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    return Handle(h, JoinSelection(*d, tolerance));
}

namespace {
Box Extents(CadHandle h) {
    Drawing* d = E().GetDrawing(h);
    return d ? DrawingExtents(*d) : Box{};
}
} // namespace

double CadGetExtentLeft(CadHandle h) { return Extents(h).minX; }
double CadGetExtentRight(CadHandle h) { return Extents(h).maxX; }
double CadGetExtentTop(CadHandle h) { return Extents(h).maxY; }
double CadGetExtentBottom(CadHandle h) { return Extents(h).minY; }

int CadGetExtentRect(CadHandle h, double& left, double& bottom, double& right, double& top) {
    if (!E().GetDrawing(h)) return 0;
    Box b = Extents(h);
    left = b.minX;
    bottom = b.minY;
    right = b.maxX;
    top = b.maxY;
    return 1;
}

} // namespace vendrix

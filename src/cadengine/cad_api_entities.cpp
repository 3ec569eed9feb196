// Engine calls: the vertex buffer, entity creation, dimensions, hatches and blocks.
#include "cadengine/cad_api_internal.h"

namespace vendrix {

using namespace cad_api_detail;

namespace {

// Looks up the drawing, moves the geometry into it through Drawing::Add and turns the address of
// the stored entity into a handle of that drawing; a handle that names no drawing gives 0 and the
// geometry is dropped.
CadHandle AddEntity(CadHandle h, Geometry g) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    return Handle(h, &d->Add(std::move(g)));
}

} // namespace

// The vertex buffer belongs to the engine, not to a drawing, so vertices gathered for one drawing
// can be used for another; only this call empties it.
int CadClearVertices() {
    E().vertices.clear();
    return 1;
}

// The z argument is ignored. The result is the buffer's size after the push, so the third vertex
// added after a clear returns 3.
int CadAddVertex(double x, double y, double) {
    E().vertices.push_back({x, y});
    return static_cast<int>(E().vertices.size());
}

// The int after the handle is ignored. The buffer is copied and kept, so a second polyline made
// without CadClearVertices repeats every vertex of the first; any nonzero closed flag closes the
// shape.
CadHandle CadAddPolyline(CadHandle h, int, int closed) {
    PolylineGeom p;
    p.vertices = E().vertices;
    p.closed = closed != 0;
    return AddEntity(h, std::move(p));
}

// The drawing is resolved here rather than through AddEntity because the multiline takes the
// drawing's current multiline style at the moment it is made; later style changes do not reach it.
CadHandle CadAddMline(CadHandle h, int closed) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    MlineGeom m;
    m.vertices = E().vertices;
    m.closed = closed != 0;
    m.style = d->current.mlineStyle;
    return Handle(h, &d->Add(std::move(m)));
}

// Both z arguments are ignored; only the plan coordinates are stored.
CadHandle CadAddLine(CadHandle h, double x1, double y1, double, double x2, double y2, double) {
    return AddEntity(h, LineGeom{{x1, y1}, {x2, y2}});
}

CadHandle CadAddCircle(CadHandle h, double x, double y, double, double radius) {
    return AddEntity(h, CircleGeom{{x, y}, radius});
}

// The start and end angles go through the engine's ToRadians and then NormalizeAngle before they
// are stored, so the arc holds radians whatever unit the caller used.
CadHandle CadAddArc(CadHandle h, double x, double y, double, double radius, double start, double end) {
    ArcGeom a{{x, y}, radius, NormalizeAngle(E().ToRadians(start)), NormalizeAngle(E().ToRadians(end))};
    return AddEntity(h, a);
}

namespace {

// A width factor of zero or less becomes 1.0, so 0 and -2 both give normal width. Angle and
// oblique go through ToRadians, and the text takes the drawing's current text style.
CadHandle AddText(CadHandle h, const std::string& text, Point at, int alignment, double height, double widthFactor,
                  double angle, double oblique) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    TextGeom t;
    t.text = text;
    t.position = at;
    t.alignment = alignment;
    t.height = height;
    t.widthFactor = widthFactor > 0 ? widthFactor : 1.0;
    t.angle = E().ToRadians(angle);
    t.oblique = E().ToRadians(oblique);
    t.style = d->current.textStyle;
    return Handle(h, &d->Add(std::move(t)));
}

} // namespace

CadHandle CadAddText2(CadHandle h, const std::string& text, double x, double y, double, int align, double height,
                      double widthFactor, double angle, double oblique) {
    // The caller's alignment code is turned into the model's alignment here; for example 1 gives 2
    // and an unknown code gives kTextAlignDefault.
    return AddText(h, text, {x, y}, TextAlignmentOfCode(align), height, widthFactor, angle, oblique);
}

// The alignment and height come from the drawing's current settings, which CadSetTextAlign and
// CadSetTextHeight set, with a width factor of 1 and no rotation or slant.
CadHandle CadAddText(CadHandle h, const std::string& text, double x, double y, double) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    return AddText(h, text, {x, y}, d->current.textAlign, d->current.textHeight, 1.0, 0, 0);
}

// Queues one boundary loop for the next CadAddHatch. Erased entities and any geometry other than a
// circle or a polyline give 0 and queue nothing. A circle is stored as a centre and radius, and a
// polyline by a copy of its vertices.
int CadAddHatchPath(CadHandle boundary) {
    auto e = LiveEntity(boundary);
    if (!e) return 0;
    HatchLoop loop;
    if (auto* c = e->As<CircleGeom>()) {
        loop.isCircle = true;
        loop.centre = c->centre;
        loop.radius = c->radius;
    } else if (auto* p = e->As<PolylineGeom>()) {
        loop.vertices = p->vertices;
    } else {
        return 0;
    }
    // The queue is engine-wide, so loops taken from different drawings can end up in one hatch.
    E().hatchPaths.push_back(std::move(loop));
    return 1;
}

CadHandle CadAddHatch(CadHandle h, const std::string& patternFile, const std::string& patternName, double scale,
                      double angle) {
    Drawing* d = E().GetDrawing(h);
    // A hatch needs at least one queued loop; with none the call gives 0 and adds nothing.
    if (!d || E().hatchPaths.empty()) return 0;
    HatchGeom g;
    g.loops = std::move(E().hatchPaths);
    // Clearing after the move leaves the queue certainly empty, so each loop goes into one hatch
    // only.
    E().hatchPaths.clear();
    g.patternFile = patternFile;
    g.patternName = patternName;
    g.scale = scale;
    g.angle = E().ToRadians(angle);
    return Handle(h, &d->Add(std::move(g)));
}

// Slots 0 to 4 are accepted; slot 4 is the text point. The z argument is ignored.
int CadAddDimPoint(int index, double x, double y, double) {
    if (index < 0 || index > 4) return 0;
    E().dimPoints[static_cast<std::size_t>(index)] = {x, y};
    E().dimPointSet[static_cast<std::size_t>(index)] = true;
    return 1;
}

CadHandle CadAddDim(CadHandle h, int kind) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    // Only kinds 1, 2, 3 and 7 are accepted; the number is cast straight to DimKind.
    if (kind != 1 && kind != 2 && kind != 3 && kind != 7) return 0;
    DimensionGeom g;
    g.kind = static_cast<DimKind>(kind);
    // All five slots are copied, including ones not set since the last dimension, which keep their
    // earlier coordinates.
    g.points = E().dimPoints;
    // A text point set through slot 4 counts only for angular dimensions made here. Linear kinds
    // ignore it unless CadDimPutPoint sets it later.
    g.hasTextPoint = g.kind == DimKind::Angular && E().dimPointSet[4];
    g.style = d->current.dimStyle;
    // Only the set flags are reset and the coordinates stay, so each new dimension has to set its
    // text point again.
    E().dimPointSet = {};
    return Handle(h, &d->Add(std::move(g)));
}

int CadDimPutText(CadHandle dim, const std::string& text) {
    auto e = LiveEntity(dim);
    if (!e) return 0;
    auto* g = e->As<DimensionGeom>();
    if (!g) return 0;
    // With the flag set, DimensionText returns this text as it is instead of the formatted
    // measurement.
    g->hasTextOverride = true;
    g->textOverride = text;
    return 1;
}

int CadDimPutPoint(CadHandle dim, int index, double x, double y, double) {
    auto e = LiveEntity(dim);
    if (!e || index < 0 || index > 4) return 0;
    auto* g = e->As<DimensionGeom>();
    if (!g) return 0;
    g->points[static_cast<std::size_t>(index)] = {x, y};
    // Setting slot 4 here turns on the text point for any kind of dimension.
    if (index == 4) g->hasTextPoint = true;
    return 1;
}

int CadAddEdge(CadHandle e) {
    // Erased entities may still be registered: they cut all the same.
    auto r = Get<Entity>(e);
    if (!r) return 0;
    // No check for duplicates is made, so an entity added twice appears twice in the edges list.
    r.drawing->edges.push_back(r.obj);
    return 1;
}

CadHandle CadAddBlock(CadHandle h, const std::string& name, double x, double y, double) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    // The z argument is ignored; the block's base point is stored in plan.
    return Handle(h, d->AddBlock(name, {x, y}));
}

int CadBlockAddEntity(CadHandle block, CadHandle e) {
    auto b = Get<Block>(block);
    auto ent = LiveEntity(e);
    // The block and the entity must belong to the same drawing, and the entity must not be erased.
    if (!b || !ent || b.drawing != ent.drawing) return 0;
    return ent.drawing->MoveIntoBlock(*ent.obj, *b.obj) ? 1 : 0;
}

std::int32_t CadBlockGetID(CadHandle block) {
    auto b = Get<Block>(block);
    // The id is what CadAddInsBlock and CadAddInsBlockM look the block up by; 0 when the handle
    // names no block.
    return b ? b->id : 0;
}

CadHandle CadAddInsBlockM(CadHandle h, std::int32_t blockId, double x, double y, double, double scale, double angle,
                          int columns, int rows, double columnSpacing, double rowSpacing) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    Block* b = d->BlockById(blockId);
    // An unknown id, or fewer than one column or row, gives 0.
    if (!b || columns < 1 || rows < 1) return 0;
    InsertGeom g;
    g.block = b;
    g.position = {x, y};
    g.scale = scale;
    g.angle = E().ToRadians(angle);
    g.columns = columns;
    g.rows = rows;
    g.columnSpacing = columnSpacing;
    g.rowSpacing = rowSpacing;
    return Handle(h, &d->Add(std::move(g)));
}

CadHandle CadAddInsBlock(CadHandle h, std::int32_t blockId, double x, double y, double z, double scale, double angle) {
    // A single insert is a 1 x 1 grid with zero spacing; the z argument is passed on, but
    // CadAddInsBlockM ignores it.
    return CadAddInsBlockM(h, blockId, x, y, z, scale, angle, 1, 1, 0, 0);
}

} // namespace vendrix

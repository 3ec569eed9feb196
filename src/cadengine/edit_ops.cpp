// Copy, move, mirror, rotate, explode and join, on entities and on the selection.
#include "cadengine/edit_ops.h"

#include "cadengine/dimension.h"

#include <algorithm>
#include <cmath>

namespace vendrix::cadengine {

// The drawing makes and stores the copy; the returned reference is the new entity, and `e` is only
// read.
Entity& CopyEntity(Drawing& d, const Entity& e) { return d.AddCopy(e); }

void MoveEntity(Entity& e, Point delta) { TransformGeometry(e.geom, Transform::Translation(delta)); }

void MirrorEntity(Entity& e, Point p1, Point p2) {
    // Two equal points give no mirror axis, so the entity is left as it is instead of a transform
    // being built from them.
    if (Distance(p1, p2) <= 0) return;
    TransformGeometry(e.geom, Transform::Mirror(p1, p2));
}

void RotateEntity(Entity& e, Point centre, double angle) {
    TransformGeometry(e.geom, Transform::Rotation(centre, angle));
}

void MirrorSelection(Drawing& d, Point p1, Point p2) {
    // Each selected entity is mirrored by its own call, so a zero-length mirror line leaves every
    // one unchanged; the selection itself is kept.
    for (Entity* e : d.selection) MirrorEntity(*e, p1, p2);
}

void RotateSelection(Drawing& d, Point centre, double angle) {
    for (Entity* e : d.selection) RotateEntity(*e, centre, angle);
}

namespace {

// Path through `v` offset by `off` (left of the direction of travel), mitred at the corners.
std::vector<Point> OffsetPath(const std::vector<Point>& v, bool closed, double off) {
    std::size_t n = v.size();
    std::vector<Point> out;
    if (n == 0) return out;
    // One vertex has no direction to offset along, and a zero offset is the path itself; a closed
    // path still repeats its first vertex, so a closed square of 4 vertices gives 5 points, as in
    // the general case.
    if (n == 1 || off == 0) {
        out = v;
        if (closed && n > 1) out.push_back(v.front());
        return out;
    }
    // An open path of n vertices has n - 1 segments; a closed one has n, the last running from v[n
    // - 1] back to v[0] through the `% n`.
    std::size_t segs = closed ? n : n - 1;
    std::vector<Point> normal(segs);
    // Used only when the very first segment has zero length; the backward pass below then gives
    // that segment the first real direction.
    Point last{1, 0};
    for (std::size_t k = 0; k < segs; ++k) {
        Point dir = Normalized(v[(k + 1) % n] - v[k]);
        if (dir.x == 0 && dir.y == 0) dir = last; // a repeated vertex keeps the previous direction
        last = dir;
        normal[k] = LeftNormal(dir);
    }
    // A leading repeated vertex takes the first real direction.
    for (std::size_t k = segs; k-- > 0;)
        if (Length(v[(k + 1) % n] - v[k]) == 0 && k + 1 < segs) normal[k] = normal[k + 1];
    // Puts corner i on both offset lines: (na + nb) / (1 + na·nb) times off. A left turn at a
    // right angle, na = (0,1), nb = (-1,0), gives den 1 and v + (-off, off). Near-opposite
    // normals, where the path doubles back, would send the point off to infinity, so it falls back
    // to the second segment's offset.
    auto mitre = [&](std::size_t i, const Point& na, const Point& nb) {
        double den = 1 + Dot(na, nb);
        if (den < 1e-9) return v[i] + nb * off;
        return v[i] + (na + nb) * (off / den);
    };
    // Open ends are not mitred: the end vertices sit square off the first and last segment. On a
    // closed path vertex 0 pairs the closing segment's normal with normal[0].
    for (std::size_t i = 0; i < n; ++i) {
        if (!closed && i == 0)
            out.push_back(v[0] + normal[0] * off);
        else if (!closed && i == n - 1)
            out.push_back(v[i] + normal[segs - 1] * off);
        else
            out.push_back(mitre(i, normal[(i + segs - 1) % segs], normal[i % segs]));
    }
    if (closed) out.push_back(out.front());
    return out;
}

// The part takes the source's layer, line type and user data, with the colour the caller chose;
// the lock flag is not carried over.
Entity& AddPart(Drawing& d, const Entity& src, Geometry g, int color) {
    Entity& e = d.Add(std::move(g));
    e.layer = src.layer;
    e.lineType = src.lineType;
    e.color = color;
    e.userData = src.userData;
    return e;
}

void ExplodeOne(Drawing& d, Entity& e, std::vector<Entity*>& made) {
    if (auto* m = e.As<MlineGeom>()) {
        MlineGeom copy = *m;
        std::vector<Geometry> paths = MultilinePaths(copy);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            // Element i takes its style colour when the style has that many elements; otherwise,
            // and for ByBlock, it takes the multiline's own colour.
            int color = (copy.style && i < copy.style->elements.size()) ? copy.style->elements[i].color : e.color;
            if (color == kColorByBlock) color = e.color;
            made.push_back(&AddPart(d, e, paths[i], color));
        }
    } else if (auto* p = e.As<PolylineGeom>()) {
        PolylineGeom copy = *p;
        std::size_t n = copy.vertices.size();
        // n vertices give n - 1 lines. The closing line is added only above 2 vertices, so a
        // closed two-vertex polyline does not give the same line twice; fewer than 2 vertices give
        // no parts, but the polyline is still erased.
        for (std::size_t i = 1; i < n; ++i)
            made.push_back(&AddPart(d, e, LineGeom{copy.vertices[i - 1], copy.vertices[i]}, e.color));
        if (copy.closed && n > 2) made.push_back(&AddPart(d, e, LineGeom{copy.vertices.back(), copy.vertices.front()}, e.color));
    } else if (auto* ins = e.As<InsertGeom>()) {
        InsertGeom copy = *ins;
        // With no block there is nothing to explode, and the early return keeps the insert from
        // being erased.
        if (!copy.block) return;
        // Every transform from InsertTransforms is applied to every block entity, so each copy
        // gets its own parts. Unlike AddPart, these parts keep the block entity's lock, and only
        // parts on layer "0" or on no layer take the insert's layer.
        for (const Transform& t : InsertTransforms(copy))
            for (const Entity* part : copy.block->entities) {
                if (part->erased) continue;
                Geometry g = part->geom;
                TransformGeometry(g, t);
                Entity& ne = d.Add(std::move(g));
                ne.layer = (part->layer && part->layer->name != "0") ? part->layer : e.layer;
                ne.lineType = part->lineType;
                ne.color = part->color == kColorByBlock ? e.color : part->color;
                ne.userData = part->userData;
                ne.locked = part->locked;
                made.push_back(&ne);
            }
    } else if (e.Kind() == EntityKind::Dimension) {
        // Only the geometry and colour of each dimension part are used; layer, line type and user
        // data come from the dimension.
        for (Entity& part : DimensionParts(d, e)) made.push_back(&AddPart(d, e, part.geom, part.color));
    } else {
        // Kinds without parts return before the erase, so they stay in the drawing.
        return; // nothing to take apart
    }
    d.Erase(e);
}

// The points of a joinable piece, in its own order.
bool PiecePoints(const Entity& e, std::vector<Point>& pts) {
    if (auto* l = e.As<LineGeom>()) {
        pts = {l->p1, l->p2};
        return true;
    }
    if (auto* p = e.As<PolylineGeom>()) {
        // A closed polyline has no free ends, and one with fewer than two vertices has no front
        // and back to meet.
        if (p->closed || p->vertices.size() < 2) return false;
        pts = p->vertices;
        return true;
    }
    return false;
}

} // namespace

// With no style, or a style without elements, a single default element is used, so there is always
// at least one path. The paths are open polylines; a closed multiline closes them by repeating the
// first vertex.
std::vector<Geometry> MultilinePaths(const MlineGeom& m) {
    std::vector<Geometry> out;
    std::vector<MlineElement> elements;
    if (m.style && !m.style->elements.empty())
        elements = m.style->elements;
    else
        elements.push_back(MlineElement{});
    for (const MlineElement& el : elements) {
        PolylineGeom p;
        p.vertices = OffsetPath(m.vertices, m.closed, el.offset);
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<Entity*> ExplodeSelection(Drawing& d) {
    // The selection is copied and emptied first; explode then works on the copy, and entities
    // already erased are skipped.
    std::vector<Entity*> sel = d.selection;
    d.selection.clear();
    std::vector<Entity*> made;
    for (Entity* e : sel)
        if (!e->erased) ExplodeOne(d, *e, made);
    return made;
}

Entity* JoinSelection(Drawing& d, double tol) {
    std::vector<Entity*> sel = d.selection;
    d.selection.clear();
    struct Piece {
        Entity* e;
        std::vector<Point> pts;
        bool used = false;
    };
    std::vector<Piece> pieces;
    for (Entity* e : sel) {
        std::vector<Point> pts;
        if (!e->erased && PiecePoints(*e, pts)) pieces.push_back({e, pts});
    }
    if (pieces.empty()) return nullptr;
    // The first selected line or open polyline is the seed; selected entities of other kinds are
    // ignored.
    std::vector<Point> chain = pieces[0].pts;
    pieces[0].used = true;
    std::vector<Entity*> joined{pieces[0].e};
    for (;;) {
        bool grew = false;
        for (Piece& p : pieces) {
            if (p.used) continue;
            // The piece's end that meets the tail is dropped, so the chain keeps its own point
            // there: chain (0,0)-(10,0) plus line (10,5)-(10,0) matches at the back and gives
            // (0,0),(10,0),(10,5).
            if (Distance(p.pts.front(), chain.back()) <= tol) {
                chain.insert(chain.end(), p.pts.begin() + 1, p.pts.end());
            } else if (Distance(p.pts.back(), chain.back()) <= tol) {
                chain.insert(chain.end(), p.pts.rbegin() + 1, p.pts.rend());
            } else {
                continue;
            }
            p.used = true;
            joined.push_back(p.e);
            grew = true;
            // After each growth the scan restarts from the first piece, so earlier-selected pieces
            // are tried first.
            break;
        }
        if (grew) continue;
        // Nothing meets the tail: when something meets the head, turn the chain round and go on.
        bool headMeets = false;
        for (Piece& p : pieces)
            if (!p.used && (Distance(p.pts.front(), chain.front()) <= tol || Distance(p.pts.back(), chain.front()) <= tol))
                headMeets = true;
        if (!headMeets) break;
        // Reversing turns the head into the tail, and the next pass attaches there. Each reversal
        // is followed by growth, so the loop ends once the pieces run out.
        std::reverse(chain.begin(), chain.end());
    }
    const Entity& first = *pieces[0].e;
    PolylineGeom pl;
    pl.vertices = chain;
    // Only a polyline seed passes on a width; a line seed gives width 0.
    if (const PolylineGeom* fp = first.As<PolylineGeom>()) pl.width = fp->width;
    Entity& result = d.Add(pl);
    result.layer = first.layer;
    result.lineType = first.lineType;
    result.color = first.color;
    result.userData = first.userData;
    // The seed is always in `joined`, so even when nothing meets it, it is replaced by the new
    // polyline. The properties were read from it above, before this erase.
    for (Entity* e : joined) d.Erase(*e);
    return &result;
}

} // namespace vendrix::cadengine

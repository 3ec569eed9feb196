// Flattening a drawing into the primitives the renderer draws.
#include "cadengine/view/scene.h"

#include "cadengine/dimension.h"
#include "cadengine/edit_ops.h"
#include "cadengine/engine.h"
#include "cadengine/queries.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace vendrix::cadengine {

namespace {

// Inserts nested this deep or deeper are skipped. The top level is depth 0, so a block that
// inserts itself stops after 16 levels instead of recursing forever.
constexpr int kMaxInsertDepth = 16;
// Circular hatch boundaries are turned into a polygon with this many equal chords before they are
// filled.
constexpr int kHatchCircleSegments = 128;
// Line hatches are drawn this many drawing units apart at pattern scale 1.
constexpr double kHatchSpacing = 1.0;
// Each hatch's own angle is added to this. A hatch at angle 0 therefore draws its lines at 45
// degrees.
constexpr double kHatchAngle = kPi / 4;

// What an insert passes down to the entities of its block.
struct Context {
    const Layer* layer = nullptr;   // the insert's layer, for entities on layer "0"
    int blockColor = kColorForeground; // what by-block colours become
};

// Walks the model entities in order and appends to one Scene. Each ScenePrim indexes into the
// shared points, arcs, fills and texts vectors. Styles and line patterns are deduplicated through
// the two maps, so equal resolved properties share one index.
class Compiler {
public:
    Compiler(const Drawing& d, const Engine* engine) : d_(d), engine_(engine) {}

    // Each entity's range counts every primitive its inserts and dimension parts added. An entity
    // on a hidden layer gets an empty range. The scene is moved out, so a Compiler yields one
    // scene; CompileScene makes a new Compiler per call.
    Scene Run() {
        Context top;
        for (const Entity* e : d_.ModelEntities()) {
            auto first = static_cast<std::uint32_t>(s_.prims.size());
            Draw(*e, e->geom, top, 0);
            s_.ranges[e] = {first, static_cast<std::uint32_t>(s_.prims.size())};
        }
        for (const ScenePrim& p : s_.prims) s_.extents.Add(p.box);
        return std::move(s_);
    }

private:
    // Inside an insert, an entity with no layer or on layer "0" takes the insert's layer. At the
    // top level c.layer is null, so every entity keeps its own layer.
    const Layer* LayerOf(const Entity& e, const Context& c) const {
        const Layer* l = e.layer;
        if (c.layer && (!l || l->name == "0")) l = c.layer;
        return l;
    }

    // By-layer is resolved before by-block, and a by-layer colour with no layer becomes the
    // foreground. The last check catches results that are still zero, negative or by-layer, and
    // turns them into the foreground too.
    int ResolveColor(int color, const Layer* layer, const Context& c) const {
        if (color == kColorByLayer) color = layer ? layer->color : kColorForeground;
        if (color == kColorByBlock) color = c.blockColor;
        if (color <= 0 || color == kColorByLayer) color = kColorForeground;
        return color;
    }

    // Returns -1 for no line type or a continuous one. Each line type is scaled once and cached by
    // pointer. A scale of 0 or below counts as 1, so pattern {0.5, -0.25} at scale 2 is stored as
    // {1, -0.5}.
    int Pattern(const LineType* lt) {
        if (!lt || lt->IsContinuous()) return -1;
        auto it = patternOf_.find(lt);
        if (it != patternOf_.end()) return it->second;
        std::vector<double> dashes;
        double scale = lt->scale > 0 ? lt->scale : 1.0;
        for (double v : lt->pattern) dashes.push_back(v * scale);
        s_.patterns.push_back(std::move(dashes));
        int index = static_cast<int>(s_.patterns.size()) - 1;
        patternOf_[lt] = index;
        return index;
    }

    // Line weight comes only from the layer. The line type comes from the entity, or else from its
    // layer.
    std::uint32_t Style(const Entity& e, const Context& c, int color, double width) {
        const Layer* layer = LayerOf(e, c);
        SceneStyle st;
        st.color = ResolveColor(color, layer, c);
        st.width = width;
        st.lineWeight = layer ? layer->lineWeight : 0;
        st.pattern = Pattern(e.lineType ? e.lineType : (layer ? layer->lineType : nullptr));
        // Consecutive entities often resolve to the same style, so the last index is tried before
        // the map lookup. The non-empty check keeps lastStyle_ in range.
        if (!s_.styles.empty() && s_.styles[lastStyle_] == st) return lastStyle_;
        auto key = std::make_tuple(st.color, st.width, st.lineWeight, st.pattern);
        auto it = styleOf_.find(key);
        if (it == styleOf_.end()) {
            s_.styles.push_back(st);
            it = styleOf_.emplace(key, static_cast<std::uint32_t>(s_.styles.size() - 1)).first;
        }
        lastStyle_ = it->second;
        return lastStyle_;
    }

    // Points are appended to the shared pool, and the prim keeps only first and count. The box
    // grows by half the polyline width so a wide line is not culled while its edge is still on
    // screen. A path counts as closed only with three points or more.
    void AddPath(std::uint32_t style, const std::vector<Point>& pts, bool closed, double grow) {
        if (pts.empty()) return;
        ScenePrim p;
        p.kind = PrimKind::Path;
        p.closed = closed && pts.size() > 2;
        p.style = style;
        p.first = static_cast<std::uint32_t>(s_.points.size());
        p.count = static_cast<std::uint32_t>(pts.size());
        for (Point q : pts) {
            s_.points.push_back(q);
            p.box.Add(q);
        }
        p.box.Grow(grow);
        s_.prims.push_back(p);
    }

    // The box holds both endpoints plus each axis-extreme point at 0, 90, 180 and 270 degrees that
    // lies on the arc. A sweep of a full turn adds all four, whatever AngleOnArc answers at the
    // seam.
    void AddArc(std::uint32_t style, Point c, double r, double start, double sweep) {
        ScenePrim p;
        p.kind = PrimKind::Arc;
        p.style = style;
        p.first = static_cast<std::uint32_t>(s_.arcs.size());
        s_.arcs.push_back(SceneArc{c, r, start, sweep});
        p.box.Add(Polar(c, r, start));
        p.box.Add(Polar(c, r, start + sweep));
        for (int q = 0; q < 4; ++q)
            if (AngleOnArc(q * kPi / 2, start, start + sweep) || sweep >= 2 * kPi - 1e-12) p.box.Add(Polar(c, r, q * kPi / 2));
        s_.prims.push_back(p);
    }

    // Loops with fewer than three points are dropped. If none are left, neither the fill nor the
    // prim is added, so the prim's first index always names a stored fill.
    void AddFill(std::uint32_t style, const std::vector<std::vector<Point>>& loops, bool solid, double spacing,
                 double angle) {
        ScenePrim p;
        p.kind = PrimKind::Fill;
        p.style = style;
        p.first = static_cast<std::uint32_t>(s_.fills.size());
        SceneFill f;
        f.solid = solid;
        f.spacing = spacing;
        f.angle = angle;
        for (const auto& loop : loops) {
            if (loop.size() < 3) continue;
            f.loops.emplace_back(static_cast<std::uint32_t>(s_.points.size()), static_cast<std::uint32_t>(loop.size()));
            for (Point q : loop) {
                s_.points.push_back(q);
                p.box.Add(q);
            }
        }
        if (f.loops.empty()) return;
        s_.fills.push_back(std::move(f));
        s_.prims.push_back(p);
    }

    // Empty text, or a height that is zero, negative or NaN, yields nothing. The origin and width
    // come from the first two corners of TextBox. Shaping happens once here, not on every frame.
    void AddText(std::uint32_t style, const TextGeom& t) {
        if (t.text.empty() || !(t.height > 0)) return;
        const TextFont& font = FontForStyle(t.style, engine_);
        auto box = TextBox(d_, t);
        SceneText st;
        st.origin = box[0];
        st.height = t.height;
        st.widthFactor = t.widthFactor > 0 ? t.widthFactor : 1.0;
        st.cosAngle = std::cos(t.angle);
        st.sinAngle = std::sin(t.angle);
        st.slant = std::tan(t.oblique);
        st.font = &font;
        const ShapedText& shaped = Shape(font, t.text);
        st.glyphs = shaped.glyphs;
        st.ascent = shaped.ascent;
        st.width = Distance(box[0], box[1]);
        ScenePrim p;
        p.kind = PrimKind::Text;
        p.style = style;
        p.first = static_cast<std::uint32_t>(s_.texts.size());
        for (Point q : box) p.box.Add(q);
        s_.texts.push_back(std::move(st));
        s_.prims.push_back(p);
    }

    // The unit circle is built once and kept; each call only scales it by r and moves it to c.
    static std::vector<Point> CirclePoints(Point c, double r) {
        static const std::vector<Point> unit = [] {
            std::vector<Point> u;
            for (int i = 0; i < kHatchCircleSegments; ++i)
                u.push_back(Polar({0, 0}, 1, 2 * kPi * i / kHatchCircleSegments));
            return u;
        }();
        std::vector<Point> pts;
        pts.reserve(unit.size());
        for (Point u : unit) pts.push_back(c + u * r);
        return pts;
    }

    // The block's entities are drawn once for each transform InsertTransforms yields. Each
    // geometry is copied before transforming, so the block definition is not changed. The insert's
    // colour is resolved against the outer context, so by-block colours chain through nested
    // inserts.
    void Insert(const Entity& e, const InsertGeom& ins, const Context& c, int depth) {
        if (!ins.block || depth >= kMaxInsertDepth) return;
        Context inner;
        inner.layer = LayerOf(e, c);
        inner.blockColor = ResolveColor(e.color, inner.layer, c);
        for (const Transform& t : InsertTransforms(ins))
            for (const Entity* part : ins.block->entities) {
                if (part->erased) continue;
                Geometry g = part->geom;
                TransformGeometry(g, t);
                Draw(*part, g, inner, depth + 1);
            }
    }

    // Draws `g` with the properties of `e` (g is e's geometry, possibly moved into place).
    void Draw(const Entity& e, const Geometry& g, const Context& c, int depth) {
        // The layer visibility check comes after LayerOf, so a layer "0" entity in a block is
        // hidden with the insert's layer.
        const Layer* layer = LayerOf(e, c);
        if (layer && !layer->visible) return;
        if (auto* l = std::get_if<LineGeom>(&g)) {
            AddPath(Style(e, c, e.color, 0), {l->p1, l->p2}, false, 0);
        } else if (auto* pl = std::get_if<PolylineGeom>(&g)) {
            AddPath(Style(e, c, e.color, pl->width), pl->vertices, pl->closed, pl->width / 2);
        } else if (auto* ci = std::get_if<CircleGeom>(&g)) {
            AddArc(Style(e, c, e.color, 0), ci->centre, ci->radius, 0, 2 * kPi);
        } else if (auto* a = std::get_if<ArcGeom>(&g)) {
            AddArc(Style(e, c, e.color, 0), a->centre, a->radius, a->startAngle, ArcSweep(a->startAngle, a->endAngle));
        } else if (auto* t = std::get_if<TextGeom>(&g)) {
            AddText(Style(e, c, e.color, 0), *t);
        } else if (auto* ins = std::get_if<InsertGeom>(&g)) {
            Insert(e, *ins, c, depth);
        } else if (std::holds_alternative<DimensionGeom>(g)) {
            // A copy carries the placed geometry, so DimensionParts builds the parts where the
            // insert put the dimension.
            Entity placed = e;
            placed.geom = g;
            for (const Entity& part : DimensionParts(d_, placed)) Draw(part, part.geom, c, depth + 1);
        } else if (auto* m = std::get_if<MlineGeom>(&g)) {
            std::vector<Geometry> paths = MultilinePaths(*m);
            for (std::size_t i = 0; i < paths.size(); ++i) {
                // Element colours as exploding the multiline gives them.
                int color = (m->style && i < m->style->elements.size()) ? m->style->elements[i].color : e.color;
                if (color == kColorByBlock) color = e.color;
                if (auto* p = std::get_if<PolylineGeom>(&paths[i]))
                    AddPath(Style(e, c, color, p->width), p->vertices, p->closed, p->width / 2);
            }
        } else if (auto* h = std::get_if<HatchGeom>(&g)) {
            std::vector<std::vector<Point>> loops;
            for (const HatchLoop& loop : h->loops)
                loops.push_back(loop.isCircle ? CirclePoints(loop.centre, loop.radius) : loop.vertices);
            // A scale of 0 or below counts as 1, so line spacing is kHatchSpacing times the scale.
            double scale = h->scale > 0 ? h->scale : 1.0;
            AddFill(Style(e, c, e.color, 0), loops, h->IsSolid(), kHatchSpacing * scale, kHatchAngle + h->angle);
        } else if (auto* so = std::get_if<SolidGeom>(&g)) {
            // The corner count is clamped to 0..4. A solid with fewer than three corners is then
            // dropped by AddFill. Four corners 0,1,2,3 are reordered to 0,1,3,2 to form an
            // outline.
            std::vector<Point> poly(so->corners.begin(), so->corners.begin() + std::clamp(so->count, 0, 4));
            if (poly.size() == 4) std::swap(poly[2], poly[3]); // solids list their corners in a zigzag
            AddFill(Style(e, c, e.color, 0), {poly}, true, 0, 0);
        }
    }

    const Drawing& d_;
    const Engine* engine_;
    Scene s_;
    std::map<const LineType*, int> patternOf_;
    std::map<std::tuple<int, double, int, int>, std::uint32_t> styleOf_;
    std::uint32_t lastStyle_ = 0;
};

} // namespace

Scene CompileScene(const Drawing& d, const Engine* engine) { return Compiler(d, engine).Run(); }

} // namespace vendrix::cadengine

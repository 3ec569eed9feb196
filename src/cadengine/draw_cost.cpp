#include "cadengine/draw_cost.h"

#include "cadengine/queries.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace vendrix::cadengine {

namespace {

constexpr double kWindowWidth = 1920, kWindowHeight = 1080;
constexpr double kPerPoint = 0.25;       // microseconds per point flattened (polylines, hatch loops, multilines)
constexpr int kCirclePoints = 128;       // a circular hatch loop is flattened through this many

// Microseconds per entity and per million pixels of its box on screen, by kind.
struct KindCost {
    double perEntity;
    double perMegapixel;
};

KindCost CostOf(const Geometry& g) {
    if (std::holds_alternative<TextGeom>(g)) return {4, 2500};      // glyphs painted at any size
    if (std::holds_alternative<DimensionGeom>(g)) return {12, 600}; // lines, arrows and a text
    if (auto* h = std::get_if<HatchGeom>(&g)) return h->IsSolid() ? KindCost{6, 150} : KindCost{6, 2000};
    if (std::holds_alternative<SolidGeom>(g)) return {4, 150};
    if (auto* p = std::get_if<PolylineGeom>(&g)) return p->width > 0 ? KindCost{5, 150} : KindCost{4, 20};
    if (std::holds_alternative<MlineGeom>(g)) return {6, 150};
    if (std::holds_alternative<CircleGeom>(g) || std::holds_alternative<ArcGeom>(g)) return {6, 60};
    return {4, 20};
}

std::size_t PointsOf(const Geometry& g) {
    if (auto* p = std::get_if<PolylineGeom>(&g)) return p->vertices.size();
    if (auto* m = std::get_if<MlineGeom>(&g))
        return m->vertices.size() * std::max<std::size_t>(1, m->style ? m->style->elements.size() : 2);
    std::size_t n = 0;
    if (auto* h = std::get_if<HatchGeom>(&g))
        for (const HatchLoop& loop : h->loops) n += loop.isCircle ? kCirclePoints : loop.vertices.size();
    return n;
}

// Work in a block's own units: microseconds that do not depend on the zoom, and microseconds per
// square pixel times the square drawing units covered; and the box it all lies in.
struct Work {
    double fixed = 0;
    double area = 0;
    Box box;
};

class Estimate {
public:
    explicit Estimate(const Drawing& d) : d_(d) {}

    Work Of(const std::vector<Entity*>& entities) {
        Work w;
        for (const Entity* e : entities)
            if (!e->erased) Add(w, *e);
        return w;
    }

private:
    void Add(Work& w, const Entity& e) {
        const InsertGeom* ins = e.As<InsertGeom>();
        if (!ins) {
            const KindCost k = CostOf(e.geom);
            const Box b = EntityExtents(d_, e);
            w.fixed += k.perEntity + kPerPoint * static_cast<double>(PointsOf(e.geom));
            if (!b.empty) w.area += k.perMegapixel * 1e-6 * (b.maxX - b.minX) * (b.maxY - b.minY);
            w.box.Add(b);
            return;
        }
        w.fixed += 4;
        if (!ins->block) return;
        const Work& inner = OfBlock(*ins->block);
        const double copies = static_cast<double>(std::max(1, ins->columns)) * std::max(1, ins->rows);
        w.fixed += copies * inner.fixed;
        w.area += copies * ins->scale * ins->scale * inner.area;
        if (inner.box.empty) return;
        // The copies at the corners of the array hold all the others between them.
        InsertGeom corners = *ins;
        corners.columns = std::min(ins->columns, 2);
        corners.rows = std::min(ins->rows, 2);
        corners.columnSpacing = ins->columnSpacing * std::max(0, ins->columns - 1);
        corners.rowSpacing = ins->rowSpacing * std::max(0, ins->rows - 1);
        const Box& b = inner.box;
        for (const Transform& t : InsertTransforms(corners))
            for (Point p : {Point{b.minX, b.minY}, Point{b.maxX, b.minY}, Point{b.minX, b.maxY}, Point{b.maxX, b.maxY}})
                w.box.Add(t.Apply(p));
    }

    const Work& OfBlock(const Block& b) {
        auto it = blocks_.find(&b);
        if (it == blocks_.end()) {
            it = blocks_.emplace(&b, Work{}).first; // a block met on its own path (never, as read) adds nothing
            it->second = Of(b.entities);
        }
        return it->second;
    }

    const Drawing& d_;
    std::unordered_map<const Block*, Work> blocks_;
};

} // namespace

double FirstPictureMicroseconds(const Drawing& d) {
    const Work w = Estimate(d).Of(d.ModelEntities());
    if (w.box.empty) return w.fixed;
    // Fitted to the window, the drawing's longer side (for the window's shape) spans it.
    const double width = w.box.maxX - w.box.minX, height = w.box.maxY - w.box.minY;
    double pixelsPerUnit = 0;
    if (width > 0) pixelsPerUnit = kWindowWidth / width;
    if (height > 0) pixelsPerUnit = pixelsPerUnit > 0 ? std::min(pixelsPerUnit, kWindowHeight / height) : kWindowHeight / height;
    return w.fixed + w.area * pixelsPerUnit * pixelsPerUnit;
}

std::uint64_t ExpandedCount(const Drawing& d) {
    std::unordered_map<const Block*, std::uint64_t> perBlock;
    auto add = [](std::uint64_t a, std::uint64_t b) { return std::min(a + b, kMaxExpanded + 1); };
    auto times = [](std::uint64_t a, std::uint64_t b) {
        return a == 0 || b <= (kMaxExpanded + 1) / a ? std::min(a * b, kMaxExpanded + 1) : kMaxExpanded + 1;
    };
    std::function<std::uint64_t(const Entity&)> count = [&](const Entity& e) -> std::uint64_t {
        const InsertGeom* ins = e.As<InsertGeom>();
        if (!ins || !ins->block) return 1;
        const Block* b = static_cast<const Block*>(ins->block);
        auto it = perBlock.find(b);
        if (it == perBlock.end()) {
            std::uint64_t n = 0;
            perBlock[b] = kMaxExpanded + 1; // a block met again on its own path (never, as read) is too many
            for (const Entity* inner : b->entities)
                if (!inner->erased) n = add(n, count(*inner));
            it = perBlock.insert_or_assign(b, n).first;
        }
        const auto copies = static_cast<std::uint64_t>(std::max(1, ins->columns)) *
                            static_cast<std::uint64_t>(std::max(1, ins->rows));
        return add(1, times(copies, it->second));
    };
    std::uint64_t total = 0;
    for (const Entity* e : d.ModelEntities()) total = add(total, count(*e));
    return total;
}

const char* WhyTooHeavyToShow(const Drawing& d) {
    // Counted first: the estimate walks every copy of a block through all levels.
    if (ExpandedCount(d) > kMaxExpanded) return "mais de 500 mil entidades a desenhar, contando cada cópia de bloco";
    if (FirstPictureMicroseconds(d) > kMaxFirstPictureMicroseconds)
        return "a janela de desenho levaria mais de meio segundo para mostrá-lo";
    return nullptr;
}

} // namespace vendrix::cadengine

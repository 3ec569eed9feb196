// The drawing: tables, blocks, entity storage and the model-space walk.
#include "cadengine/drawing.h"

#include "base/nomes.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <functional>
#include <unordered_set>

namespace vendrix::cadengine {

double TextMetrics::Width(const std::string& utf8, double height, double widthFactor, const TextStyle*) const {
    // Without real fonts: code points times an average advance of 0.8 of the height.
    std::size_t n = 0;
    // A byte of the form 10xxxxxx continues a UTF-8 sequence, so only lead bytes are counted: "é"
    // (two bytes) counts once, and "aé" at height 2.5 with width factor 1 gives 2 × 2.5 × 0.8 = 4.
    // The style argument is ignored.
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return static_cast<double>(n) * height * 0.8 * widthFactor;
}

std::vector<Transform> InsertTransforms(const InsertGeom& ins) {
    std::vector<Transform> out;
    // Columns or rows below 1 count as 1, so every insert yields at least one transform, listed
    // row by row with columns inner.
    int cols = std::max(ins.columns, 1), rows = std::max(ins.rows, 1);
    out.reserve(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
    // An insert with no block measures from the origin.
    Point base = ins.block ? ins.block->base : Point{};
    Transform local = Transform::Translation(Point{} - base);
    if (ins.flipX) {
        Transform f;
        f.a = -1;
        local = local.Then(f);
    }
    local = local.Then(Transform::Scaling(ins.scale));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Grid offset of copy (c, r) before rotation and placement: with column spacing 10 and
            // row spacing 5, copy c = 2, r = 1 is shifted by (20, 5).
            Point off{c * ins.columnSpacing, r * ins.rowSpacing};
            // The chain runs grid offset, then Rotation about the origin by the insert's angle,
            // then Translation to the insert's position, all after base shift, mirror and scale.
            Transform t = local.Then(Transform::Translation(off))
                              .Then(Transform::Rotation({}, ins.angle))
                              .Then(Transform::Translation(ins.position));
            out.push_back(t);
        }
    return out;
}

namespace {

// Block identifiers are never given twice in a run, whatever drawing or purge: an identifier a
// routine kept from an earlier drawing (the frame sheet re-inserts its beam block even when no
// beam was drawn this time) then names no block instead of another one.
std::atomic<std::int32_t> nextBlockIdOfRun{1};

std::int32_t NextBlockId() {
    // fetch_add hands out the value before the increment. Once the counter is non-positive or at
    // INT32_MAX, it restarts with 1 given now and 2 stored for the next call, so identifiers stay
    // positive.
    std::int32_t id = nextBlockIdOfRun.fetch_add(1);
    if (id <= 0 || id == INT32_MAX) { // two thousand million blocks later: start over
        nextBlockIdOfRun = 2;
        id = 1;
    }
    return id;
}

void ReserveBlockIds(std::int32_t next) {
    std::int32_t cur = nextBlockIdOfRun.load();
    // compare_exchange_weak reloads cur when it fails, so the loop retries until the counter is at
    // least next. A counter already at or past next is left as it is, so this only ever raises it.
    while (cur < next && !nextBlockIdOfRun.compare_exchange_weak(cur, next)) {
    }
}

} // namespace

// Purge builds the initial tables, so Continuous() and DefaultLayer() have their front entries
// from the start. A default TextMetrics serves until SetMetrics installs another.
Drawing::Drawing() : metrics_(std::make_shared<TextMetrics>()) { Purge(); }

void Drawing::Purge() {
    // The generation is bumped first. Only entity and text-style identifiers restart below; the
    // block counter is run-wide and untouched.
    ++generation_;
    selection.clear();
    edges.clear();
    walk_.clear();
    byId_.clear();
    owned_.clear();
    blocks_.clear();
    mlineStyles_.clear();
    dimStyles_.clear();
    textStyles_.clear();
    layers_.clear();
    lineTypes_.clear();
    nextId_ = 1;
    nextStyleId_ = 1;
    // The engine's own: line type "Continuous" and layer "0".
    auto cont = std::make_unique<LineType>();
    cont->name = "Continuous";
    cont->description = "Solid line";
    lineTypes_.push_back(std::move(cont));
    auto zero = std::make_unique<Layer>();
    zero->name = "0";
    // "Continuous" and "0" go in first: Continuous() and DefaultLayer() read front(), and
    // AddLineType refuses to change the front entry.
    zero->lineType = lineTypes_.front().get();
    layers_.push_back(std::move(zero));
    current = Current{};
    current.layer = layers_.front().get();
    current.lineType = lineTypes_.front().get();
}

void Drawing::SetMetrics(std::shared_ptr<const TextMetrics> m) {
    // A null metrics object is ignored, so Metrics() always has an object to dereference.
    if (m) metrics_ = std::move(m);
}

template <class T>
static T* FindByName(const std::vector<std::unique_ptr<T>>& v, const std::string& name) {
    // Linear scan; the first entry that MesmoNome matches is returned.
    for (const auto& p : v)
        if (MesmoNome(p->name, name)) return p.get();
    return nullptr;
}

LineType* Drawing::FindLineType(const std::string& name) const { return FindByName(lineTypes_, name); }

LineType* Drawing::AddLineType(const LineType& lt) {
    if (LineType* old = FindLineType(lt.name)) {
        // The built-in "Continuous" keeps its pattern and description. Any other existing type
        // gets both refreshed but keeps its name and handle.
        if (old != lineTypes_.front().get()) {
            old->pattern = lt.pattern;
            old->description = lt.description;
        }
        return old;
    }
    auto p = std::make_unique<LineType>(lt);
    // A new entry starts with handle 0 whatever handle the source carried.
    p->handle = 0;
    lineTypes_.push_back(std::move(p));
    return lineTypes_.back().get();
}

Layer* Drawing::FindLayer(const std::string& name) const { return FindByName(layers_, name); }

Layer* Drawing::AddLayer(const std::string& name, int color, LineType* lt, int lineWeight) {
    // An existing layer comes back unchanged: the colour, line type and weight passed are ignored.
    // A null line type falls back to Continuous().
    if (Layer* old = FindLayer(name)) return old;
    auto p = std::make_unique<Layer>();
    p->name = name;
    p->color = color;
    p->lineType = lt ? lt : Continuous();
    p->lineWeight = lineWeight;
    layers_.push_back(std::move(p));
    return layers_.back().get();
}

TextStyle* Drawing::FindTextStyle(const std::string& name) const { return FindByName(textStyles_, name); }

TextStyle* Drawing::TextStyleById(std::int32_t id) const {
    for (const auto& s : textStyles_)
        if (s->id == id) return s.get();
    return nullptr;
}

TextStyle* Drawing::AddTextStyle(const std::string& name, const std::string& fontFile) {
    // Redefining a text style only replaces its font file; its identifier stays.
    if (TextStyle* old = FindTextStyle(name)) {
        old->fontFile = fontFile;
        return old;
    }
    auto p = std::make_unique<TextStyle>();
    p->name = name;
    p->fontFile = fontFile;
    // Identifiers run from nextStyleId_, which restarts at 1 after a purge unless ReserveTableIds
    // raised it.
    p->id = nextStyleId_++;
    textStyles_.push_back(std::move(p));
    return textStyles_.back().get();
}

DimStyle* Drawing::FindDimStyle(const std::string& name) const { return FindByName(dimStyles_, name); }

DimStyle* Drawing::AddDimStyle(const std::string& name) {
    if (DimStyle* old = FindDimStyle(name)) return old;
    auto p = std::make_unique<DimStyle>();
    p->name = name;
    dimStyles_.push_back(std::move(p));
    return dimStyles_.back().get();
}

MlineStyle* Drawing::FindMlineStyle(const std::string& name) const { return FindByName(mlineStyles_, name); }

MlineStyle* Drawing::AddMlineStyle(const std::string& name) {
    if (MlineStyle* old = FindMlineStyle(name)) return old;
    auto p = std::make_unique<MlineStyle>();
    p->name = name;
    mlineStyles_.push_back(std::move(p));
    return mlineStyles_.back().get();
}

MlineElement& MlineStyle::Element(int line) {
    // Negative indexes clamp to 0, and the list grows with default elements to reach the index.
    // With 2 elements, Element(4) leaves 5. A later growth can invalidate a reference returned
    // earlier.
    if (line < 0) line = 0;
    if (static_cast<std::size_t>(line) >= elements.size()) elements.resize(static_cast<std::size_t>(line) + 1);
    return elements[static_cast<std::size_t>(line)];
}

Block* Drawing::FindBlock(const std::string& name) const { return FindByName(blocks_, name); }

Block* Drawing::BlockById(std::int32_t id) const {
    for (const auto& b : blocks_)
        if (b->id == id) return b.get();
    return nullptr;
}

Block* Drawing::AddBlock(const std::string& name, Point base) {
    // A name already defined is defined again: its old contents go.
    if (Block* old = FindBlock(name)) {
        old->entities.clear();
        old->base = base;
        return old;
    }
    auto b = std::make_unique<Block>();
    b->name = name;
    b->base = base;
    b->id = NextBlockId();
    blocks_.push_back(std::move(b));
    return blocks_.back().get();
}

Entity& Drawing::Place(std::unique_ptr<Entity> e) {
    Entity* raw = e.get();
    owned_.push_back(std::move(e));
    // order is the entity's slot in walk_, which Next, MoveToEnd and MoveIntoBlock check against.
    raw->order = walk_.size();
    walk_.push_back(raw);
    // A repeated identifier replaces the earlier map entry. FindById then finds the newer entity
    // while both stay in the walk.
    byId_[raw->id] = raw;
    return *raw;
}

Entity& Drawing::Add(Geometry g) { return AddWithId(std::move(g), nextId_); }

Entity& Drawing::AddWithId(Geometry g, std::int32_t id) {
    auto e = std::make_unique<Entity>();
    e->geom = std::move(g);
    e->id = id;
    // Add never reuses a stored identifier: with nextId_ 5, id 12 moves it to 13, while id 3
    // leaves it at 5.
    if (id >= nextId_) nextId_ = id + 1;
    // A null current layer falls back to layer "0". The line type is copied as it stands and may
    // be null.
    e->layer = current.layer ? current.layer : DefaultLayer();
    e->lineType = current.lineType;
    return Place(std::move(e));
}

void Drawing::ReserveTableIds(std::int32_t nextStyleId, std::int32_t nextBlockId) {
    // The style counter only rises. Block identifiers go through the run-wide counter.
    nextStyleId_ = std::max(nextStyleId_, nextStyleId);
    ReserveBlockIds(nextBlockId);
}

Entity& Drawing::AddCopy(const Entity& src) {
    auto e = std::make_unique<Entity>();
    e->geom = src.geom;
    e->layer = src.layer;
    e->lineType = src.lineType;
    e->color = src.color;
    e->locked = src.locked;
    e->userData = src.userData;
    // Erased state, block membership and walk slot are not copied: the copy is a fresh, live
    // model-space entity.
    e->id = nextId_++;
    return Place(std::move(e));
}

Entity* Drawing::FindById(std::int32_t id) const {
    auto it = byId_.find(id);
    // Erased entities stay in the map but are not found.
    return it == byId_.end() || it->second->erased ? nullptr : it->second;
}

Entity* Drawing::First() const {
    for (Entity* e : walk_)
        if (e && !e->erased) return e;
    return nullptr;
}

Entity* Drawing::Next(const Entity& cur) const {
    // An entity just erased or just taken into a block still knows its slot: the walk goes on from there.
    if (cur.order >= walk_.size() || (walk_[cur.order] != &cur && walk_[cur.order] != nullptr)) return nullptr;
    for (std::size_t i = cur.order + 1; i < walk_.size(); ++i)
        if (walk_[i] && !walk_[i]->erased) return walk_[i];
    return nullptr;
}

Entity* Drawing::Last() const {
    // Counting down with i-- > 0 reaches index 0 without wrapping the unsigned index.
    for (std::size_t i = walk_.size(); i-- > 0;)
        if (walk_[i] && !walk_[i]->erased) return walk_[i];
    return nullptr;
}

std::vector<Entity*> Drawing::ModelEntities() const {
    std::vector<Entity*> out;
    out.reserve(walk_.size());
    for (Entity* e : walk_)
        if (e && !e->erased) out.push_back(e);
    return out;
}

std::size_t Drawing::EntityCount() const {
    std::size_t n = 0;
    for (Entity* e : walk_)
        if (e && !e->erased) ++n;
    return n;
}

void Drawing::Erase(Entity& e) {
    // The entity keeps its slot, identifier, ownership and any place in edges or a block's list.
    // Only the selection drops it.
    e.erased = true;
    selection.erase(std::remove(selection.begin(), selection.end(), &e), selection.end());
}

void Drawing::MoveToEnd(Entity& e) {
    // Block members and entities whose slot no longer holds them are left alone.
    if (e.block || e.order >= walk_.size() || walk_[e.order] != &e) return;
    // The old slot is nulled rather than removed, so the order values of all other entities stay
    // valid.
    walk_[e.order] = nullptr;
    e.order = walk_.size();
    walk_.push_back(&e);
}

// Whether `outer` inserts `target`, directly or through other blocks. Each block is looked into
// once, however many paths lead to it, so a deep tree of shared blocks costs no more than its size.
static bool BlockUses(const Block& outer, const Block* target) {
    // Depth-first with an explicit stack. The seen set stops revisits and loops, and outer equal
    // to target is found at once.
    std::unordered_set<const Block*> seen{&outer};
    std::vector<const Block*> open{&outer};
    while (!open.empty()) {
        const Block* b = open.back();
        open.pop_back();
        if (b == target) return true;
        for (const Entity* e : b->entities)
            if (const InsertGeom* ins = e->As<InsertGeom>())
                if (ins->block && seen.insert(ins->block).second) open.push_back(ins->block);
    }
    return false;
}

bool Drawing::MoveIntoBlock(Entity& e, Block& b) {
    if (e.block || e.erased) return false;
    // Refused when the entity is an insert whose block is b or reaches b. If block A inserts B, an
    // insert of A cannot move into B.
    if (const InsertGeom* ins = e.As<InsertGeom>())
        if (ins->block && BlockUses(*ins->block, &b)) return false;
    // The slot is nulled but order kept, so a walk standing on this entity goes on from its old
    // place.
    if (e.order < walk_.size() && walk_[e.order] == &e) walk_[e.order] = nullptr;
    e.block = &b;
    b.entities.push_back(&e);
    selection.erase(std::remove(selection.begin(), selection.end(), &e), selection.end());
    return true;
}

void Drawing::Select(Entity& e) {
    // Erased entities, block members and duplicates are never added.
    if (e.erased || e.block || IsSelected(e)) return;
    selection.push_back(&e);
}

bool Drawing::IsSelected(const Entity& e) const {
    // Linear search through the selection.
    return std::find(selection.begin(), selection.end(), &e) != selection.end();
}

} // namespace vendrix::cadengine

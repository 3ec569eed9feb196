// The native drawing file. Layout (little-endian): the 8-byte signature "VDXVEC\r\n", the format
// version (u16), the body length (u64), the CRC-32 of the body (u32), then the body: line types,
// layers, text styles, dimension styles, multiline styles, blocks, entities (model space in walk
// order, then each block's), current settings and the next identifier. Tables are referred to by
// their position in the file, -1 for none.
#include "cadengine/vec_file.h"

#include "base/erro.h"
#include "base/nomes.h"
#include "base/soma_verificacao.h"
#include "cadengine/draw_cost.h"
#include "cadengine/file_save.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

namespace vendrix::cadengine {

namespace {

// Converts a Drawing to the native byte format and builds one back from it. EncodeVec writes the
// tables, entities, current settings and next id into a body with a Writer, then puts the
// signature, version, length and checksum in front of it. DecodeVec checks those header fields
// first, then a Reader walks the body in the same order. Table rows are referred to by their
// vector position: IndexOf and Ref give that position when writing, and At resolves it when
// reading. So each table must be read before anything that refers to it. Every reader step
// validates its value and throws through Damaged on the first bad one.
constexpr char kSignature[8] = {'V', 'D', 'X', 'V', 'E', 'C', '\r', '\n'};
// The header is 22 bytes: signature 8, u16 version 2, u64 body length 8 and u32 CRC 4; the body
// begins right after it.
constexpr std::size_t kHeaderSize = 8 + 2 + 8 + 4;

// Bounds no drawing reaches: beyond them a file asks for numbers that overflow when combined
// (a scale that divides, a width factor that multiplies) or for more work than any drawing needs.
constexpr double kMaxMagnitude = 1e15;     // any number of the file
// Measure() accepts exactly 0 or a magnitude from 1e-9 to 1e9. For example, 5e-10 and 2e9 are
// rejected, while -3 is accepted.
constexpr double kMinMeasure = 1e-9;       // scales, width factors, heights: 0, or this to ...
constexpr double kMaxMeasure = 1e9;        // ... this in magnitude
// Id() checks only this upper bound; 1 << 30 leaves room for the +1 that DecodeVec adds to the
// largest ids without leaving int32.
constexpr std::int32_t kMaxId = 1 << 30;   // identifiers, far below the counters' limit

} // namespace

// The encoder and the decoder both call this, so the CRC stored in the header and the one checked
// on load are computed the same way.
std::uint32_t VecChecksum(const std::uint8_t* data, std::size_t n) { return Crc32(data, n); }

namespace {

// It is marked noreturn so callers such as ReadGeometry may end on it without a return statement.
// Every validation failure in the body becomes an ErroExecucao with code ArquivoDanificado.
[[noreturn]] void Damaged(const std::string& why) {
    throw ErroExecucao(NumeroErro::ArquivoDanificado, "Arquivo de desenho danificado: " + why + ".");
}

// Appends values to out as the host's raw bytes; EncodeVec uses one Writer for the body and a
// second one for the header.
class Writer {
public:
    std::vector<std::uint8_t> out;
    // A bool passed here becomes 0 or 1, which are the only values Reader::Flag accepts.
    void U8(std::uint8_t v) { out.push_back(v); }
    void U16(std::uint16_t v) { Raw(&v, 2); }
    void I32(std::int32_t v) { Raw(&v, 4); }
    void U32(std::uint32_t v) { Raw(&v, 4); }
    void U64(std::uint64_t v) { Raw(&v, 8); }
    void F64(double v) { Raw(&v, 8); }
    void Pt(Point p) {
        F64(p.x);
        F64(p.y);
    }
    // A string is a u32 byte count followed by its bytes, with no terminator; Reader::Str reads
    // the same shape.
    void Str(const std::string& s) {
        U32(static_cast<std::uint32_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }
    // A point list is a u32 count followed by 16 bytes per point, which is why Reader::Pts passes
    // 16 as the per-item size.
    void Pts(const std::vector<Point>& v) {
        U32(static_cast<std::uint32_t>(v.size()));
        for (Point p : v) Pt(p);
    }

private:
    // The program runs on little-endian machines only; the bytes are the values' own.
    void Raw(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
};

// Walks a byte span from front to back and never rewinds, so the body must be read in exactly the
// order EncodeVec wrote it. Every read checks the bytes left first, so a cut file throws instead
// of reading past n_.
class Reader {
public:
    Reader(const std::uint8_t* p, std::size_t n) : p_(p), n_(n) {}
    std::uint8_t U8() { return Take<std::uint8_t>(); }
    std::uint16_t U16() { return Take<std::uint16_t>(); }
    std::int32_t I32() { return Take<std::int32_t>(); }
    std::uint32_t U32() { return Take<std::uint32_t>(); }
    std::uint64_t U64() { return Take<std::uint64_t>(); }
    double F64() {
        double v = Take<double>();
        // NaN and infinities are rejected first, then anything beyond kMaxMagnitude, so every
        // double the loader keeps is finite and at most 1e15 in size.
        if (!std::isfinite(v)) Damaged("número inválido");
        if (std::fabs(v) > kMaxMagnitude) Damaged("número fora do alcance de um desenho");
        return v;
    }
    // A scale, width factor or height: 0, or a magnitude a drawing can have.
    double Measure() {
        double v = F64();
        const double m = std::fabs(v);
        if (v != 0 && (m < kMinMeasure || m > kMaxMeasure)) Damaged("escala, altura ou fator fora do alcance");
        return v;
    }
    // An identifier of an entity, block or style, or a counter of them.
    std::int32_t Id() {
        std::int32_t v = I32();
        // Only the upper bound is checked here; callers that need a positive id, as ReadEntities
        // does, test that themselves.
        if (v > kMaxId) Damaged("identificador no limite do contador");
        return v;
    }
    Point Pt() {
        double x = F64();
        return {x, F64()};
    }
    bool Flag() {
        std::uint8_t v = U8();
        // Only 0 and 1 are valid, matching what Writer::U8 stores for a bool.
        if (v > 1) Damaged("indicador inválido");
        return v != 0;
    }
    std::string Str() {
        std::uint32_t len = U32();
        // Need runs before the string is built, so a length larger than the remaining bytes throws
        // instead of reading past the end.
        Need(len);
        std::string s(reinterpret_cast<const char*>(p_ + pos_), len);
        pos_ += len;
        return s;
    }
    // A count of items of at least `minSize` bytes each, checked against what is left.
    std::uint32_t Count(std::size_t minSize) {
        std::uint32_t c = U32();
        // Rejects a count that could not fit even if every item had its minimum size, which also
        // bounds the reserve in Pts. For example, with 100 bytes left and minSize 16, a count of 6
        // passes and 7 throws. A minSize of 0 skips the test.
        if (minSize > 0 && c > (n_ - pos_) / minSize) Damaged("contagem maior que o arquivo");
        return c;
    }
    std::vector<Point> Pts() {
        std::uint32_t c = Count(16);
        std::vector<Point> v;
        v.reserve(c);
        for (std::uint32_t i = 0; i < c; ++i) v.push_back(Pt());
        return v;
    }
    // DecodeVec uses this to reject bytes left over after the last field.
    bool AtEnd() const { return pos_ == n_; }

private:
    void Need(std::size_t k) {
        // The test is written as k > n_ - pos_ so a huge k cannot wrap around; pos_ never passes
        // n_, so the subtraction cannot underflow.
        if (k > n_ - pos_) Damaged("fim inesperado");
    }
    template <class T> T Take() {
        Need(sizeof(T));
        T v;
        // memcpy reads from any byte offset without an alignment requirement, and it takes the
        // bytes in host order, as Writer::Raw wrote them.
        std::memcpy(&v, p_ + pos_, sizeof(T));
        pos_ += sizeof(T);
        return v;
    }
    const std::uint8_t* p_;
    std::size_t n_;
    std::size_t pos_ = 0;
};

// Positions of table rows, for references by index.
template <class T> std::unordered_map<const T*, std::int32_t> IndexOf(const std::vector<std::unique_ptr<T>>& v) {
    std::unordered_map<const T*, std::int32_t> m;
    // The map is keyed by each row's raw pointer, because entities, layers and settings hold their
    // references as pointers.
    for (std::size_t i = 0; i < v.size(); ++i) m[v[i].get()] = static_cast<std::int32_t>(i);
    return m;
}

template <class T> std::int32_t Ref(const std::unordered_map<const T*, std::int32_t>& m, const T* p) {
    // A null pointer and a pointer not found in the table both become -1, which the file uses for
    // none.
    if (!p) return -1;
    auto it = m.find(p);
    return it == m.end() ? -1 : it->second;
}

// -1 means none only when allowNone is true. With allowNone false, as for insert blocks and for
// entity and current layers, -1 is damage like any other out-of-range index.
template <class T> T* At(const std::vector<std::unique_ptr<T>>& v, std::int32_t i, bool allowNone = true) {
    if (i == -1 && allowNone) return nullptr;
    if (i < 0 || static_cast<std::size_t>(i) >= v.size()) Damaged("referência a tabela inexistente");
    return v[static_cast<std::size_t>(i)].get();
}

// Holds the pointer-to-position maps for the six tables. EncodeVec builds them once, before
// writing, so every reference uses the order in which the tables are written.
struct Maps {
    std::unordered_map<const LineType*, std::int32_t> lineTypes;
    std::unordered_map<const Layer*, std::int32_t> layers;
    std::unordered_map<const TextStyle*, std::int32_t> textStyles;
    std::unordered_map<const DimStyle*, std::int32_t> dimStyles;
    std::unordered_map<const MlineStyle*, std::int32_t> mlineStyles;
    std::unordered_map<const Block*, std::int32_t> blocks;
};

// Writes the fields of whichever alternative the variant holds, in the exact order the matching
// case of ReadGeometry reads them. No kind byte is written here, because WriteEntity writes the
// kind first. axisAngle shows how a later field is added: it is always written, but read only when
// the version is 2 or more.
void WriteGeometry(Writer& w, const Geometry& g, const Maps& m) {
    if (auto* l = std::get_if<LineGeom>(&g)) {
        w.Pt(l->p1);
        w.Pt(l->p2);
    } else if (auto* p = std::get_if<PolylineGeom>(&g)) {
        w.Pts(p->vertices);
        w.U8(p->closed);
        w.F64(p->width);
    } else if (auto* c = std::get_if<CircleGeom>(&g)) {
        w.Pt(c->centre);
        w.F64(c->radius);
    } else if (auto* a = std::get_if<ArcGeom>(&g)) {
        w.Pt(a->centre);
        w.F64(a->radius);
        w.F64(a->startAngle);
        w.F64(a->endAngle);
    } else if (auto* t = std::get_if<TextGeom>(&g)) {
        w.Str(t->text);
        w.Pt(t->position);
        w.F64(t->height);
        w.F64(t->widthFactor);
        w.F64(t->angle);
        w.F64(t->oblique);
        w.I32(t->alignment);
        w.I32(Ref(m.textStyles, t->style));
    } else if (auto* i = std::get_if<InsertGeom>(&g)) {
        w.I32(Ref(m.blocks, static_cast<const Block*>(i->block)));
        w.Pt(i->position);
        w.F64(i->scale);
        w.F64(i->angle);
        w.U8(i->flipX);
        w.I32(i->columns);
        w.I32(i->rows);
        w.F64(i->columnSpacing);
        w.F64(i->rowSpacing);
    } else if (auto* d = std::get_if<DimensionGeom>(&g)) {
        w.I32(static_cast<std::int32_t>(d->kind));
        // The whole points array is written, so its fixed size decides how many points are stored;
        // ReadDimension fills the same array.
        for (Point p : d->points) w.Pt(p);
        w.U8(d->hasTextPoint);
        w.U8(d->hasTextOverride);
        w.Str(d->textOverride);
        w.I32(Ref(m.dimStyles, static_cast<const DimStyle*>(d->style)));
        w.F64(d->axisAngle); // from version 2
    } else if (auto* ml = std::get_if<MlineGeom>(&g)) {
        w.Pts(ml->vertices);
        w.U8(ml->closed);
        w.I32(Ref(m.mlineStyles, static_cast<const MlineStyle*>(ml->style)));
    } else if (auto* h = std::get_if<HatchGeom>(&g)) {
        w.U32(static_cast<std::uint32_t>(h->loops.size()));
        for (const HatchLoop& loop : h->loops) {
            w.U8(loop.isCircle);
            w.Pt(loop.centre);
            w.F64(loop.radius);
            w.Pts(loop.vertices);
        }
        w.Str(h->patternFile);
        w.Str(h->patternName);
        w.F64(h->scale);
        w.F64(h->angle);
    } else if (auto* s = std::get_if<SolidGeom>(&g)) {
        // count is written apart from corners, and the whole corners array is stored whatever
        // count is.
        w.I32(s->count);
        for (Point p : s->corners) w.Pt(p);
    }
}

// Height and width factor go through Measure; a style index of -1 gives a null style.
TextGeom ReadText(Reader& r, const Drawing& d) {
    TextGeom t;
    t.text = r.Str();
    t.position = r.Pt();
    t.height = r.Measure();
    t.widthFactor = r.Measure();
    t.angle = r.F64();
    t.oblique = r.F64();
    t.alignment = r.I32();
    t.style = At(d.TextStyles(), r.I32());
    return t;
}

InsertGeom ReadInsert(Reader& r, const Drawing& d) {
    InsertGeom i;
    // An insert must name an existing block; -1 is rejected here because allowNone is false.
    i.block = At(d.Blocks(), r.I32(), false);
    i.position = r.Pt();
    i.scale = r.Measure();
    i.angle = r.F64();
    i.flipX = r.Flag();
    i.columns = r.I32();
    i.rows = r.I32();
    // The product is taken in 64 bits so two large counts cannot overflow before the limit test.
    // For example, 1000 x 1000 passes and 1001 x 1000 throws.
    if (i.columns < 1 || i.rows < 1 || static_cast<std::int64_t>(i.columns) * i.rows > 1000000)
        Damaged("inserção com filas inválidas");
    i.columnSpacing = r.Measure();
    i.rowSpacing = r.Measure();
    return i;
}

DimensionGeom ReadDimension(Reader& r, const Drawing& d, std::uint16_t version) {
    DimensionGeom g;
    std::int32_t k = r.I32();
    // Only these four DimKind values are accepted, and any other number is rejected before the
    // cast.
    if (k != 1 && k != 2 && k != 3 && k != 7) Damaged("tipo de cota desconhecido");
    g.kind = static_cast<DimKind>(k);
    for (Point& p : g.points) p = r.Pt();
    g.hasTextPoint = r.Flag();
    g.hasTextOverride = r.Flag();
    g.textOverride = r.Str();
    g.style = At(d.DimStyles(), r.I32());
    // Version 1 files have no axis angle, so g.axisAngle keeps whatever a default-built
    // DimensionGeom holds.
    if (version >= 2) g.axisAngle = r.F64();
    return g;
}

HatchGeom ReadHatch(Reader& r) {
    HatchGeom h;
    // The minimum loop size is 29 bytes: flag 1, centre 16, radius 8 and vertex count 4.
    std::uint32_t n = r.Count(1 + 16 + 8 + 4);
    for (std::uint32_t i = 0; i < n; ++i) {
        HatchLoop loop;
        loop.isCircle = r.Flag();
        loop.centre = r.Pt();
        loop.radius = r.F64();
        loop.vertices = r.Pts();
        h.loops.push_back(std::move(loop));
}
h.patternFile = r.Str();
h.patternName = r.Str();
h.scale = r.Measure();
h.angle = r.F64();
return h;
}

// ReadEntities has already limited the kind to 1..10. Each case reads what WriteGeometry wrote for
// that alternative.
Geometry ReadGeometry(Reader& r, EntityKind kind, const Drawing& d, std::uint16_t version) {
    switch (kind) {
    case EntityKind::Line: {
        LineGeom l;
        l.p1 = r.Pt();
        l.p2 = r.Pt();
        return l;
    }
    case EntityKind::Polyline: {
        PolylineGeom p;
        p.vertices = r.Pts();
        p.closed = r.Flag();
        p.width = r.F64();
        return p;
    }
    case EntityKind::Circle: {
        CircleGeom c;
        c.centre = r.Pt();
        c.radius = r.F64();
        return c;
    }
    case EntityKind::Arc: {
        ArcGeom a;
        a.centre = r.Pt();
        a.radius = r.F64();
        a.startAngle = r.F64();
        a.endAngle = r.F64();
        return a;
    }
    case EntityKind::Text:
        return ReadText(r, d);
    case EntityKind::Insert:
        return ReadInsert(r, d);
    case EntityKind::Dimension:
        return ReadDimension(r, d, version);
    case EntityKind::Multiline: {
        MlineGeom m;
        m.vertices = r.Pts();
        m.closed = r.Flag();
        m.style = At(d.MlineStyles(), r.I32());
        return m;
    }
    case EntityKind::Hatch:
        return ReadHatch(r);
    case EntityKind::Solid: {
        SolidGeom s;
        s.count = r.I32();
        // Only 3 or 4 corners are valid, and the corners array is still read whole whatever the
        // count, as the writer stored it.
        if (s.count < 3 || s.count > 4) Damaged("sólido inválido");
        for (Point& p : s.corners) p = r.Pt();
        return s;
    }
    }
    // Reached only when the cast gives a value with no case; because Damaged is noreturn, no
    // return statement is needed.
    Damaged("tipo de entidade desconhecido");
}

// The line types; the first is the drawing's own Continuous, whose scale it carries.
void ReadLineTypes(Reader& r, Drawing& d) {
    // Each row needs at least 20 bytes: name length, description length, pattern count and scale.
    const std::uint32_t n = r.Count(4 + 4 + 4 + 8);
    for (std::uint32_t i = 0; i < n; ++i) {
        LineType lt;
        lt.name = r.Str();
        lt.description = r.Str();
        std::uint32_t k = r.Count(8);
        for (std::uint32_t j = 0; j < k; ++j) lt.pattern.push_back(r.F64());
        lt.scale = r.Measure();
        // Row 0 is not added, because the drawing already has Continuous; only its scale is taken.
        // A file whose first row has another name is damaged.
        if (i == 0) {
            if (!MesmoNome(lt.name, "Continuous")) Damaged("tabela de tipos de linha");
            d.Continuous()->scale = lt.scale;
            continue;
        }
        // Empty and repeated names are rejected, so each name is added as one row.
        if (lt.name.empty() || d.FindLineType(lt.name)) Damaged("tipo de linha repetido");
        d.AddLineType(lt)->scale = lt.scale;
    }
}

// The layers; the first is the drawing's own layer "0".
void ReadLayers(Reader& r, Drawing& d) {
    // Each row needs at least 18 bytes: name length, color, line-type index, weight and two flags.
    const std::uint32_t n = r.Count(4 + 4 + 4 + 4 + 2);
    for (std::uint32_t i = 0; i < n; ++i) {
        std::string name = r.Str();
        int color = r.I32();
        // Line types are already loaded, so the index resolves here; -1 gives null, which falls
        // back to Continuous below.
        LineType* lt = At(d.LineTypes(), r.I32());
        int weight = r.I32();
        // Row 0 reuses the drawing's default layer instead of adding one, so that layer keeps
        // position 0 as written.
        Layer* l = i == 0 ? d.DefaultLayer() : nullptr;
        if (i == 0 && name != "0") Damaged("tabela de camadas");
        if (i > 0) {
            if (d.FindLayer(name)) Damaged("camada repetida");
            l = d.AddLayer(name, color, lt, weight);
        }
        // These assignments run for both paths; for row 0 they are the only place where the file's
        // attributes are applied.
        l->color = color;
        l->lineType = lt ? lt : d.Continuous();
        l->lineWeight = weight;
        l->locked = r.Flag();
        l->visible = r.Flag();
    }
}

// The text styles; returns the largest id among them.
std::int32_t ReadTextStyles(Reader& r, Drawing& d) {
    // Starts at 0, so with no styles, or only ids at or below 0, DecodeVec passes 1.
    std::int32_t maxStyleId = 0;
    const std::uint32_t n = r.Count(4 + 4 + 4);
    for (std::uint32_t i = 0; i < n; ++i) {
        std::string name = r.Str();
        std::string font = r.Str();
        if (d.FindTextStyle(name)) Damaged("estilo de texto repetido");
        TextStyle* s = d.AddTextStyle(name, font);
        s->id = r.Id();
        maxStyleId = std::max(maxStyleId, s->id);
    }
    return maxStyleId;
}

void ReadDimStyles(Reader& r, Drawing& d) {
    const std::uint32_t n = r.Count(4 + 80);
    for (std::uint32_t i = 0; i < n; ++i) {
        std::string name = r.Str();
        if (d.FindDimStyle(name)) Damaged("estilo de cota repetido");
        DimStyle* s = d.AddDimStyle(name);
        s->linearDecimals = r.I32();
        s->angularDecimals = r.I32();
        s->suppressLeadingZero = r.Flag();
        s->suppressTrailingZeros = r.Flag();
        s->round = r.F64();
        for (ArrowKind& a : s->arrows) a = static_cast<ArrowKind>(r.I32());
        s->arrowSize = r.Measure();
        s->dimLineColor = r.I32();
        s->extLineColor = r.I32();
        s->textColor = r.I32();
        s->extBeyond = r.F64();
        s->extOffset = r.F64();
        s->textHeight = r.Measure();
        s->textPlace = r.I32();
        s->textStyleId = r.I32();
    }
}

void ReadMlineStyles(Reader& r, Drawing& d) {
    const std::uint32_t n = r.Count(4 + 4);
    for (std::uint32_t i = 0; i < n; ++i) {
        std::string name = r.Str();
        if (d.FindMlineStyle(name)) Damaged("estilo de multilinha repetido");
        MlineStyle* s = d.AddMlineStyle(name);
        // Each element is an 8-byte offset and a 4-byte color.
        std::uint32_t k = r.Count(12);
        for (std::uint32_t j = 0; j < k; ++j) {
            MlineElement el;
            el.offset = r.F64();
            el.color = r.I32();
            s->elements.push_back(el);
        }
    }
}

// The blocks, still empty; returns the largest id among them.
std::int32_t ReadBlocks(Reader& r, Drawing& d) {
    std::int32_t maxBlockId = 0;
    // Each row needs at least 24 bytes: name length, base point and id.
    const std::uint32_t n = r.Count(4 + 16 + 4);
    for (std::uint32_t i = 0; i < n; ++i) {
        std::string name = r.Str();
        Point base = r.Pt();
        if (d.FindBlock(name)) Damaged("bloco repetido");
        // Blocks are created before any entity, so ReadEntities can place members in any block and
        // an insert can name any row of this table.
        Block* b = d.AddBlock(name, base);
        b->id = r.Id();
        maxBlockId = std::max(maxBlockId, b->id);
    }
    return maxBlockId;
}

// The entities of model space and of the blocks; returns the largest id among them.
std::int32_t ReadEntities(Reader& r, Drawing& d, std::uint16_t version) {
    // Each entity header needs at least 26 bytes: the kind byte, six int32 fields and the locked
    // flag.
    const std::uint32_t n = r.Count(1 + 4 * 6 + 1);
    std::int32_t maxId = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint8_t kind = r.U8();
        // The kind byte must be from 1 to 10 before it is cast to EntityKind.
        if (kind < 1 || kind > 10) Damaged("tipo de entidade desconhecido");
        std::int32_t id = r.Id();
        // Ids must be positive and unique across model space and all blocks, because FindById sees
        // every entity added so far.
        if (id < 1 || d.FindById(id)) Damaged("identificador de entidade repetido");
        // -1 means model space; any other value names the block that the entity is moved into once
        // it is built.
        Block* owner = At(d.Blocks(), r.I32());
        Layer* layer = At(d.Layers(), r.I32(), false);
        LineType* lt = At(d.LineTypes(), r.I32());
        int color = r.I32();
        bool locked = r.Flag();
        std::int32_t data = r.I32();
        // Geometry is read before the entity is added, so damaged geometry throws before
        // AddWithId.
        Geometry g = ReadGeometry(r, static_cast<EntityKind>(kind), d, version);
        Entity& e = d.AddWithId(std::move(g), id);
        e.layer = layer;
        e.lineType = lt;
        e.color = color;
        e.locked = locked;
        e.userData = data;
        maxId = std::max(maxId, id);
        // A move that MoveIntoBlock refuses is reported as a block that contains itself.
        if (owner && !d.MoveIntoBlock(e, *owner)) Damaged("bloco que contém a si mesmo");
    }
    return maxId;
}

// The current layer, line type, styles and text settings.
void ReadCurrentSettings(Reader& r, Drawing& d) {
    // The current layer cannot be none; each of the other current tables may be none.
    d.current.layer = At(d.Layers(), r.I32(), false);
    d.current.lineType = At(d.LineTypes(), r.I32());
    d.current.textStyle = At(d.TextStyles(), r.I32());
    d.current.dimStyle = At(d.DimStyles(), r.I32());
    d.current.mlineStyle = At(d.MlineStyles(), r.I32());
    d.current.textHeight = r.Measure();
    d.current.textAlign = r.I32();
}

// Writes the header in the order ReadEntities reads it: kind, id, owner, layer, line type, color,
// locked and user data, then the geometry.
void WriteEntity(Writer& w, const Entity& e, std::int32_t owner, const Maps& m) {
    w.U8(static_cast<std::uint8_t>(e.Kind()));
    w.I32(e.id);
    w.I32(owner);
    w.I32(Ref(m.layers, static_cast<const Layer*>(e.layer)));
    w.I32(Ref(m.lineTypes, static_cast<const LineType*>(e.lineType)));
    w.I32(e.color);
    w.U8(e.locked);
    w.I32(e.userData);
    WriteGeometry(w, e.geom, m);
}

} // namespace

// Builds the body first and the header last, because the header holds the body's length and CRC.
std::vector<std::uint8_t> EncodeVec(const Drawing& d) {
    Maps m{IndexOf(d.LineTypes()),  IndexOf(d.Layers()),      IndexOf(d.TextStyles()),
           IndexOf(d.DimStyles()),  IndexOf(d.MlineStyles()), IndexOf(d.Blocks())};
    Writer w;
    // This only sets capacity and does not change the bytes produced.
    w.out.reserve(4096 + d.EntityCount() * 96);
    w.U32(static_cast<std::uint32_t>(d.LineTypes().size()));
    for (const auto& lt : d.LineTypes()) {
        w.Str(lt->name);
        w.Str(lt->description);
        w.U32(static_cast<std::uint32_t>(lt->pattern.size()));
        for (double v : lt->pattern) w.F64(v);
        w.F64(lt->scale);
    }
    w.U32(static_cast<std::uint32_t>(d.Layers().size()));
    for (const auto& l : d.Layers()) {
        w.Str(l->name);
        w.I32(l->color);
        w.I32(Ref(m.lineTypes, static_cast<const LineType*>(l->lineType)));
        w.I32(l->lineWeight);
        w.U8(l->locked);
        w.U8(l->visible);
    }
    w.U32(static_cast<std::uint32_t>(d.TextStyles().size()));
    for (const auto& s : d.TextStyles()) {
        w.Str(s->name);
        w.Str(s->fontFile);
        w.I32(s->id);
    }
    w.U32(static_cast<std::uint32_t>(d.DimStyles().size()));
    for (const auto& s : d.DimStyles()) {
        w.Str(s->name);
        w.I32(s->linearDecimals);
        w.I32(s->angularDecimals);
        w.U8(s->suppressLeadingZero);
        w.U8(s->suppressTrailingZeros);
        w.F64(s->round);
        for (ArrowKind a : s->arrows) w.I32(static_cast<std::int32_t>(a));
        w.F64(s->arrowSize);
        w.I32(s->dimLineColor);
        w.I32(s->extLineColor);
        w.I32(s->textColor);
        w.F64(s->extBeyond);
        w.F64(s->extOffset);
        w.F64(s->textHeight);
        w.I32(s->textPlace);
        w.I32(s->textStyleId);
    }
    w.U32(static_cast<std::uint32_t>(d.MlineStyles().size()));
    for (const auto& s : d.MlineStyles()) {
        w.Str(s->name);
        w.U32(static_cast<std::uint32_t>(s->elements.size()));
        for (const MlineElement& el : s->elements) {
            w.F64(el.offset);
            w.I32(el.color);
        }
    }
    w.U32(static_cast<std::uint32_t>(d.Blocks().size()));
    for (const auto& b : d.Blocks()) {
        w.Str(b->name);
        w.Pt(b->base);
        w.I32(b->id);
    }
    std::vector<Entity*> model = d.ModelEntities();
    // The count must match the entities written below. It is the model entities plus the block
    // members that are not erased, the same filter the loops apply.
    std::size_t count = model.size();
    for (const auto& b : d.Blocks())
        for (const Entity* e : b->entities) count += !e->erased;
    w.U32(static_cast<std::uint32_t>(count));
    // Model space is written first with owner -1, then each block's members with that block's
    // position as owner.
    for (const Entity* e : model) WriteEntity(w, *e, -1, m);
    for (const auto& b : d.Blocks())
        for (const Entity* e : b->entities)
            if (!e->erased) WriteEntity(w, *e, Ref(m.blocks, static_cast<const Block*>(b.get())), m);
    w.I32(Ref(m.layers, static_cast<const Layer*>(d.current.layer)));
    w.I32(Ref(m.lineTypes, static_cast<const LineType*>(d.current.lineType)));
    w.I32(Ref(m.textStyles, static_cast<const TextStyle*>(d.current.textStyle)));
    w.I32(Ref(m.dimStyles, static_cast<const DimStyle*>(d.current.dimStyle)));
    w.I32(Ref(m.mlineStyles, static_cast<const MlineStyle*>(d.current.mlineStyle)));
    w.F64(d.current.textHeight);
    w.I32(d.current.textAlign);
    // Written last; DecodeVec requires it to be larger than every entity id it has read.
    w.I32(d.NextId());

    Writer head;
    // The signature's 8 bytes are copied with no terminator.
    head.out.assign(kSignature, kSignature + 8);
    head.U16(kVecVersion);
    head.U64(w.out.size());
    head.U32(VecChecksum(w.out.data(), w.out.size()));
    head.out.insert(head.out.end(), w.out.begin(), w.out.end());
    return std::move(head.out);
}

// Checks signature, version, length and CRC before touching d, so a file that fails any of them
// leaves the drawing as it was. Only then is d purged and the body read table by table.
void DecodeVec(const std::vector<std::uint8_t>& bytes, Drawing& d) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0)
        throw ErroExecucao(NumeroErro::ArquivoDanificado, "O arquivo não é um desenho do Vendrix (.vec).");
    // A file shorter than the 22-byte header fails here, through the reader's own bounds checks.
    Reader head(bytes.data() + 8, bytes.size() - 8);
    std::uint16_t version = head.U16();
    // Version 0 and any version above kVecVersion are refused; older versions are read with their
    // own layout, as ReadDimension does.
    if (version == 0 || version > kVecVersion)
        throw ErroExecucao(NumeroErro::ArquivoDanificado,
                           "O desenho foi gravado numa versão " + std::to_string(version) +
                               " do formato, mais nova que a deste programa.");
    std::uint64_t length = head.U64();
    std::uint32_t crc = head.U32();
    // The length must cover the rest of the file exactly, so a cut or padded file is refused
    // before the CRC is computed.
    if (length != bytes.size() - kHeaderSize) Damaged("tamanho não confere");
    const std::uint8_t* body = bytes.data() + kHeaderSize;
    if (VecChecksum(body, static_cast<std::size_t>(length)) != crc) Damaged("soma de verificação não confere");

    d.Purge();
    Reader r(body, static_cast<std::size_t>(length));
    // Line types come before layers, and every table comes before the entities, because each read
    // resolves indices into tables that are already filled.
    ReadLineTypes(r, d);
    ReadLayers(r, d);
    const std::int32_t maxStyleId = ReadTextStyles(r, d);
    ReadDimStyles(r, d);
    ReadMlineStyles(r, d);
    const std::int32_t maxBlockId = ReadBlocks(r, d);
    const std::int32_t maxId = ReadEntities(r, d, version);
    ReadCurrentSettings(r, d);
    std::int32_t nextId = r.Id();
    // The next id must be larger than every entity id read, so ids handed out after loading differ
    // from those in the file.
    if (nextId <= maxId) Damaged("contador de identificadores");
    d.SetNextId(nextId);
    // Passes one past the largest text-style id and block id; for example, block ids 3 and 9 give
    // 10.
    d.ReserveTableIds(maxStyleId + 1, maxBlockId + 1);
    // Bytes left after the next id count as damage, even though the CRC matched.
    if (!r.AtEnd()) Damaged("dados depois do fim");
    // A sound file of more than the drawing window shows in time is not damaged: it says so.
    if (const char* why = WhyTooHeavyToShow(d))
        throw DrawingTooHeavy(NumeroErro::ChamadaInvalida, "Desenho pesado demais para abrir: " + std::string(why) + ".");
}

void WriteVecFile(const Drawing& d, const std::string& path) {
    // The reader's own check, before anything is written: a drawing saved is a drawing read back.
    if (const char* why = WhyTooHeavyToShow(d))
        throw DrawingTooHeavy(NumeroErro::ChamadaInvalida, "Desenho pesado demais para gravar em " + path + ": " +
                                                               why + "; o programa não conseguiria abri-lo." +
                                                               ExistingFileKept(path));
    // Encoding starts only after the weight check passes, and SaveDrawingFile receives the whole
    // encoded buffer in one call.
    const std::vector<std::uint8_t> bytes = EncodeVec(d);
    SaveDrawingFile(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

void ReadVecFile(const std::string& path, Drawing& d) {
    // Binary mode keeps the bytes exactly as stored, and the whole file is read into memory before
    // decoding.
    std::ifstream f(path, std::ios::binary);
    // A file that cannot be opened is reported with code ArquivoNaoEncontrado, apart from the
    // damaged-file errors raised by DecodeVec.
    if (!f) throw ErroExecucao(NumeroErro::ArquivoNaoEncontrado, "Arquivo não encontrado: " + path + ".");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    DecodeVec(bytes, d);
}

} // namespace vendrix::cadengine

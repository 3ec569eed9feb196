// The test reader's entities: the common data every entity opens with, then each shape our
// writer makes, as each release stores it.
#include "dwg_file_reader.h"

namespace vendrix::cadengine::dwg::testing::reading {

// Reads the data every entity opens with, in step from the data stream and the handles stream. The
// order of the handles depends on the release: before 2000 the layer and line type come before the
// entity links, while from 2000 they come after. Entity mode 0 is the only case that carries an
// owner handle. CheckBlockAndEndBlock requires that mode for BLOCK and ENDBLK.
Reader::EntityHead Reader::ReadEntityHead(Parts& p) {
    BitReader& b = p.data;
    BitReader& h = p.handles;
    EntityHead e;
    e.entMode = static_cast<int>(b.BB());
    std::uint32_t reactors = b.BL();
    // From 2004 a bit says whether the extension dictionary handle is left out. Before 2004 that
    // handle is always read, at the `if (!noXdic)` step below.
    bool noXdic = R2004() ? b.B() : false;
    // Before 2000 one bit stands for the line type. If set, it is ByLayer (flags 0). If clear,
    // flags become 3 and a line type handle is read after the layer.
    bool byLayerLt = !R2000() ? b.B() : false;
    // The bit must be clear on every release before 2004, and on those releases the two link
    // handles are read further down.
    if (!R2004()) Require(!b.B(), "entity links assumed");
    e.color = EntityColor(b);
    e.lineTypeScale = b.BD();
    if (R2000()) {
        // The flags map to names in Entity: 0 ByLayer, 1 ByBlock, 2 Continuous, and 3 means a line
        // type handle follows in the handles stream.
        e.lineTypeFlags = static_cast<int>(b.BB());
        // A plot style other than by layer would put an extra handle in the stream, which this
        // reader does not read.
        Require(b.BB() == 0, "plot style not by layer");
        if (R2007()) {
            // A value of 3 adds a material handle, which is skipped at the end of the function.
            e.materialFlags = static_cast<int>(b.BB());
            b.RC(); // shadows
        }
        b.BS();
        b.RC();
    } else {
        b.BS();
        e.lineTypeFlags = byLayerLt ? 0 : 3;
    }
    // Only entity mode 0 stores an owner, so p.owner keeps its earlier value for the other modes.
    if (e.entMode == 0) p.owner = h.H().value;
    for (std::uint32_t k = 0; k < reactors; ++k) h.H();
    if (!noXdic) h.H();
    if (!R2000()) {
        e.layer = h.H().value;
        if (e.lineTypeFlags == 3) e.lineType = h.H().value;
    }
    // Before 2004 the previous and next entity handles are stored here. The next handle drives the
    // chain walk in BlockEntities, where 0 ends the chain.
    if (!R2004()) {
        h.H();
        e.next = h.H().value;
    }
    if (R2000()) {
        e.layer = h.H().value;
        if (e.lineTypeFlags == 3) e.lineType = h.H().value;
        if (e.materialFlags == 3) h.H();
    }
    return e;
}

// Accepts any object type through Object, then requires that type to be an entity. It reads the
// common head and resolves the layer and line type handles to names through names_. It then
// decodes the shape and lets CloseObject check that every stream ended exactly. The next entity's
// handle goes back through next.
DwgEntity Reader::Entity(std::uint64_t handle, std::uint64_t& next) {
    RawObject& o = Object(handle, 0);
    Require(IsEntityType(o.type), "object " + std::to_string(handle) + " in a block is not an entity");
    Parts p = OpenObject(o);
    DwgEntity e;
    const EntityHead head = ReadEntityHead(p);
    e.common.color = head.color;
    e.common.lineTypeScale = head.lineTypeScale;
    e.common.layer = names_.at(head.layer);
    next = head.next;
    const int ltFlags = head.lineTypeFlags;
    // For example, flags 2 give "Continuous", while flags 3 look up the name of the handle read in
    // ReadEntityHead.
    e.common.lineType =
        ltFlags == 0 ? "ByLayer" : ltFlags == 1 ? "ByBlock" : ltFlags == 2 ? "Continuous" : names_.at(head.lineType);

    e.shape = Shape(o, p);
    CloseObject(o, p);
    return e;
}

DwgShape Reader::Shape(const RawObject& o, Parts& p) {
    BitReader& b = p.data;
    // Type numbers of 500 and up index the class list. For example, type 502 names r_.classes[2].
    // Fixed types get an empty name, so only the number test can match them.
    const std::string cls = o.type >= 500 ? r_.classes.at(o.type - 500u) : "";
    if (o.type == 19) return Line(b);
    if (o.type == 77 || cls == "LWPOLYLINE") return LwPolyline(b);
    if (o.type == 18 || o.type == 17) return CircleOrArc(b, o.type);
    if (o.type == 1) return Text(p);
    if (o.type == 31) return Solid(b);
    if (o.type == 78 || cls == "HATCH") return Hatch(p);
    if (o.type == 7 || o.type == 8) return Insert(p, o.type);
    if (o.type == 21 || o.type == 22 || o.type == 24) return Dimension(p, o);
    // Any type outside the cases above fails the check, with its number in the message.
    Require(false, "entity type " + std::to_string(o.type) + " unknown to the reader");
    return {};
}

// Two raw doubles with no bit-double compression, unlike XyOf3.
Xy Reader::PlainXy(BitReader& b) {
    Xy q;
    q.x = b.RD();
    q.y = b.RD();
    return q;
}

// Reads a full 3D bit-double point and drops z.
Xy Reader::XyOf3(BitReader& b) {
    Point3 q = b.BD3();
    return Xy{q.x, q.y};
}

// Thickness and extrusion are read only to keep the stream position: from 2000 in their compact
// forms, before that as plain bit doubles.
void Reader::Thickness(BitReader& b) const { R2000() ? b.BT() : b.BD(); }

void Reader::Extrusion(BitReader& b) const { R2000() ? b.BE() : b.BD3(); }

// From 2000 the leading bit must be set, and no z values are then read. Each end coordinate is
// read with the start's value as its default. For example, p1.x = 10 is passed to DD for p2.x.
DwgLine Reader::Line(BitReader& b) {
    DwgLine l;
    if (R2000()) {
        Require(b.B(), "line with z");
        l.p1.x = b.RD();
        l.p2.x = b.DD(l.p1.x);
        l.p1.y = b.RD();
        l.p2.y = b.DD(l.p1.y);
    } else {
        l.p1 = XyOf3(b);
        l.p2 = XyOf3(b);
    }
    Thickness(b);
    Extrusion(b);
    return l;
}

// Flag 4 gives the constant width that is kept. Flags 8, 2 and 1 add values that are skipped.
// Flags 16 and 32 add bulge and width counts, and 512 marks the polyline closed. For example,
// flags 0x214 read a width and a bulge count and close the polyline.
DwgLwPolyline Reader::LwPolyline(BitReader& b) {
    DwgLwPolyline pl;
    std::uint16_t flags = b.BS();
    if (flags & 4) pl.width = b.BD();
    if (flags & 8) b.BD();
    if (flags & 2) b.BD();
    if (flags & 1) b.BD3();
    std::uint32_t n = b.BL();
    std::uint32_t nb = (flags & 16) ? b.BL() : 0;
    std::uint32_t nw = (flags & 32) ? b.BL() : 0;
    pl.closed = flags & 512;
    for (std::uint32_t k = 0; k < n; ++k) {
        // The first vertex is always raw. From 2000 each later coordinate is read with the
        // previous vertex's coordinate as its default, while older releases store every vertex
        // raw.
        if (k == 0 || !R2000()) {
            pl.points.push_back(PlainXy(b));
        } else {
            Xy q;
            q.x = b.DD(pl.points.back().x);
            q.y = b.DD(pl.points.back().y);
            pl.points.push_back(q);
        }
    }
    for (std::uint32_t k = 0; k < nb; ++k) pl.bulges.push_back(b.BD());
    // Each vertex width entry is a start and end pair, both skipped.
    for (std::uint32_t k = 0; k < nw; ++k) {
        b.BD();
        b.BD();
    }
    return pl;
}

DwgShape Reader::CircleOrArc(BitReader& b, std::uint16_t type) {
    Xy c = XyOf3(b);
    double r = b.BD();
    Thickness(b);
    Extrusion(b);
    // Type 18 is a circle. Type 17, an arc, goes on to read its start and end angles.
    if (type == 18) return DwgCircle{c, r};
    DwgArc a{c, r};
    a.startAngle = b.BD();
    a.endAngle = b.BD();
    return a;
}

// The text entity as the published DWG description gives it for each release.
DwgText Reader::Text(Parts& p) {
    BitReader& b = p.data;
    BitReader& h = p.handles;
    DwgText t;
    if (R2000()) {
        const std::uint8_t flags = b.RC();            // data flags: which fields are left out
        if (!(flags & 0x01)) b.RD();                   // elevation
        t.position = PlainXy(b);                       // insertion point
        t.alignPoint = t.position;
        if (!(flags & 0x02)) {                         // alignment point, as defaults on the insertion
            t.alignPoint.x = b.DD(t.position.x);
            t.alignPoint.y = b.DD(t.position.y);
        }
        b.BE();                                        // extrusion
        b.BT();                                        // thickness
        if (!(flags & 0x04)) t.oblique = b.RD();       // oblique angle
        if (!(flags & 0x08)) t.rotation = b.RD();      // rotation
        t.height = b.RD();                             // height
        if (!(flags & 0x10)) t.widthFactor = b.RD();   // width factor
        t.text = T(b);                                 // text value
        if (!(flags & 0x20)) b.BS();                   // generation
        if (!(flags & 0x40)) t.hAlign = b.BS();        // horizontal alignment
        if (!(flags & 0x80)) t.vAlign = b.BS();        // vertical alignment
    } else {
        b.BD();                 // elevation
        t.position = PlainXy(b);   // insertion point
        t.alignPoint = PlainXy(b); // alignment point
        b.BD3();                // extrusion
        b.BD();                 // thickness
        t.oblique = b.BD();     // oblique angle
        t.rotation = b.BD();    // rotation
        t.height = b.BD();      // height
        t.widthFactor = b.BD(); // width factor
        t.text = T(b);          // text value
        b.BS();                 // generation
        t.hAlign = b.BS();      // horizontal alignment
        t.vAlign = b.BS();      // vertical alignment
    }
    // With both alignments at 0 the stored alignment point is dropped, so such texts compare equal
    // whatever point the file holds.
    if (t.hAlign == 0 && t.vAlign == 0) t.alignPoint = {};
    // The style handle comes last in the handles stream and is resolved to its table name.
    t.style = names_.at(h.H().value);
    return t;
}

DwgSolid Reader::Solid(BitReader& b) {
    DwgSolid s;
    Thickness(b);
    // A bit double between thickness and the corners is skipped.
    b.BD();
    for (auto& c : s.corners) c = PlainXy(b);
    Extrusion(b);
    return s;
}

DwgHatch Reader::Hatch(Parts& p) {
    BitReader& b = p.data;
    DwgHatch ht;
    // From 2004 the gradient fields come first. Only a gradient with no colours is accepted, so no
    // colour entries follow.
    if (R2004()) {
        b.BL();
        b.BL();
        b.BD();
        b.BD();
        b.BL();
        b.BD();
        std::uint32_t colours = b.BL();
        Require(colours == 0, "gradient colours");
        T(b);
    }
    b.BD();
    b.BD3();
    // Only a solid fill is accepted: the pattern name must be SOLID and the solid bit must be set.
    Require(T(b) == "SOLID", "hatch pattern");
    Require(b.B(), "hatch not solid");
    b.B();
    std::uint32_t paths = b.BL();
    // Each path is decoded by HatchLoop, which also consumes that path's boundary handles.
    for (std::uint32_t k = 0; k < paths; ++k) ht.loops.push_back(HatchLoop(p));
    b.BS();
    b.BS();
    std::uint32_t seeds = b.BL();
    // Seed points are read only to move past them.
    for (std::uint32_t i = 0; i < seeds; ++i) PlainXy(b);
    return ht;
}

DwgHatchLoop Reader::HatchLoop(Parts& p) {
    BitReader& b = p.data;
    BitReader& h = p.handles;
    DwgHatchLoop loop;
    std::uint32_t flag = b.BL();
    // Flag bit 2 marks a polyline path, whose vertices each carry a bulge when the first bit is
    // set. Any other path must be exactly one edge of type 2, read as a full circle. Its two
    // angles and direction bit are skipped.
    if (flag & 2) {
        bool bulges = b.B();
        b.B();
        std::uint32_t n = b.BL();
        for (std::uint32_t i = 0; i < n; ++i) {
            loop.points.push_back(PlainXy(b));
            if (bulges) b.BD();
        }
    } else {
        std::uint32_t segs = b.BL();
        Require(segs == 1, "hatch edge path of one circle");
        Require(b.RC() == 2, "hatch edge is an arc");
        loop.isCircle = true;
        loop.centre = PlainXy(b);
        loop.radius = b.BD();
        b.BD();
        b.BD();
        b.B();
    }
    std::uint32_t bound = b.BL();
    // The boundary object handles of the path are read from the handles stream and dropped.
    for (std::uint32_t i = 0; i < bound; ++i) h.H();
    return loop;
}

DwgInsert Reader::Insert(Parts& p, std::uint16_t type) {
    BitReader& b = p.data;
    BitReader& h = p.handles;
    DwgInsert in;
    in.position = XyOf3(b);
    if (R2000()) {
        // From 2000 two bits choose the scale encoding. 3 means all 1. 2 means one raw value for
        // all axes. 1 means x is 1 and y and z default to 1. 0 means a raw x, then y and z
        // defaulting to x. For example, x = -2 and y = 2 give scale 2 with flipX set.
        unsigned sf = b.BB();
        if (sf == 3) {
            in.scale = 1.0;
        } else if (sf == 2) {
            in.scale = b.RD();
        } else if (sf == 1) {
            in.scale = 1.0;
            b.DD(1.0);
            b.DD(1.0);
        } else {
            double sx = b.RD();
            in.scale = b.DD(sx);
            b.DD(sx);
            in.flipX = sx < 0;
        }
    } else {
        // Before 2000 the full scale is stored, and y is kept because its sign is not folded into
        // flipX.
        Point3 s = b.BD3();
        in.scale = s.y;
        in.flipX = s.x < 0;
    }
    in.rotation = b.BD();
    // The extrusion is skipped.
    b.BD3();
    // Inserts carrying attributes would add handles this reader does not read.
    Require(!b.B(), "insert with attributes");
    // Type 8 is the array form and adds its column and row counts and spacings.
    if (type == 8) {
        in.columns = b.BS();
        in.rows = b.BS();
        in.columnSpacing = b.BD();
        in.rowSpacing = b.BD();
    }
    // blockNames_ is filled by BlockRecord, so the block records must be read before any entity.
    in.block = blockNames_.at(h.H().value);
    return in;
}

// Common dimension data, as the published DWG description gives it.
DwgDimension Reader::Dimension(Parts& p, const RawObject& o) {
    BitReader& b = p.data;
    BitReader& h = p.handles;
    DwgDimension dm;
    b.BD3();             // extrusion
    dm.textPoint = PlainXy(b); // text middle
    b.BD();              // elevation
    b.RC();              // flags
    dm.text = T(b);      // user text
    b.BD();              // text rotation
    b.BD();              // horizontal direction
    b.BD3();             // insertion scale
    b.BD();              // insertion rotation
    if (R2000()) {
        b.BS();                  // attachment point
        b.BS();                  // line spacing style
        b.BD();                  // line spacing factor
        dm.measurement = b.BD(); // actual measurement
    }
    if (R2007()) {
        b.B(); // unknown
        b.B(); // flip arrow 1
        b.B(); // flip arrow 2
    }
    PlainXy(b); // 12: insertion point of the block
    // The dimension type is recorded per handle for the checks that run after reading.
    r_.dimensionTypes[o.handle] = o.type;
    if (o.type == 24) {
        // Two-line angular: 16 (on the arc), 13 and 14 (first line), 15 and 10 (second line).
        dm.kind = DwgDimKind::Angular2Line;
        dm.defPoint = PlainXy(b);
        Xy line1a = XyOf3(b), line1b = XyOf3(b), line2a = XyOf3(b), line2b = XyOf3(b);
        // The vertex is taken as the shared start of both lines, so the two starts must be equal.
        Require(line1a.x == line2a.x && line1a.y == line2a.y, "angular dimension: the lines start apart");
        dm.vertex = line1a;
        dm.ext1 = line1b;
        dm.ext2 = line2b;
        (void)line2a;
    } else {
        // Type 21 is rotated and 22 is aligned. Only the rotated form stores a rotation after the
        // skipped bit double.
        dm.kind = o.type == 21 ? DwgDimKind::Rotated : DwgDimKind::Aligned;
        dm.ext1 = XyOf3(b);
        dm.ext2 = XyOf3(b);
        dm.defPoint = XyOf3(b);
        b.BD();
        if (o.type == 21) dm.rotation = b.BD();
    }
    dm.style = names_.at(h.H().value);
    std::uint64_t block = h.H().value;
    // Anonymous blocks are read before the other blocks in Blocks, so a dimension's block must
    // already be in anonymous_ when it is reached.
    Require(anonymous_.count(block), "dimension block is not an anonymous block");
    dm.graphics = anonymous_.at(block);
    return dm;
}

} // namespace vendrix::cadengine::dwg::testing::reading

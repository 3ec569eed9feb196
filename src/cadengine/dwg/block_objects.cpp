// Block records, their BLOCK and ENDBLK entities, and every entity of the drawing.
#include "cadengine/dwg/object_builder.h"
#include "cadengine/dwg/object_writers.h"

#include <cmath>

namespace vendrix::cadengine::dwg {

namespace {

constexpr Point3 kUp{0, 0, 1};

class BlockWriter {
public:
    BlockWriter(const ObjectPlan& p, ObjectList& out) : p_(p), out_(out), v_(p.version) {}
    bool WriteAll(std::string& error);

private:
    const ObjectPlan& p_;
    ObjectList& out_;
    DwgVersion v_;
    std::string error_;

    bool R2000() const { return AtLeast(v_, DwgVersion::R2000); }
    bool R2004() const { return AtLeast(v_, DwgVersion::R2004); }
    void Emit(std::uint64_t handle, const ObjectBuilder& o) { out_.push_back({handle, o.Finish()}); }

    void Record(const BlockPlan& b);
    void BlockEntity(const BlockPlan& b, bool end);
    bool Entity(const BlockPlan& b, std::size_t i);
    EntityHeader Header(const BlockPlan& b, const DwgCommon& c, std::size_t i);

    void Line(ObjectBuilder& o, const DwgLine& e);
    void LwPolyline(ObjectBuilder& o, const DwgLwPolyline& e);
    void Circle(ObjectBuilder& o, const DwgCircle& e);
    void Arc(ObjectBuilder& o, const DwgArc& e);
    void Text(ObjectBuilder& o, const DwgText& e);
    void Solid(ObjectBuilder& o, const DwgSolid& e);
    void Hatch(ObjectBuilder& o, const DwgHatch& e);
    bool Insert(ObjectBuilder& o, const DwgInsert& e);
    void Dimension(ObjectBuilder& o, const DwgDimension& e, const BlockPlan& graphics);

    void Thickness(BitWriter& d) { R2000() ? d.BT(0) : d.BD(0); }
    void Extrusion(BitWriter& d) { R2000() ? d.BE(kUp) : d.BD3(kUp); }
};

void BlockWriter::Record(const BlockPlan& b) {
    ObjectBuilder o(v_, ObjType::BlockHeader, b.record);
    o.BeginObject(p_.blockControl);
    BitWriter& d = o.Data();
    o.Text(b.name);
    if (!AtLeast(v_, DwgVersion::R2007)) d.B(false);
    d.BS(0);
    if (!AtLeast(v_, DwgVersion::R2007)) d.B(false); // 2007 keeps only the external reference index
    d.B(b.anonymous);
    d.B(false); // attributes
    d.B(false); // external reference
    d.B(false); // overlay
    if (R2000()) d.B(false); // loaded external reference
    if (R2004()) d.BL(static_cast<std::uint32_t>(b.handles.size()));
    d.BD3({b.base.x, b.base.y, 0});
    o.Text(""); // external reference path
    // Inserts, description and preview came with 2000: a release 14 record ends at the path.
    if (R2000()) {
        for (std::size_t k = 0; k < b.inserts.size(); ++k) d.RC(1);
        d.RC(0);
        o.Text(""); // description
        d.BL(0);    // no preview
    }
    if (AtLeast(v_, DwgVersion::R2007)) {
        d.BS(0);
        d.B(true);
        d.RC(0);
    }
    BitWriter& h = o.Handles();
    h.H(5, 0);
    h.H(3, b.blockEntity);
    if (!R2004()) {
        h.H(4, b.handles.empty() ? 0 : b.handles.front());
        h.H(4, b.handles.empty() ? 0 : b.handles.back());
    } else {
        for (auto e : b.handles) h.H(3, e);
    }
    h.H(3, b.endBlock);
    if (R2000()) {
        for (auto ins : b.inserts) h.H(4, ins);
        h.H(5, b.layout);
    }
    Emit(b.record, o);
}

void BlockWriter::BlockEntity(const BlockPlan& b, bool end) {
    EntityHeader eh;
    eh.entMode = 0;
    eh.owner = b.record;
    eh.layer = p_.layers.front();
    std::uint64_t handle = end ? b.endBlock : b.blockEntity;
    ObjectBuilder o(v_, end ? ObjType::EndBlock : ObjType::Block, handle);
    o.BeginEntity(eh);
    if (!end) o.Text(b.name);
    Emit(handle, o);
}

EntityHeader BlockWriter::Header(const BlockPlan& b, const DwgCommon& c, std::size_t i) {
    EntityHeader eh;
    if (&b == &p_.blocks[0]) {
        eh.entMode = 2;
    } else if (&b == &p_.blocks[1]) {
        eh.entMode = 1;
    } else {
        eh.entMode = 0;
        eh.owner = b.record;
    }
    eh.prev = i > 0 ? b.handles[i - 1] : 0;
    eh.next = i + 1 < b.handles.size() ? b.handles[i + 1] : 0;
    eh.layer = p_.Layer(c.layer);
    if (!eh.layer) error_ = "a camada \"" + c.layer + "\" não existe no desenho";
    std::string lt = UpperName(c.lineType);
    if (lt.empty() || lt == "BYLAYER") {
        eh.lineTypeFlags = 0;
    } else if (lt == "BYBLOCK") {
        eh.lineTypeFlags = 1;
    } else if (lt == "CONTINUOUS") {
        eh.lineTypeFlags = 2;
    } else {
        eh.lineTypeFlags = 3;
        eh.lineType = p_.LineType(c.lineType);
        if (!eh.lineType) error_ = "o tipo de linha \"" + c.lineType + "\" não existe no desenho";
    }
    // Release 14 keeps only "by layer or a handle".
    if (!R2000() && eh.lineTypeFlags != 0 && eh.lineTypeFlags != 3) {
        eh.lineType = eh.lineTypeFlags == 1 ? p_.lineTypeByBlock : p_.lineTypeContinuous;
        eh.lineTypeFlags = 3;
    }
    eh.color = c.color < 0 || c.color > 256 ? 256 : c.color;
    eh.lineTypeScale = c.lineTypeScale;
    return eh;
}

void BlockWriter::Line(ObjectBuilder& o, const DwgLine& e) {
    BitWriter& d = o.Data();
    if (R2000()) {
        d.B(true); // z are zero
        d.RD(e.p1.x);
        d.DD(e.p2.x, e.p1.x);
        d.RD(e.p1.y);
        d.DD(e.p2.y, e.p1.y);
    } else {
        d.BD3({e.p1.x, e.p1.y, 0});
        d.BD3({e.p2.x, e.p2.y, 0});
    }
    Thickness(d);
    Extrusion(d);
}

void BlockWriter::LwPolyline(ObjectBuilder& o, const DwgLwPolyline& e) {
    BitWriter& d = o.Data();
    bool bulges = false;
    for (double b : e.bulges) bulges = bulges || b != 0;
    std::uint16_t flags = 0;
    if (e.width != 0) flags |= 4;
    if (bulges) flags |= 16;
    if (e.closed) flags |= 512;
    d.BS(flags);
    if (flags & 4) d.BD(e.width);
    d.BL(static_cast<std::uint32_t>(e.points.size()));
    if (bulges) d.BL(static_cast<std::uint32_t>(e.points.size()));
    for (std::size_t i = 0; i < e.points.size(); ++i) {
        const Xy& pt = e.points[i];
        if (i == 0 || !R2000()) {
            d.RD(pt.x);
            d.RD(pt.y);
        } else {
            d.DD(pt.x, e.points[i - 1].x);
            d.DD(pt.y, e.points[i - 1].y);
        }
    }
    if (bulges)
        for (std::size_t i = 0; i < e.points.size(); ++i) d.BD(i < e.bulges.size() ? e.bulges[i] : 0.0);
}

void BlockWriter::Circle(ObjectBuilder& o, const DwgCircle& e) {
    BitWriter& d = o.Data();
    d.BD3({e.centre.x, e.centre.y, 0});
    d.BD(e.radius);
    Thickness(d);
    Extrusion(d);
}

void BlockWriter::Arc(ObjectBuilder& o, const DwgArc& e) {
    Circle(o, DwgCircle{e.centre, e.radius});
    o.Data().BD(e.startAngle);
    o.Data().BD(e.endAngle);
}

void BlockWriter::Text(ObjectBuilder& o, const DwgText& e) {
    BitWriter& d = o.Data();
    bool aligned = e.hAlign != 0 || e.vAlign != 0;
    if (R2000()) {
        std::uint8_t flags = 0x01; // elevation 0
        if (!aligned) flags |= 0x02;
        if (e.oblique == 0) flags |= 0x04;
        if (e.rotation == 0) flags |= 0x08;
        if (e.widthFactor == 1.0) flags |= 0x10;
        flags |= 0x20; // generation 0
        if (e.hAlign == 0) flags |= 0x40;
        if (e.vAlign == 0) flags |= 0x80;
        d.RC(flags);
        d.RD2(e.position.x, e.position.y);
        if (!(flags & 0x02)) {
            d.DD(e.alignPoint.x, e.position.x);
            d.DD(e.alignPoint.y, e.position.y);
        }
        d.BE(kUp);
        d.BT(0);
        if (!(flags & 0x04)) d.RD(e.oblique);
        if (!(flags & 0x08)) d.RD(e.rotation);
        d.RD(e.height);
        if (!(flags & 0x10)) d.RD(e.widthFactor);
        o.Text(e.text);
        if (!(flags & 0x40)) d.BS(static_cast<std::uint16_t>(e.hAlign));
        if (!(flags & 0x80)) d.BS(static_cast<std::uint16_t>(e.vAlign));
    } else {
        d.BD(0);
        d.RD2(e.position.x, e.position.y);
        d.RD2(aligned ? e.alignPoint.x : e.position.x, aligned ? e.alignPoint.y : e.position.y);
        d.BD3(kUp);
        d.BD(0);
        d.BD(e.oblique);
        d.BD(e.rotation);
        d.BD(e.height);
        d.BD(e.widthFactor);
        o.Text(e.text);
        d.BS(0);
        d.BS(static_cast<std::uint16_t>(e.hAlign));
        d.BS(static_cast<std::uint16_t>(e.vAlign));
    }
    std::uint64_t style = p_.TextStyle(e.style);
    o.Handles().H(5, style ? style : p_.textStyles.front());
}

void BlockWriter::Solid(ObjectBuilder& o, const DwgSolid& e) {
    BitWriter& d = o.Data();
    Thickness(d);
    d.BD(0); // elevation
    for (const Xy& c : e.corners) d.RD2(c.x, c.y);
    Extrusion(d);
}

void BlockWriter::Hatch(ObjectBuilder& o, const DwgHatch& e) {
    BitWriter& d = o.Data();
    if (R2004()) {
        d.BL(0); // not a gradient
        d.BL(0);
        d.BD(0);
        d.BD(0);
        d.BL(0);
        d.BD(0);
        d.BL(0); // no colours
        o.Text("");
    }
    d.BD(0); // elevation
    d.BD3(kUp);
    o.Text("SOLID");
    d.B(true);  // solid fill
    d.B(false); // not associative
    d.BL(static_cast<std::uint32_t>(e.loops.size()));
    for (std::size_t k = 0; k < e.loops.size(); ++k) {
        const DwgHatchLoop& l = e.loops[k];
        std::uint32_t external = k == 0 ? 1u : 0u;
        if (l.isCircle) {
            d.BL(external);
            d.BL(1);
            d.RC(2); // circular arc
            d.RD2(l.centre.x, l.centre.y);
            d.BD(l.radius);
            d.BD(0);
            d.BD(2 * 3.14159265358979323846);
            d.B(true); // counter-clockwise
        } else {
            d.BL(external | 2u); // polyline path
            d.B(false);          // no bulges
            d.B(true);           // closed
            d.BL(static_cast<std::uint32_t>(l.points.size()));
            for (const Xy& pt : l.points) d.RD2(pt.x, pt.y);
        }
        d.BL(0); // no boundary objects
    }
    d.BS(0); // style: normal
    d.BS(1); // pattern type: predefined
    d.BL(0); // seed points
}

bool BlockWriter::Insert(ObjectBuilder& o, const DwgInsert& e) {
    const BlockPlan* target = p_.Block(e.block);
    if (!target) {
        error_ = "o bloco \"" + e.block + "\" não existe no desenho";
        return false;
    }
    BitWriter& d = o.Data();
    d.BD3({e.position.x, e.position.y, 0});
    const double sx = e.flipX ? -e.scale : e.scale, sy = e.scale, sz = std::fabs(e.scale);
    if (R2000()) {
        if (sx == 1.0 && sy == 1.0 && sz == 1.0) {
            d.BB(3);
        } else if (sx == sy && sy == sz) {
            d.BB(2); // x given, y and z the same
            d.RD(sx);
        } else {
            d.BB(0);
            d.RD(sx);
            d.DD(sy, sx);
            d.DD(sz, sx);
        }
    } else {
        d.BD3({sx, sy, sz});
    }
    d.BD(e.rotation);
    d.BD3(kUp);
    d.B(false); // no attributes
    if (e.columns > 1 || e.rows > 1) {
        d.BS(static_cast<std::uint16_t>(e.columns));
        d.BS(static_cast<std::uint16_t>(e.rows));
        d.BD(e.columnSpacing);
        d.BD(e.rowSpacing);
    }
    o.Handles().H(5, target->record);
    return true;
}

void BlockWriter::Dimension(ObjectBuilder& o, const DwgDimension& e, const BlockPlan& graphics) {
    BitWriter& d = o.Data();
    d.BD3(kUp);
    d.RD2(e.textPoint.x, e.textPoint.y);
    d.BD(0);    // elevation
    d.RC(1);    // text at the position the dimension computes
    o.Text(e.text);
    d.BD(0);    // text rotation
    d.BD(0);    // horizontal direction
    d.BD3({1, 1, 1});
    d.BD(0);
    if (R2000()) {
        d.BS(5);   // attachment: middle centre
        d.BS(1);   // line spacing: at least
        d.BD(1.0);
        d.BD(e.measurement);
    }
    if (AtLeast(v_, DwgVersion::R2007)) {
        d.B(false);
        d.B(false);
        d.B(false);
    }
    d.RD2(0, 0); // insertion of the block
    switch (e.kind) {
    case DwgDimKind::Rotated:
        d.BD3({e.ext1.x, e.ext1.y, 0});
        d.BD3({e.ext2.x, e.ext2.y, 0});
        d.BD3({e.defPoint.x, e.defPoint.y, 0});
        d.BD(0); // oblique
        d.BD(e.rotation);
        break;
    case DwgDimKind::Aligned:
        d.BD3({e.ext1.x, e.ext1.y, 0});
        d.BD3({e.ext2.x, e.ext2.y, 0});
        d.BD3({e.defPoint.x, e.defPoint.y, 0});
        d.BD(0);
        break;
    case DwgDimKind::Angular2Line:
        // A point on the arc, then each line from the vertex to its measured point.
        d.RD2(e.defPoint.x, e.defPoint.y);
        d.BD3({e.vertex.x, e.vertex.y, 0});
        d.BD3({e.ext1.x, e.ext1.y, 0});
        d.BD3({e.vertex.x, e.vertex.y, 0});
        d.BD3({e.ext2.x, e.ext2.y, 0});
        break;
    }
    std::uint64_t style = p_.DimStyle(e.style);
    o.Handles().H(5, style ? style : p_.dimStyles.front());
    o.Handles().H(5, graphics.record);
}

bool BlockWriter::Entity(const BlockPlan& b, std::size_t i) {
    const DwgEntity& e = (*b.entities)[i];
    std::uint64_t handle = b.handles[i];
    EntityHeader eh = Header(b, e.common, i);
    std::uint16_t type = 0;
    std::visit(
        [&](const auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, DwgLine>) type = ObjType::Line;
            if constexpr (std::is_same_v<T, DwgLwPolyline>)
                type = R2000() ? ObjType::LwPolyline : static_cast<std::uint16_t>(p_.ClassType("LWPOLYLINE"));
            if constexpr (std::is_same_v<T, DwgCircle>) type = ObjType::Circle;
            if constexpr (std::is_same_v<T, DwgArc>) type = ObjType::Arc;
            if constexpr (std::is_same_v<T, DwgText>) type = ObjType::Text;
            if constexpr (std::is_same_v<T, DwgSolid>) type = ObjType::Solid;
            if constexpr (std::is_same_v<T, DwgHatch>)
                type = R2000() ? ObjType::Hatch : static_cast<std::uint16_t>(p_.ClassType("HATCH"));
            if constexpr (std::is_same_v<T, DwgInsert>)
                type = s.columns > 1 || s.rows > 1 ? ObjType::MInsert : ObjType::Insert;
            if constexpr (std::is_same_v<T, DwgDimension>) {
                type = s.kind == DwgDimKind::Rotated   ? ObjType::DimLinear
                       : s.kind == DwgDimKind::Aligned ? ObjType::DimAligned
                                                       : ObjType::DimAngular2Ln;
            }
        },
        e.shape);
    ObjectBuilder o(v_, type, handle);
    o.BeginEntity(eh);
    bool ok = true;
    std::visit(
        [&](const auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, DwgLine>) Line(o, s);
            if constexpr (std::is_same_v<T, DwgLwPolyline>) LwPolyline(o, s);
            if constexpr (std::is_same_v<T, DwgCircle>) Circle(o, s);
            if constexpr (std::is_same_v<T, DwgArc>) Arc(o, s);
            if constexpr (std::is_same_v<T, DwgText>) Text(o, s);
            if constexpr (std::is_same_v<T, DwgSolid>) Solid(o, s);
            if constexpr (std::is_same_v<T, DwgHatch>) Hatch(o, s);
            if constexpr (std::is_same_v<T, DwgInsert>) ok = Insert(o, s);
            if constexpr (std::is_same_v<T, DwgDimension>) Dimension(o, s, p_.blocks[p_.dimensionBlocks.at(&e)]);
        },
        e.shape);
    Emit(handle, o);
    return ok && error_.empty();
}

bool BlockWriter::WriteAll(std::string& error) {
    for (const BlockPlan& b : p_.blocks) {
        Record(b);
        BlockEntity(b, false);
        for (std::size_t i = 0; i < b.handles.size(); ++i)
            if (!Entity(b, i)) {
                error = error_;
                return false;
            }
        BlockEntity(b, true);
    }
    return true;
}

} // namespace

bool WriteBlockObjects(const ObjectPlan& p, ObjectList& out, std::string& error) {
    return BlockWriter(p, out).WriteAll(error);
}

} // namespace vendrix::cadengine::dwg

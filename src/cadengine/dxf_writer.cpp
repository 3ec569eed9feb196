// DXF output, AutoCAD R14 and 2000. The sections are written after every handle is known, the
// header last (it carries the handle seed) but placed first.
#include "cadengine/dxf_writer.h"

#include "base/erro.h"
#include "base/nomes.h"
#include "base/numeros.h"
#include "cadengine/dimension.h"
#include "cadengine/dxf_text.h"
#include "cadengine/edit_ops.h"
#include "cadengine/file_save.h"
#include "cadengine/julian_date.h"
#include "cadengine/queries.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace vendrix::cadengine {

namespace {

using Handle = std::uint32_t;

// Fixed handles of the objects every file has.
namespace H {
constexpr Handle BlockRecordTable = 0x1, LayerTable = 0x2, StyleTable = 0x3, LtypeTable = 0x5, ViewTable = 0x6,
                 UcsTable = 0x7, VportTable = 0x8, AppidTable = 0x9, DimstyleTable = 0xA, RootDict = 0xC,
                 GroupDict = 0xD, MlineStyleDict = 0x17, StandardMline = 0x18, LayoutDict = 0x1A,
                 PaperRecord = 0x1B, PaperBlock = 0x1C, PaperEnd = 0x1D, PaperLayout = 0x1E, ModelRecord = 0x1F,
                 ModelBlock = 0x20, ModelEnd = 0x21, ModelLayout = 0x22, LayerZero = 0x10, StyleStandard = 0x11,
                 AppidAcad = 0x12, LtByBlock = 0x14, LtByLayer = 0x15, LtContinuous = 0x16, DimStandard = 0x27,
                 VportActive = 0x29, FirstFree = 0x30;
}

class Out {
public:
    std::string s;
    void Code(int code) {
        // Group codes right-aligned in three columns, as CAD programs write them.
        char buf[8];
        char* p = buf + sizeof buf;
        *--p = '\n';
        int c = code;
        do {
            *--p = static_cast<char>('0' + c % 10);
            c /= 10;
        } while (c > 0);
        while (buf + sizeof buf - p < 4) *--p = ' ';
        s.append(p, static_cast<std::size_t>(buf + sizeof buf - p));
    }
    void Str(int code, const std::string& v) {
        Code(code);
        s += v;
        s += '\n';
    }
    void Text(int code, const std::string& utf8) {
        for (unsigned char c : utf8)
            if (c < 0x20 || c >= 0x80) return Str(code, Utf8ToDxfCp1252(utf8));
        Str(code, utf8); // plain ASCII is its own encoding
    }
    void Int(int code, long long v) {
        Code(code);
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        s.append(buf, r.ptr);
        s += '\n';
    }
    void Real(int code, double v) {
        Code(code);
        if (v == 0 || !std::isfinite(v)) v = 0; // no "-0" and no nan in a file
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        s.append(buf, r.ptr);
        if (std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)).find_first_of(".e") == std::string_view::npos)
            s += ".0";
        s += '\n';
    }
    void Hex(int code, Handle h) {
        Code(code);
        char buf[16];
        auto r = std::to_chars(buf, buf + sizeof buf, h, 16);
        for (char* p = buf; p < r.ptr; ++p)
            if (*p >= 'a') *p = static_cast<char>(*p - 'a' + 'A');
        s.append(buf, r.ptr);
        s += '\n';
    }
    void Pt(int code, Point p) {
        Real(code, p.x);
        Real(code + 10, p.y);
        Real(code + 20, 0.0);
    }
    void Pt2(int code, Point p) {
        Real(code, p.x);
        Real(code + 10, p.y);
    }
};

double Deg(double rad) { return rad * 180.0 / kPi; }

// One dimension variable: its group code in a DIMSTYLE record, and its header name and group code.
struct DimVar {
    const char* name;
    int code;
    int headerCode;
    double value;
    bool integer;
    bool since2000;
};

// The values of a dimension style as files carry them, in the DIMSTYLE record and, for the current
// style, as the header's $DIM variables, which some readers draw dimensions from.
std::vector<DimVar> DimVars(const DimStyle& s) {
    const bool ticks = s.arrows[0] == ArrowKind::Oblique;
    const int place = s.textPlace;
    const bool centred = place == static_cast<int>(DimTextPlace::CentredHorizontal);
    const int zin = (s.suppressLeadingZero ? 4 : 0) | (s.suppressTrailingZeros || s.linearDecimals < 0 ? 8 : 0);
    const int azin = (s.suppressLeadingZero ? 1 : 0) | (s.suppressTrailingZeros || s.angularDecimals < 0 ? 2 : 0);
    return {
        {"$DIMSCALE", 40, 40, 1.0, false, false},
        {"$DIMASZ", 41, 40, s.arrowSize, false, false},
        {"$DIMEXO", 42, 40, s.extOffset, false, false},
        {"$DIMEXE", 44, 40, s.extBeyond, false, false},
        {"$DIMRND", 45, 40, s.round, false, false},
        {"$DIMTXT", 140, 40, s.textHeight, false, false},
        {"$DIMTSZ", 142, 40, ticks ? s.arrowSize : 0.0, false, false},
        {"$DIMGAP", 147, 40, s.textHeight * 0.25, false, false},
        {"$DIMTIH", 73, 70, centred ? 1.0 : 0.0, true, false},
        {"$DIMTOH", 74, 70, centred ? 1.0 : 0.0, true, false},
        {"$DIMTAD", 77, 70, place == static_cast<int>(DimTextPlace::AboveAligned) ? 1.0 : 0.0, true, false},
        {"$DIMZIN", 78, 70, static_cast<double>(zin), true, false},
        {"$DIMCLRD", 176, 70, static_cast<double>(s.dimLineColor), true, false},
        {"$DIMCLRE", 177, 70, static_cast<double>(s.extLineColor), true, false},
        {"$DIMCLRT", 178, 70, static_cast<double>(s.textColor), true, false},
        {"$DIMDEC", 271, 70, static_cast<double>(s.linearDecimals < 0 ? 4 : s.linearDecimals), true, false},
        {"$DIMADEC", 179, 70, static_cast<double>(s.angularDecimals < 0 ? 4 : s.angularDecimals), true, true},
        {"$DIMAZIN", 79, 70, static_cast<double>(azin), true, true},
        {"$DIMDSEP", 278, 70, static_cast<double>(static_cast<unsigned char>(SeparadorDecimal())), true, true},
    };
}

struct Writer {
    Writer(const Drawing& drawing, DxfVersion version) : d(drawing), v(version) {}
    const Drawing& d;
    DxfVersion v;
    bool r2000() const { return v == DxfVersion::R2000; }
    Handle next = H::FirstFree;

    std::unordered_map<const LineType*, Handle> ltHandle;
    std::unordered_map<const Layer*, Handle> layerHandle;
    std::unordered_map<const TextStyle*, Handle> styleHandle;
    std::unordered_map<const DimStyle*, Handle> dimHandle;
    std::unordered_map<const MlineStyle*, Handle> mlineHandle;
    struct BlockOut {
        std::string name;
        Handle record = 0, begin = 0, end = 0;
        const Block* block = nullptr;   // a named block
        const Entity* dimension = nullptr; // or the geometry block of a dimension
        bool anonymous = false;
    };
    std::vector<BlockOut> blocks;
    std::unordered_map<const Block*, std::size_t> blockIndex;
    std::unordered_map<const Entity*, std::string> dimBlockName;

    Box extents;
    JulianDate saved; // $TDCREATE and $TDUPDATE

    Handle New() { return next++; }

    void AssignHandles() {
        for (const auto& lt : d.LineTypes()) ltHandle[lt.get()] = lt.get() == d.Continuous() ? H::LtContinuous : New();
        for (const auto& l : d.Layers()) layerHandle[l.get()] = l.get() == d.DefaultLayer() ? H::LayerZero : New();
        for (const auto& s : d.TextStyles()) styleHandle[s.get()] = MesmoNome(s->name, "Standard") ? H::StyleStandard : New();
        for (const auto& s : d.DimStyles()) dimHandle[s.get()] = MesmoNome(s->name, "Standard") ? H::DimStandard : New();
        for (const auto& s : d.MlineStyles()) mlineHandle[s.get()] = MesmoNome(s->name, "Standard") ? H::StandardMline : New();
        for (const auto& b : d.Blocks()) {
            BlockOut o;
            o.name = b->name;
            o.block = b.get();
            o.record = New();
            o.begin = New();
            o.end = New();
            blockIndex[b.get()] = blocks.size();
            blocks.push_back(o);
        }
        int n = 0;
        auto addDims = [&](const std::vector<Entity*>& list) {
            for (const Entity* e : list)
                if (!e->erased && e->Kind() == EntityKind::Dimension) {
                    BlockOut o;
                    o.name = "*D" + std::to_string(++n);
                    o.dimension = e;
                    o.anonymous = true;
                    o.record = New();
                    o.begin = New();
                    o.end = New();
                    dimBlockName[e] = o.name;
                    blocks.push_back(o);
                }
        };
        addDims(d.ModelEntities());
        for (const auto& b : d.Blocks()) addDims(b->entities);
    }

    std::string LayerName(const Layer* l) const { return l ? l->name : "0"; }
    Handle TextStyleHandle(const TextStyle* s) const {
        auto it = styleHandle.find(s);
        return it == styleHandle.end() ? H::StyleStandard : it->second;
    }
    std::string TextStyleName(const TextStyle* s) const { return s ? s->name : "Standard"; }

    // --- entities
    void Common(Out& o, const char* type, const Entity& e, Handle owner, const char* subclass) {
        o.Str(0, type);
        o.Hex(5, New());
        o.Hex(330, owner);
        o.Str(100, "AcDbEntity");
        o.Text(8, LayerName(e.layer));
        if (e.lineType) {
            o.Text(6, e.lineType->name);
        }
        if (e.color != kColorByLayer) o.Int(62, (e.color >= 0 && e.color <= 255) ? e.color : kColorForeground);
        if (e.lineType && e.lineType->scale != 1.0) o.Real(48, e.lineType->scale);
        if (subclass) o.Str(100, subclass);
    }

    void TextEntity(Out& o, const Entity& e, const TextGeom& t, Handle owner) {
        Common(o, "TEXT", e, owner, "AcDbText");
        o.Pt(10, t.position);
        o.Real(40, t.height);
        o.Text(1, t.text);
        if (t.angle != 0) o.Real(50, Deg(t.angle));
        if (t.widthFactor != 1.0) o.Real(41, t.widthFactor);
        if (t.oblique != 0) o.Real(51, Deg(t.oblique));
        o.Text(7, TextStyleName(t.style));
        int h = 0, vert = 0;
        if (t.alignment >= 1 && t.alignment <= 9) {
            h = (t.alignment - 1) % 3;
            // The first row stands on the baseline: the program draws no descender below it.
            int row = (t.alignment - 1) / 3;
            vert = row == 0 ? 0 : row + 1;
        }
        if (h) o.Int(72, h);
        if (h || vert) o.Pt(11, t.position);
        o.Str(100, "AcDbText");
        if (vert) o.Int(73, vert);
    }

    void HatchEntity(Out& o, const Entity& e, const HatchGeom& g, Handle owner) {
        Common(o, "HATCH", e, owner, "AcDbHatch");
        o.Pt(10, {0, 0});
        o.Real(210, 0.0);
        o.Real(220, 0.0);
        o.Real(230, 1.0);
        // Only solid fills are drawn by the program; a named pattern is kept as a solid fill.
        o.Str(2, "SOLID");
        o.Int(70, 1);
        o.Int(71, 0);
        o.Int(91, static_cast<long long>(g.loops.size()));
        for (const HatchLoop& loop : g.loops) {
            if (loop.isCircle) {
                o.Int(92, 1);
                o.Int(93, 1);
                o.Int(72, 2);
                o.Pt2(10, loop.centre);
                o.Real(40, loop.radius);
                o.Real(50, 0.0);
                o.Real(51, 360.0);
                o.Int(73, 1);
            } else {
                o.Int(92, 3);
                o.Int(72, 0);
                o.Int(73, 1);
                o.Int(93, static_cast<long long>(loop.vertices.size()));
                for (Point p : loop.vertices) o.Pt2(10, p);
            }
            o.Int(97, 0);
        }
        o.Int(75, 0);
        o.Int(76, 1);
        o.Int(98, 0);
    }

    void MlineEntity(Out& o, const Entity& e, const MlineGeom& m, Handle owner) {
        const MlineStyle* style = m.style;
        std::vector<MlineElement> elements = style && !style->elements.empty() ? style->elements
                                                                                : std::vector<MlineElement>{MlineElement{}};
        Common(o, "MLINE", e, owner, "AcDbMline");
        o.Text(2, style ? style->name : "Standard");
        auto it = mlineHandle.find(style);
        o.Hex(340, it == mlineHandle.end() ? H::StandardMline : it->second);
        o.Real(40, 1.0);
        o.Int(70, 1); // justification: on the path
        std::size_t n = m.vertices.size();
        o.Int(71, 1 | (m.closed ? 2 : 0));
        o.Int(72, static_cast<long long>(n));
        o.Int(73, static_cast<long long>(elements.size()));
        o.Pt(10, n ? m.vertices[0] : Point{});
        o.Real(210, 0.0);
        o.Real(220, 0.0);
        o.Real(230, 1.0);
        std::size_t segs = m.closed ? n : (n > 0 ? n - 1 : 0);
        auto dirOf = [&](std::size_t k) {
            Point dir = Normalized(m.vertices[(k + 1) % n] - m.vertices[k]);
            return (dir.x == 0 && dir.y == 0) ? Point{1, 0} : dir;
        };
        for (std::size_t i = 0; i < n; ++i) {
            Point dir = segs == 0 ? Point{1, 0} : dirOf(std::min(i, segs - 1));
            Point nOut = LeftNormal(dir);
            Point mitre = nOut;
            if (segs > 0 && (m.closed || (i > 0 && i + 1 < n))) {
                Point prev = LeftNormal(dirOf((i + segs - 1) % segs));
                Point sum = prev + nOut;
                if (Length(sum) > 1e-9) mitre = Normalized(sum);
            }
            double cosA = Dot(mitre, nOut);
            o.Pt(11, m.vertices[i]);
            o.Pt(12, {dir.x, dir.y});
            o.Pt(13, {mitre.x, mitre.y});
            for (const MlineElement& el : elements) {
                o.Int(74, 2);
                o.Real(41, std::fabs(cosA) > 1e-9 ? el.offset / cosA : el.offset);
                o.Real(41, 0.0);
                o.Int(75, 0);
            }
        }
    }

    void DimensionEntity(Out& o, const Entity& e, const DimensionGeom& g, Handle owner) {
        Common(o, "DIMENSION", e, owner, "AcDbDimension");
        o.Text(2, dimBlockName.at(&e));
        Point textPoint = DimensionTextPoint(d, g);
        int type = 0;
        Point defPoint = g.points[3];
        if (g.kind == DimKind::Angular) {
            // The two-line form: line 1 from 13 to 14, line 2 from 15 to 10, 16 on the arc.
            type = 2;
            defPoint = g.points[1];
        } else {
            // On the dimension line, facing the second measured point.
            Point first;
            DimensionLineEnds(g, first, defPoint);
            if (g.kind == DimKind::Aligned) type = 1;
        }
        o.Pt(10, defPoint);
        o.Pt(11, textPoint);
        o.Int(70, type | 32);
        // The text as the program shows it (the DWG writer does the same): readers that measure the
        // dimension themselves may not agree with the program.
        o.Text(1, DimensionText(g));
        o.Text(3, g.style ? g.style->name : "Standard");
        if (r2000()) {
            o.Int(71, 5);
            o.Real(42, DimensionMeasurement(g) * (g.kind == DimKind::Angular ? kPi / 180.0 : 1.0));
        }
        if (g.kind == DimKind::Angular) {
            o.Str(100, "AcDb2LineAngularDimension");
            o.Pt(13, g.points[2]);
            o.Pt(14, g.points[0]);
            o.Pt(15, g.points[2]);
            o.Pt(16, g.points[3]);
            return;
        }
        o.Str(100, "AcDbAlignedDimension");
        o.Pt(13, g.points[0]);
        o.Pt(14, g.points[1]);
        if (g.kind != DimKind::Aligned) {
            o.Real(50, Deg(g.axisAngle) + (g.kind == DimKind::Vertical ? 90.0 : 0.0));
            o.Str(100, "AcDbRotatedDimension");
        }
    }

    void WriteEntity(Out& o, const Entity& e, Handle owner) {
        if (auto* l = e.As<LineGeom>()) {
            Common(o, "LINE", e, owner, "AcDbLine");
            o.Pt(10, l->p1);
            o.Pt(11, l->p2);
        } else if (auto* p = e.As<PolylineGeom>()) {
            Common(o, "LWPOLYLINE", e, owner, "AcDbPolyline");
            o.Int(90, static_cast<long long>(p->vertices.size()));
            o.Int(70, p->closed ? 1 : 0);
            if (p->width != 0) o.Real(43, p->width);
            for (Point q : p->vertices) o.Pt2(10, q);
        } else if (auto* c = e.As<CircleGeom>()) {
            Common(o, "CIRCLE", e, owner, "AcDbCircle");
            o.Pt(10, c->centre);
            o.Real(40, c->radius);
        } else if (auto* a = e.As<ArcGeom>()) {
            Common(o, "ARC", e, owner, "AcDbCircle");
            o.Pt(10, a->centre);
            o.Real(40, a->radius);
            o.Str(100, "AcDbArc");
            o.Real(50, Deg(a->startAngle));
            o.Real(51, Deg(a->endAngle));
        } else if (auto* t = e.As<TextGeom>()) {
            TextEntity(o, e, *t, owner);
        } else if (auto* ins = e.As<InsertGeom>()) {
            if (!ins->block) return;
            Common(o, "INSERT", e, owner, "AcDbBlockReference");
            o.Text(2, ins->block->name);
            o.Pt(10, ins->position);
            o.Real(41, ins->flipX ? -ins->scale : ins->scale);
            o.Real(42, ins->scale);
            o.Real(43, std::fabs(ins->scale));
            if (ins->angle != 0) o.Real(50, Deg(ins->angle));
            if (ins->columns > 1) o.Int(70, ins->columns);
            if (ins->rows > 1) o.Int(71, ins->rows);
            if (ins->columns > 1) o.Real(44, ins->columnSpacing);
            if (ins->rows > 1) o.Real(45, ins->rowSpacing);
        } else if (auto* dim = e.As<DimensionGeom>()) {
            DimensionEntity(o, e, *dim, owner);
        } else if (auto* m = e.As<MlineGeom>()) {
            MlineEntity(o, e, *m, owner);
        } else if (auto* h = e.As<HatchGeom>()) {
            HatchEntity(o, e, *h, owner);
        } else if (auto* s = e.As<SolidGeom>()) {
            Common(o, "SOLID", e, owner, "AcDbTrace");
            o.Pt(10, s->corners[0]);
            o.Pt(11, s->corners[1]);
            o.Pt(12, s->corners[2]);
            o.Pt(13, s->count == 4 ? s->corners[3] : s->corners[2]);
        }
    }

    // --- sections
    void Tables(Out& o) {
        o.Str(0, "SECTION");
        o.Str(2, "TABLES");
        auto table = [&](const char* name, Handle h, std::size_t count) {
            o.Str(0, "TABLE");
            o.Str(2, name);
            o.Hex(5, h);
            o.Hex(330, 0);
            o.Str(100, "AcDbSymbolTable");
            o.Int(70, static_cast<long long>(count));
        };
        auto record = [&](const char* type, Handle h, Handle table, const char* subclass, int handleCode = 5) {
            o.Str(0, type);
            o.Hex(handleCode, h);
            o.Hex(330, table);
            o.Str(100, "AcDbSymbolTableRecord");
            o.Str(100, subclass);
        };

        table("VPORT", H::VportTable, 1);
        Box ext = extents;
        if (ext.empty) ext = Box{0, 0, 100, 100, false};
        record("VPORT", H::VportActive, H::VportTable, "AcDbViewportTableRecord");
        o.Str(2, "*Active");
        o.Int(70, 0);
        o.Pt2(10, {0, 0});
        o.Pt2(11, {1, 1});
        o.Pt2(12, {(ext.minX + ext.maxX) / 2, (ext.minY + ext.maxY) / 2});
        o.Pt2(13, {0, 0});
        o.Pt2(14, {10, 10});
        o.Pt2(15, {10, 10});
        o.Pt(16, {0, 0});
        o.Real(36, 1.0);
        o.Pt(17, {0, 0});
        o.Real(40, std::max(ext.maxY - ext.minY, 1.0) * 1.1);
        o.Real(41, 1.5);
        o.Real(42, 50.0);
        o.Real(43, 0.0);
        o.Real(44, 0.0);
        o.Real(50, 0.0);
        o.Real(51, 0.0);
        o.Int(71, 0);
        o.Int(72, 1000);
        o.Int(73, 1);
        o.Int(74, 3);
        o.Int(75, 0);
        o.Int(76, 0);
        o.Int(77, 0);
        o.Int(78, 0);
        o.Str(0, "ENDTAB");

        table("LTYPE", H::LtypeTable, d.LineTypes().size() + 2);
        auto ltype = [&](Handle h, const std::string& name, const std::string& desc, const std::vector<double>& pat) {
            record("LTYPE", h, H::LtypeTable, "AcDbLinetypeTableRecord");
            o.Text(2, name);
            o.Int(70, 0);
            o.Text(3, desc);
            o.Int(72, 65);
            o.Int(73, static_cast<long long>(pat.size()));
            double total = 0;
            for (double x : pat) total += std::fabs(x);
            o.Real(40, total);
            for (double x : pat) {
                o.Real(49, x);
                o.Int(74, 0);
            }
        };
        ltype(H::LtByBlock, "ByBlock", "", {});
        ltype(H::LtByLayer, "ByLayer", "", {});
        for (const auto& lt : d.LineTypes())
            ltype(ltHandle.at(lt.get()), lt->name, lt.get() == d.Continuous() ? "Solid line" : lt->description, lt->pattern);
        o.Str(0, "ENDTAB");

        table("LAYER", H::LayerTable, d.Layers().size());
        for (const auto& l : d.Layers()) {
            record("LAYER", layerHandle.at(l.get()), H::LayerTable, "AcDbLayerTableRecord");
            o.Text(2, l->name);
            o.Int(70, l->locked ? 4 : 0);
            int color = (l->color >= 1 && l->color <= 255) ? l->color : 7;
            o.Int(62, l->visible ? color : -color);
            o.Text(6, l->lineType ? l->lineType->name : "Continuous");
            if (r2000()) {
                o.Int(290, 1);
                o.Int(370, l->lineWeight > 0 ? l->lineWeight : -3);
            }
        }
        o.Str(0, "ENDTAB");

        bool hasStandard = d.FindTextStyle("Standard") != nullptr;
        table("STYLE", H::StyleTable, d.TextStyles().size() + (hasStandard ? 0 : 1));
        auto style = [&](Handle h, const std::string& name) {
            record("STYLE", h, H::StyleTable, "AcDbTextStyleTableRecord");
            o.Text(2, name);
            o.Int(70, 0);
            o.Real(40, 0.0);
            o.Real(41, 1.0);
            o.Real(50, 0.0);
            o.Int(71, 0);
            o.Real(42, 2.5);
            // The program's font files are its own; CAD programs get their plain default font.
            o.Str(3, "txt");
            o.Str(4, "");
        };
        if (!hasStandard) style(H::StyleStandard, "Standard");
        for (const auto& s : d.TextStyles()) style(styleHandle.at(s.get()), s->name);
        o.Str(0, "ENDTAB");

        table("VIEW", H::ViewTable, 0);
        o.Str(0, "ENDTAB");
        table("UCS", H::UcsTable, 0);
        o.Str(0, "ENDTAB");
        table("APPID", H::AppidTable, 1);
        record("APPID", H::AppidAcad, H::AppidTable, "AcDbRegAppTableRecord");
        o.Str(2, "ACAD");
        o.Int(70, 0);
        o.Str(0, "ENDTAB");

        bool hasDimStandard = d.FindDimStyle("Standard") != nullptr;
        std::size_t dimCount = d.DimStyles().size() + (hasDimStandard ? 0 : 1);
        table("DIMSTYLE", H::DimstyleTable, dimCount);
        o.Str(100, "AcDbDimStyleTable");
        o.Int(71, static_cast<long long>(dimCount));
        static const DimStyle kStandard = [] {
            DimStyle s;
            s.name = "Standard";
            return s;
        }();
        auto dimstyle = [&](Handle h, const DimStyle& s) {
            record("DIMSTYLE", h, H::DimstyleTable, "AcDbDimStyleTableRecord", 105);
            o.Text(2, s.name);
            o.Int(70, 0);
            for (const DimVar& var : DimVars(s)) {
                if (var.since2000 && !r2000()) continue;
                if (var.integer)
                    o.Int(var.code, static_cast<long long>(var.value));
                else
                    o.Real(var.code, var.value);
            }
            o.Hex(340, TextStyleHandle(s.textStyleId ? d.TextStyleById(s.textStyleId) : nullptr));
        };
        if (!hasDimStandard) dimstyle(H::DimStandard, kStandard);
        for (const auto& s : d.DimStyles()) dimstyle(dimHandle.at(s.get()), *s);
        o.Str(0, "ENDTAB");

        table("BLOCK_RECORD", H::BlockRecordTable, blocks.size() + 2);
        auto blockRecord = [&](Handle h, const std::string& name, Handle layout) {
            record("BLOCK_RECORD", h, H::BlockRecordTable, "AcDbBlockTableRecord");
            o.Text(2, name);
            if (r2000()) {
                o.Hex(340, layout);
                o.Int(70, 0);
                o.Int(280, 1);
                o.Int(281, 0);
            }
        };
        blockRecord(H::ModelRecord, "*Model_Space", H::ModelLayout);
        blockRecord(H::PaperRecord, "*Paper_Space", H::PaperLayout);
        for (const BlockOut& b : blocks) blockRecord(b.record, b.name, 0);
        o.Str(0, "ENDTAB");
        o.Str(0, "ENDSEC");
    }

    void BlockBegin(Out& o, Handle h, Handle record, const std::string& name, Point base, int flags, bool paper) {
        o.Str(0, "BLOCK");
        o.Hex(5, h);
        o.Hex(330, record);
        o.Str(100, "AcDbEntity");
        if (paper) o.Int(67, 1);
        o.Str(8, "0");
        o.Str(100, "AcDbBlockBegin");
        o.Text(2, name);
        o.Int(70, flags);
        o.Pt(10, base);
        o.Text(3, name);
        o.Str(1, "");
    }
    void BlockEnd(Out& o, Handle h, Handle record, bool paper) {
        o.Str(0, "ENDBLK");
        o.Hex(5, h);
        o.Hex(330, record);
        o.Str(100, "AcDbEntity");
        if (paper) o.Int(67, 1);
        o.Str(8, "0");
        o.Str(100, "AcDbBlockEnd");
    }

    void Blocks(Out& o) {
        o.Str(0, "SECTION");
        o.Str(2, "BLOCKS");
        BlockBegin(o, H::ModelBlock, H::ModelRecord, "*Model_Space", {}, 0, false);
        BlockEnd(o, H::ModelEnd, H::ModelRecord, false);
        BlockBegin(o, H::PaperBlock, H::PaperRecord, "*Paper_Space", {}, 0, true);
        BlockEnd(o, H::PaperEnd, H::PaperRecord, true);
        for (const BlockOut& b : blocks) {
            BlockBegin(o, b.begin, b.record, b.name, b.block ? b.block->base : Point{}, b.anonymous ? 1 : 0, false);
            if (b.block) {
                for (const Entity* e : b.block->entities)
                    if (!e->erased) WriteEntity(o, *e, b.record);
            } else {
                for (const Entity& part : DimensionParts(d, *b.dimension)) WriteEntity(o, part, b.record);
            }
            BlockEnd(o, b.end, b.record, false);
        }
        o.Str(0, "ENDSEC");
    }

    void Entities(Out& o) {
        o.Str(0, "SECTION");
        o.Str(2, "ENTITIES");
        for (const Entity* e : d.ModelEntities()) WriteEntity(o, *e, H::ModelRecord);
        o.Str(0, "ENDSEC");
    }

    // Type, handle, the owner as reactor and as owner, and the first subclass of an object.
    static void ObjectHead(Out& o, const char* type, Handle h, Handle owner, const char* subclass) {
        o.Str(0, type);
        o.Hex(5, h);
        if (owner) {
            o.Str(102, "{ACAD_REACTORS");
            o.Hex(330, owner);
            o.Str(102, "}");
        }
        o.Hex(330, owner);
        o.Str(100, subclass);
    }

    void Dictionary(Out& o, Handle h, Handle owner, const std::vector<std::pair<std::string, Handle>>& items) {
        ObjectHead(o, "DICTIONARY", h, owner, "AcDbDictionary");
        if (r2000()) o.Int(281, 1);
        for (const auto& [name, handle] : items) {
            o.Text(3, name);
            o.Hex(350, handle);
        }
    }

    void MlineStyleObject(Out& o, Handle h, const std::string& name, const std::vector<MlineElement>& elements) {
        ObjectHead(o, "MLINESTYLE", h, H::MlineStyleDict, "AcDbMlineStyle");
        o.Text(2, name);
        o.Int(70, 0);
        o.Str(3, "");
        o.Int(62, 256);
        o.Real(51, 90.0);
        o.Real(52, 90.0);
        o.Int(71, static_cast<long long>(elements.size()));
        for (const MlineElement& el : elements) {
            o.Real(49, el.offset);
            o.Int(62, el.color);
            o.Str(6, "BYLAYER");
        }
    }

    void LayoutObject(Out& o, Handle h, const char* name, int order, Handle record, bool paper) {
        ObjectHead(o, "LAYOUT", h, H::LayoutDict, "AcDbPlotSettings");
        o.Str(1, "");
        o.Str(2, "none_device");
        o.Str(4, "");
        o.Str(6, "");
        for (int c : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49}) o.Real(c, 0.0);
        o.Real(140, 0.0);
        o.Real(141, 0.0);
        o.Real(142, 1.0);
        o.Real(143, 1.0);
        o.Int(70, paper ? 688 : 1712);
        o.Int(72, 1);
        o.Int(73, 0);
        o.Int(74, 5);
        o.Str(7, "");
        o.Int(75, 16);
        o.Real(147, 1.0);
        o.Real(148, 0.0);
        o.Real(149, 0.0);
        o.Str(100, "AcDbLayout");
        o.Str(1, name);
        o.Int(70, 1);
        o.Int(71, order);
        o.Pt2(10, {0, 0});
        o.Pt2(11, {420, 297});
        o.Pt(12, {0, 0});
        o.Pt(14, {0, 0});
        o.Pt(15, {0, 0});
        o.Real(146, 0.0);
        o.Pt(13, {0, 0});
        o.Pt(16, {1, 0});
        o.Pt(17, {0, 1});
        o.Int(76, 0);
        o.Hex(330, record);
    }

    void Objects(Out& o) {
        o.Str(0, "SECTION");
        o.Str(2, "OBJECTS");
        std::vector<std::pair<std::string, Handle>> root = {{"ACAD_GROUP", H::GroupDict}};
        if (r2000()) root.push_back({"ACAD_LAYOUT", H::LayoutDict});
        root.push_back({"ACAD_MLINESTYLE", H::MlineStyleDict});
        Dictionary(o, H::RootDict, 0, root);
        Dictionary(o, H::GroupDict, H::RootDict, {});
        if (r2000()) Dictionary(o, H::LayoutDict, H::RootDict, {{"Layout1", H::PaperLayout}, {"Model", H::ModelLayout}});
        std::vector<std::pair<std::string, Handle>> styles;
        bool hasStandard = d.FindMlineStyle("Standard") != nullptr;
        if (!hasStandard) styles.push_back({"Standard", H::StandardMline});
        for (const auto& s : d.MlineStyles()) styles.push_back({s->name, mlineHandle.at(s.get())});
        Dictionary(o, H::MlineStyleDict, H::RootDict, styles);
        if (!hasStandard) MlineStyleObject(o, H::StandardMline, "Standard", {{0.5, 256}, {-0.5, 256}});
        for (const auto& s : d.MlineStyles()) {
            std::vector<MlineElement> el = s->elements.empty() ? std::vector<MlineElement>{MlineElement{}} : s->elements;
            MlineStyleObject(o, mlineHandle.at(s.get()), s->name, el);
        }
        if (r2000()) {
            LayoutObject(o, H::PaperLayout, "Layout1", 1, H::PaperRecord, true);
            LayoutObject(o, H::ModelLayout, "Model", 0, H::ModelRecord, false);
        }
        o.Str(0, "ENDSEC");
    }

    void Header(Out& o) {
        o.Str(0, "SECTION");
        o.Str(2, "HEADER");
        o.Str(9, "$ACADVER");
        o.Str(1, r2000() ? "AC1015" : "AC1014");
        o.Str(9, "$ACADMAINTVER");
        o.Int(70, r2000() ? 6 : 9);
        o.Str(9, "$DWGCODEPAGE");
        o.Str(3, "ANSI_1252");
        o.Str(9, "$INSBASE");
        o.Pt(10, {0, 0});
        Box ext = extents;
        if (ext.empty) ext = Box{0, 0, 0, 0, false};
        o.Str(9, "$EXTMIN");
        o.Pt(10, {ext.minX, ext.minY});
        o.Str(9, "$EXTMAX");
        o.Pt(10, {ext.maxX, ext.maxY});
        o.Str(9, "$LIMMIN");
        o.Pt2(10, {0, 0});
        o.Str(9, "$LIMMAX");
        o.Pt2(10, {420, 297});
        o.Str(9, "$LTSCALE");
        o.Real(40, 1.0);
        o.Str(9, "$TEXTSIZE");
        o.Real(40, d.current.textHeight);
        o.Str(9, "$CLAYER");
        o.Text(8, LayerName(d.current.layer));
        o.Str(9, "$CELTYPE");
        o.Str(6, "ByLayer");
        o.Str(9, "$TEXTSTYLE");
        o.Text(7, TextStyleName(d.current.textStyle));
        o.Str(9, "$DIMSTYLE");
        o.Text(2, d.current.dimStyle ? d.current.dimStyle->name : "Standard");
        static const DimStyle kDefaultDimStyle;
        const DimStyle& dim = d.current.dimStyle ? *d.current.dimStyle : kDefaultDimStyle;
        for (const DimVar& var : DimVars(dim)) {
            if (var.since2000 && !r2000()) continue;
            o.Str(9, var.name);
            if (var.integer)
                o.Int(var.headerCode, static_cast<long long>(var.value));
            else
                o.Real(var.headerCode, var.value);
        }
        const TextStyle* dimText = dim.textStyleId ? d.TextStyleById(dim.textStyleId) : nullptr;
        o.Str(9, "$DIMTXSTY");
        o.Text(7, TextStyleName(dimText ? dimText : d.current.textStyle));
        o.Str(9, "$CMLSTYLE");
        o.Text(2, d.current.mlineStyle ? d.current.mlineStyle->name : "Standard");
        o.Str(9, "$LUNITS");
        o.Int(70, 2);
        o.Str(9, "$LUPREC");
        o.Int(70, 2);
        // Made anew at each save, as the DWG files are: created and updated now.
        o.Str(9, "$TDCREATE");
        o.Real(40, saved.Fractional());
        o.Str(9, "$TDUPDATE");
        o.Real(40, saved.Fractional());
        o.Str(9, "$MEASUREMENT");
        o.Int(70, 1);
        if (r2000()) {
            o.Str(9, "$INSUNITS");
            o.Int(70, 5); // centimetres
        }
        o.Str(9, "$HANDSEED");
        o.Hex(5, next);
        o.Str(0, "ENDSEC");
    }
};

} // namespace

std::string WriteDxfString(const Drawing& d, DxfVersion version) {
    Writer w(d, version);
    w.AssignHandles();
    w.extents = DrawingExtents(d);
    w.saved = JulianDateNow();
    Out body;
    body.s.reserve(4096 + d.EntityCount() * 160);
    body.Str(0, "SECTION");
    body.Str(2, "CLASSES");
    body.Str(0, "ENDSEC");
    w.Tables(body);
    w.Blocks(body);
    w.Entities(body);
    w.Objects(body);
    body.Str(0, "EOF");
    Out head;
    w.Header(head);
    return head.s + body.s;
}

void WriteDxfFile(const Drawing& d, const std::string& path, DxfVersion version) {
    SaveDrawingFile(path, WriteDxfString(d, version));
}

} // namespace vendrix::cadengine

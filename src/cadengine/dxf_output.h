// The DXF writer's parts, shared by the files that write its sections: the group-code output,
// the fixed handles every file has, the dimension variables and the writer's state.
#pragma once

#include "cadengine/drawing.h"
#include "cadengine/dxf_text.h"
#include "cadengine/dxf_writer.h"
#include "cadengine/julian_date.h"
#include "cadengine/queries.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vendrix::cadengine::dxf {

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

inline double Deg(double rad) { return rad * 180.0 / kPi; }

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
std::vector<DimVar> DimVars(const DimStyle& s);

// The DXF writer: handles given out before anything is written, then each section.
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

    void AssignHandles();

    std::string LayerName(const Layer* l) const { return l ? l->name : "0"; }
    Handle TextStyleHandle(const TextStyle* s) const;
    std::string TextStyleName(const TextStyle* s) const { return s ? s->name : "Standard"; }

    // --- entities (dxf_entities.cpp)
    void Common(Out& o, const char* type, const Entity& e, Handle owner, const char* subclass);
    void TextEntity(Out& o, const Entity& e, const TextGeom& t, Handle owner);
    void HatchEntity(Out& o, const Entity& e, const HatchGeom& g, Handle owner);
    void MlineEntity(Out& o, const Entity& e, const MlineGeom& m, Handle owner);
    void DimensionEntity(Out& o, const Entity& e, const DimensionGeom& g, Handle owner);
    void WriteEntity(Out& o, const Entity& e, Handle owner);

    // --- the tables section (dxf_tables.cpp)
    void Tables(Out& o);
    static void TableHead(Out& o, const char* name, Handle h, std::size_t count);
    static void RecordHead(Out& o, const char* type, Handle h, Handle table, const char* subclass,
                           int handleCode = 5);
    void ViewportTable(Out& o);
    void LineTypeTable(Out& o);
    void LayerTable(Out& o);
    void TextStyleTable(Out& o);
    void DimStyleTable(Out& o);
    void BlockRecordTable(Out& o);

    // --- the other sections (dxf_sections.cpp)
    static void BlockHead(Out& o, const char* type, Handle h, Handle record, bool paper, const char* subclass);
    void BlockBegin(Out& o, Handle h, Handle record, const std::string& name, Point base, int flags, bool paper);
    void BlockEnd(Out& o, Handle h, Handle record, bool paper);
    void Blocks(Out& o);
    void Entities(Out& o);
    // Type, handle, the owner as reactor and as owner, and the first subclass of an object.
    static void ObjectHead(Out& o, const char* type, Handle h, Handle owner, const char* subclass);
    void Dictionary(Out& o, Handle h, Handle owner, const std::vector<std::pair<std::string, Handle>>& items);
    void MlineStyleObject(Out& o, Handle h, const std::string& name, const std::vector<MlineElement>& elements);
    void LayoutObject(Out& o, Handle h, const char* name, int order, Handle record, bool paper);
    void Objects(Out& o);
    void Header(Out& o);
};

} // namespace vendrix::cadengine::dxf

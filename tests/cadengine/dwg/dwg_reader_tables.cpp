// The test reader's tables: line types, layers, text styles and dimension styles, each record
// read through its table's control object.
#include "dwg_file_reader.h"

#include "base/nomes.h"

#include <cstdlib>

namespace vendrix::cadengine::dwg::testing::reading {

namespace {

const int kLineWeights[] = {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50,
                            53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

} // namespace

void Reader::TableCommon(Parts& p, std::string& name) {
    name = T(p.data);
    if (!R2007()) p.data.B();
    p.data.BS(); // 2007 keeps only the external reference index
    if (!R2007()) p.data.B();
    p.handles.H(); // external reference block
}

std::vector<std::uint64_t> Reader::ControlEntries(std::uint64_t control, std::uint16_t type, int extra) {
    RawObject& o = Object(control, type);
    Parts p = OpenObject(o);
    std::uint32_t n = p.data.BL();
    if (type == 68 && R2000()) p.data.RC();
    std::vector<std::uint64_t> entries;
    for (std::uint32_t k = 0; k < n + static_cast<std::uint32_t>(extra); ++k) entries.push_back(p.handles.H().value);
    CloseObject(o, p);
    return entries;
}

template <class Fields>
void Reader::TableRecords(std::uint64_t control, std::uint16_t controlType, std::uint16_t recordType, int extra,
                          Fields fields) {
    for (std::uint64_t h : ControlEntries(control, controlType, extra)) {
        RawObject& o = Object(h, recordType);
        Parts p = OpenObject(o);
        p.recordStart = p.data.Position();
        std::string name;
        TableCommon(p, name);
        fields(p, name);
        CloseObject(o, p);
        names_[h] = name;
    }
}

void Reader::Tables() {
    DwgDrawing& d = r_.drawing;
    // Line types first: layers name theirs.
    TableRecords(hh_.lineTypeControl, 56, 57, 2, [&](Parts& p, const std::string& name) {
        DwgLineType lt;
        lt.name = name;
        lt.description = T(p.data);
        p.data.BD();
        p.data.RC();
        int n = p.data.RC();
        for (int k = 0; k < n; ++k) {
            lt.dashes.push_back(p.data.BD());
            p.data.BS();
            p.data.RD();
            p.data.RD();
            p.data.BD();
            p.data.BD();
            p.data.BS();
        }
        if (!R2007())
            for (int k = 0; k < 256; ++k) p.data.RC();
        for (int k = 0; k < n; ++k) p.handles.H();
        Require(p.owner == hh_.lineTypeControl, "line type owner");
        const std::string u = MaiusculasAscii(lt.name);
        if (u != "BYLAYER" && u != "BYBLOCK" && u != "CONTINUOUS") d.lineTypes.push_back(lt);
    });
    TableRecords(hh_.layerControl, 50, 51, 0, [&](Parts& p, const std::string& name) {
        DwgLayer l;
        l.name = name;
        if (R2000()) {
            std::uint16_t flags = p.data.BS();
            l.off = flags & 2;
            l.locked = flags & 8;
            int lw = (flags >> 5) & 31;
            l.lineWeight = lw < 24 ? kLineWeights[lw] : -3;
        } else {
            p.data.B();
            l.off = p.data.B();
            p.data.B();
            l.locked = p.data.B();
            l.lineWeight = -3;
        }
        int color = Cmc(p.data);
        Require(l.off == (color < 0), "layer " + l.name + ": off flag and colour sign disagree");
        l.color = std::abs(color);
        if (R2000()) p.handles.H(); // plot style
        if (R2007()) p.handles.H(); // material
        l.lineType = names_.at(p.handles.H().value);
        d.layers.push_back(l);
    });
    TableRecords(hh_.styleControl, 52, 53, 0, [&](Parts& p, const std::string& name) {
        DwgTextStyle s;
        s.name = name;
        if (R2007()) {
            // Some readers take a 2007 text style for the layout of earlier versions (a flag, the
            // external reference index and a flag before the style's own) and refuse every table
            // when that reading runs past the record; it has to end inside, whatever it makes of
            // the bits.
            BitReader older = p.data;
            older.Seek(p.recordStart);
            auto number = [&older] { if (older.BB() == 0) older.RD(); };
            older.B();
            older.BS();
            for (int k = 0; k < 3; ++k) older.B();
            for (int k = 0; k < 3; ++k) number();
            older.RC();
            number();
            Require(!older.Overrun(), "text style " + name + " read in the earlier layout runs past its end");
        }
        p.data.B();
        p.data.B();
        s.height = p.data.BD();
        s.widthFactor = p.data.BD();
        s.oblique = p.data.BD();
        p.data.RC();
        p.data.BD();
        s.font = T(p.data);
        T(p.data);
        d.textStyles.push_back(s);
    });
    TableRecords(hh_.dimStyleControl, 68, 69, 0, [&](Parts& p, const std::string& name) {
        BitReader& b = p.data;
        DwgDimStyle s;
        s.name = name;
        DimensionVariables(b, nullptr, s);
        b.B(); // unknown
        s.textStyle = names_.at(p.handles.H().value); // DIMTXSTY
        if (R2000())
            for (int k = 0; k < (R2007() ? 7 : 4); ++k) p.handles.H(); // arrow blocks, line types
        d.dimStyles.push_back(s);
    });
}

} // namespace vendrix::cadengine::dwg::testing::reading

// Table control objects and records, the named-object dictionary and its children, layouts.
#include "cadengine/dwg/dimension_variables.h"
#include "cadengine/dwg/object_builder.h"
#include "cadengine/dwg/object_writers.h"

#include <cmath>

namespace vendrix::cadengine::dwg {

namespace {

constexpr double kHalfPi = 1.57079632679489661923;

// Line weights in hundredths of a millimetre, by the index files store.
constexpr int kLineWeights[] = {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50,
                                53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

int LineWeightIndex(int hundredths) {
    if (hundredths < 0) return 31; // the default weight
    int best = 0;
    for (int i = 0; i < 24; ++i)
        if (std::abs(kLineWeights[i] - hundredths) < std::abs(kLineWeights[best] - hundredths)) best = i;
    return best;
}

class TableWriter {
public:
    TableWriter(const ObjectPlan& p, ObjectList& out) : p_(p), out_(out), v_(p.version) {}

    void WriteAll();

private:
    const ObjectPlan& p_;
    ObjectList& out_;
    DwgVersion v_;

    bool R2000() const { return AtLeast(v_, DwgVersion::R2000); }
    bool R2004() const { return AtLeast(v_, DwgVersion::R2004); }
    void Emit(std::uint64_t handle, const ObjectBuilder& o) { out_.push_back({handle, o.Finish()}); }

    void Control(std::uint16_t type, std::uint64_t handle, const std::vector<std::uint64_t>& entries,
                 const std::vector<std::uint64_t>& extra = {});
    void TableCommon(ObjectBuilder& o, const std::string& name);
    void Dictionary(std::uint64_t handle, std::uint64_t owner,
                    const std::vector<std::pair<std::string, std::uint64_t>>& items);
    void LineTypes();
    void Layers();
    void Styles();
    void DimStyles();
    void AppIds();
    void Vport();
    void NamedObjects();
    void MlineStyle();
    void Layout(const BlockPlan& b, const std::string& name, int tabOrder);
    void Placeholder(std::uint64_t handle, std::uint64_t owner);
};

void TableWriter::Control(std::uint16_t type, std::uint64_t handle, const std::vector<std::uint64_t>& entries,
                          const std::vector<std::uint64_t>& extra) {
    ObjectBuilder o(v_, type, handle);
    o.BeginObject(0);
    o.Data().BL(static_cast<std::uint32_t>(entries.size()));
    if (type == ObjType::DimStyleControl && R2000()) o.Data().RC(0);
    for (auto e : entries) o.Handles().H(2, e);
    for (auto e : extra) o.Handles().H(3, e);
    Emit(handle, o);
}

void TableWriter::TableCommon(ObjectBuilder& o, const std::string& name) {
    o.Text(name);
    if (!AtLeast(v_, DwgVersion::R2007)) o.Data().B(false); // not referenced by an external reference
    o.Data().BS(0);
    if (!AtLeast(v_, DwgVersion::R2007)) o.Data().B(false); // 2007 keeps only the index above
}

void TableWriter::Dictionary(std::uint64_t handle, std::uint64_t owner,
                             const std::vector<std::pair<std::string, std::uint64_t>>& items) {
    ObjectBuilder o(v_, ObjType::Dictionary, handle);
    o.BeginObject(owner);
    o.Data().BL(static_cast<std::uint32_t>(items.size()));
    if (R2000()) {
        o.Data().BS(1); // keep existing on clone
        o.Data().RC(0);
    } else {
        o.Data().RC(0);
    }
    for (const auto& [name, h] : items) o.Text(name);
    for (const auto& [name, h] : items) o.Handles().H(2, h);
    Emit(handle, o);
}

void TableWriter::LineTypes() {
    std::vector<std::uint64_t> entries{p_.lineTypeContinuous};
    entries.insert(entries.end(), p_.lineTypes.begin(), p_.lineTypes.end());
    Control(ObjType::LineTypeControl, p_.lineTypeControl, entries, {p_.lineTypeByBlock, p_.lineTypeByLayer});

    auto one = [&](std::uint64_t handle, const std::string& name, const std::string& desc,
                   const std::vector<double>& dashes) {
        ObjectBuilder o(v_, ObjType::LineType, handle);
        o.BeginObject(p_.lineTypeControl);
        TableCommon(o, name);
        BitWriter& d = o.Data();
        o.Text(desc);
        double length = 0;
        for (double x : dashes) length += std::fabs(x);
        d.BD(length);
        d.RC('A');
        d.RC(static_cast<std::uint8_t>(dashes.size()));
        for (double x : dashes) {
            d.BD(x);
            d.BS(0);   // no shape
            d.RD(0);   // shape offset x, y
            d.RD(0);
            d.BD(1.0); // shape scale
            d.BD(0);   // shape rotation
            d.BS(0);   // shape flags
        }
        if (!AtLeast(v_, DwgVersion::R2007)) {
            static const std::uint8_t kEmpty[256] = {};
            d.Bytes(kEmpty, sizeof kEmpty);
        }
        o.Handles().H(5, 0); // external reference block
        for (std::size_t i = 0; i < dashes.size(); ++i) o.Handles().H(5, 0); // shape files
        Emit(handle, o);
    };
    one(p_.lineTypeByBlock, "ByBlock", "", {});
    one(p_.lineTypeByLayer, "ByLayer", "", {});
    one(p_.lineTypeContinuous, "Continuous", "Solid line", {});
    for (std::size_t i = 0; i < p_.lineTypeTable.size(); ++i) {
        const auto& lt = p_.lineTypeTable[i];
        one(p_.lineTypes[i], lt.name, lt.description, lt.dashes);
    }
}

void TableWriter::Layers() {
    Control(ObjType::LayerControl, p_.layerControl, p_.layers);
    for (std::size_t i = 0; i < p_.layerTable.size(); ++i) {
        const DwgLayer& l = p_.layerTable[i];
        ObjectBuilder o(v_, ObjType::Layer, p_.layers[i]);
        o.BeginObject(p_.layerControl);
        TableCommon(o, l.name);
        BitWriter& d = o.Data();
        if (R2000()) {
            int flags = (l.off ? 2 : 0) | (l.locked ? 8 : 0) | 16 | (LineWeightIndex(l.lineWeight) << 5);
            d.BS(static_cast<std::uint16_t>(flags));
        } else {
            d.B(false);  // frozen
            d.B(l.off);
            d.B(false);  // frozen in new viewports
            d.B(l.locked);
        }
        int color = l.color < 1 || l.color > 255 ? 7 : l.color;
        o.Color(l.off ? -color : color);
        o.Handles().H(5, 0); // external reference block
        if (R2000()) o.Handles().H(5, p_.plotStyleNormal);
        if (AtLeast(v_, DwgVersion::R2007)) o.Handles().H(5, 0); // material
        std::uint64_t lt = p_.LineType(l.lineType);
        o.Handles().H(5, lt ? lt : p_.lineTypeContinuous);
        Emit(p_.layers[i], o);
    }
}

void TableWriter::Styles() {
    Control(ObjType::StyleControl, p_.styleControl, p_.textStyles);
    for (std::size_t i = 0; i < p_.textStyleTable.size(); ++i) {
        const DwgTextStyle& s = p_.textStyleTable[i];
        ObjectBuilder o(v_, ObjType::Style, p_.textStyles[i]);
        o.BeginObject(p_.styleControl);
        TableCommon(o, s.name);
        BitWriter& d = o.Data();
        d.B(false); // vertical
        d.B(false); // shape file
        // 2007 dropped the two flags around the external reference index, yet some readers still
        // read them there: a few bits late, their doubles run into the texts and, in a record with
        // short names, past its end, and they refuse the whole table. Written in full (as valid as
        // the short codes for 0 and 1), the four doubles alone outlast anything such a reading takes.
        auto number = [&](double v) {
            if (AtLeast(v_, DwgVersion::R2007)) {
                d.BB(0);
                d.RD(v);
            } else {
                d.BD(v);
            }
        };
        number(s.height);
        number(s.widthFactor);
        number(s.oblique);
        d.RC(0); // generation
        number(s.height > 0 ? s.height : 2.5);
        o.Text(s.font);
        o.Text("");
        o.Handles().H(5, 0);
        Emit(p_.textStyles[i], o);
    }
}

void TableWriter::DimStyles() {
    Control(ObjType::DimStyleControl, p_.dimStyleControl, p_.dimStyles);
    for (std::size_t i = 0; i < p_.dimStyleTable.size(); ++i) {
        const DwgDimStyle& s = p_.dimStyleTable[i];
        ObjectBuilder o(v_, ObjType::DimStyle, p_.dimStyles[i]);
        o.BeginObject(p_.dimStyleControl);
        TableCommon(o, s.name);
        BitWriter& d = o.Data();
        DimensionVariableOutput out;
        out.text = [&o](const std::string& t) { o.Text(t); };
        out.color = [&o](int index) { o.Color(index); };
        WriteDimensionVariables(d, v_, s, 0, out);
        d.B(false); // unknown
        o.Handles().H(5, 0); // external reference block
        std::uint64_t ts = p_.TextStyle(s.textStyle);
        o.Handles().H(5, ts ? ts : p_.textStyles.front());
        if (R2000()) {
            for (int k = 0; k < 4; ++k) o.Handles().H(5, 0); // DIMLDRBLK, DIMBLK, DIMBLK1, DIMBLK2
        }
        if (AtLeast(v_, DwgVersion::R2007))
            for (int k = 0; k < 3; ++k) o.Handles().H(5, 0); // DIMLTYPE, DIMLTEX1, DIMLTEX2
        Emit(p_.dimStyles[i], o);
    }
}

void TableWriter::AppIds() {
    Control(ObjType::AppIdControl, p_.appIdControl, {p_.appIdAcad});
    ObjectBuilder o(v_, ObjType::AppId, p_.appIdAcad);
    o.BeginObject(p_.appIdControl);
    TableCommon(o, "ACAD");
    o.Data().RC(0);
    o.Handles().H(5, 0);
    Emit(p_.appIdAcad, o);
}

void TableWriter::Vport() {
    Control(ObjType::VportControl, p_.vportControl, {p_.vportActive});
    ObjectBuilder o(v_, ObjType::Vport, p_.vportActive);
    o.BeginObject(p_.vportControl);
    TableCommon(o, "*Active");
    BitWriter& d = o.Data();
    d.BD(300.0);        // view height
    d.BD(450.0);        // view width
    d.RD2(150.0, 100.0); // view centre
    d.BD3({0, 0, 0});   // target
    d.BD3({0, 0, 1});   // direction
    d.BD(0);            // twist
    d.BD(50.0);         // lens length
    d.BD(0);            // front clip
    d.BD(0);            // back clip
    d.Bits(0, 4);       // view mode
    if (R2000()) d.RC(0); // render mode
    if (AtLeast(v_, DwgVersion::R2007)) {
        d.B(true);
        d.RC(1);
        d.BD(0);
        d.BD(0);
        o.Color(250);
    }
    d.RD2(0, 0); // lower left
    d.RD2(1, 1); // upper right
    d.B(false);  // UCSFOLLOW
    d.BS(1000);  // circle zoom
    d.B(true);   // fast zoom
    d.BB(3);     // UCS icon on, at origin
    d.B(false);  // grid
    d.RD2(10, 10);
    d.B(false);  // snap
    d.B(false);  // snap style
    d.BS(0);     // snap isopair
    d.BD(0);     // snap rotation
    d.RD2(0, 0); // snap base
    d.RD2(10, 10);
    if (R2000()) {
        d.B(false); // unknown
        d.B(true);  // UCS per viewport
        d.BD3({0, 0, 0});
        d.BD3({1, 0, 0});
        d.BD3({0, 1, 0});
        d.BD(0);    // UCS elevation
        d.BS(0);    // orthographic type
    }
    if (AtLeast(v_, DwgVersion::R2007)) {
        d.BS(7);
        d.BS(5);
    }
    o.Handles().H(5, 0); // external reference block
    if (AtLeast(v_, DwgVersion::R2007)) {
        o.Handles().H(4, 0);
        o.Handles().H(5, 0);
        o.Handles().H(3, 0);
    }
    if (R2000()) {
        o.Handles().H(5, 0); // named UCS
        o.Handles().H(5, 0); // base UCS
    }
    Emit(p_.vportActive, o);
}

void TableWriter::MlineStyle() {
    ObjectBuilder o(v_, ObjType::MLineStyle, p_.mlineStandard);
    o.BeginObject(p_.mlineStyleDict);
    BitWriter& d = o.Data();
    o.Text("Standard");
    o.Text("");
    d.BS(0);
    o.Color(256);
    d.BD(kHalfPi);
    d.BD(kHalfPi);
    d.RC(2);
    for (double offset : {0.5, -0.5}) {
        d.BD(offset);
        o.Color(256);
        d.BS(32767); // line type by layer
    }
    Emit(p_.mlineStandard, o);
}

void TableWriter::Placeholder(std::uint64_t handle, std::uint64_t owner) {
    ObjectBuilder o(v_, static_cast<std::uint16_t>(p_.ClassType("ACDBPLACEHOLDER")), handle);
    o.BeginObject(owner);
    Emit(handle, o);
}

void TableWriter::Layout(const BlockPlan& b, const std::string& name, int tabOrder) {
    ObjectBuilder o(v_, static_cast<std::uint16_t>(p_.ClassType("LAYOUT")), b.layout);
    o.BeginObject(p_.layoutDict);
    BitWriter& d = o.Data();
    o.Text("");            // page set-up name
    o.Text("none_device"); // printer
    d.BS(b.paperSpace ? 0 : 1024);
    for (int k = 0; k < 4; ++k) d.BD(0); // margins
    d.BD(210.0);
    d.BD(297.0);
    o.Text("ISO_A4_(210.00_x_297.00_MM)");
    d.BD2(0, 0); // plot origin
    d.BS(1);     // millimetres
    d.BS(0);     // rotation
    d.BS(b.paperSpace ? 5 : 0); // plot type
    d.BD2(0, 0);
    d.BD2(0, 0);
    if (!R2004()) o.Text(""); // plot view name
    d.BD(1.0);
    d.BD(1.0);
    o.Text(""); // style sheet
    d.BS(0);    // scale type
    d.BD(1.0);
    d.BD2(0, 0);
    if (R2004()) {
        d.BS(0);
        d.BS(2);
        d.BS(300);
    }
    o.Text(name);
    d.BS(static_cast<std::uint16_t>(tabOrder));
    d.BS(b.paperSpace ? 0 : 1);
    d.BD3({0, 0, 0});
    d.RD2(0, 0);
    d.RD2(420, 297);
    d.BD3({0, 0, 0});
    d.BD3({1, 0, 0});
    d.BD3({0, 1, 0});
    d.BD(0);
    d.BS(0);
    d.BD3({0, 0, 0});
    d.BD3({0, 0, 0});
    if (R2004()) d.BL(0); // viewports
    if (R2004()) o.Handles().H(5, 0); // plot view
    if (AtLeast(v_, DwgVersion::R2007)) o.Handles().H(5, 0);
    o.Handles().H(4, b.record);
    o.Handles().H(4, 0); // last active viewport
    o.Handles().H(5, 0); // base UCS
    o.Handles().H(5, 0); // named UCS
    Emit(b.layout, o);
}

void TableWriter::NamedObjects() {
    std::vector<std::pair<std::string, std::uint64_t>> items{{"ACAD_GROUP", p_.groupDict}};
    if (R2000()) items.push_back({"ACAD_LAYOUT", p_.layoutDict});
    items.push_back({"ACAD_MLINESTYLE", p_.mlineStyleDict});
    if (R2000()) {
        items.push_back({"ACAD_PLOTSETTINGS", p_.plotSettingsDict});
        items.push_back({"ACAD_PLOTSTYLENAME", p_.plotStyleDict});
    }
    Dictionary(p_.namedObjects, 0, items);
    Dictionary(p_.groupDict, p_.namedObjects, {});
    Dictionary(p_.mlineStyleDict, p_.namedObjects, {{"Standard", p_.mlineStandard}});
    MlineStyle();
    if (R2000()) {
        Dictionary(p_.layoutDict, p_.namedObjects,
                   {{"Layout1", p_.blocks[1].layout}, {"Model", p_.blocks[0].layout}});
        Dictionary(p_.plotSettingsDict, p_.namedObjects, {});
        Dictionary(p_.plotStyleDict, p_.namedObjects, {{"Normal", p_.plotStyleNormal}});
        Placeholder(p_.plotStyleNormal, p_.plotStyleDict);
        Layout(p_.blocks[0], "Model", 0);
        Layout(p_.blocks[1], "Layout1", 1);
    }
}

void TableWriter::WriteAll() {
    std::vector<std::uint64_t> blockEntries;
    for (std::size_t i = 2; i < p_.blocks.size(); ++i) blockEntries.push_back(p_.blocks[i].record);
    Control(ObjType::BlockControl, p_.blockControl, blockEntries, {p_.blocks[0].record, p_.blocks[1].record});
    Layers();
    Styles();
    LineTypes();
    Control(ObjType::ViewControl, p_.viewControl, {});
    Control(ObjType::UcsControl, p_.ucsControl, {});
    Vport();
    AppIds();
    DimStyles();
    if (p_.vxControl) Control(ObjType::VxControl, p_.vxControl, {});
    NamedObjects();
}

} // namespace

void WriteTableObjects(const ObjectPlan& p, ObjectList& out) { TableWriter(p, out).WriteAll(); }

} // namespace vendrix::cadengine::dwg

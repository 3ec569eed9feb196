// Engine calls: line types, layers, text, dimension and multiline styles, current settings.
#include "cadengine/cad_api_internal.h"

#include "cadengine/line_types.h"

namespace vendrix {

using namespace cad_api_detail;

namespace {

// Either separator counts, so "a\\b.lin" and "a/b.lin" both name a folder.
bool HasFolder(const std::string& path) { return path.find('/') != std::string::npos || path.find('\\') != std::string::npos; }

// Applies a change to a dimension style; 1 when the handle names one.
template <class F> int EditDim(CadHandle style, F&& change) {
    DimStyle* s = Get<DimStyle>(style).obj;
    if (!s) return 0;
    // The change runs only once the handle has resolved to a dimension style.
    change(*s);
    return 1;
}

} // namespace

// Returns how many text styles the drawing holds, not the styles themselves; 0 for an unknown
// drawing.
int CadFontsList(CadHandle h) {
    Drawing* d = E().GetDrawing(h);
    return d ? static_cast<int>(d->TextStyles().size()) : 0;
}

CadHandle CadAddTStyle(CadHandle h, const std::string& name, const std::string& fontFile) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    // The result is the handle of whatever AddTextStyle returns for the name and font file.
    return Handle(h, d->AddTextStyle(name, fontFile));
}

std::int32_t CadTStyleGetID(CadHandle style) {
    auto s = Get<TextStyle>(style);
    // The id is what CadDimStylePutTextStyleID takes; 0 for a handle that names no text style.
    return s ? s->id : 0;
}

int CadSetCurTStyle(CadHandle h, CadHandle style) {
    Drawing* d = E().GetDrawing(h);
    auto s = Get<TextStyle>(style);
    // A style from another drawing is refused, so the current style always belongs to its own
    // drawing.
    if (!d || !s || s.drawing != d) return 0;
    d->current.textStyle = s.obj;
    return 1;
}

CadHandle CadSetCurLinetypeByName(CadHandle h, const std::string& name) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    LineType* lt = d->FindLineType(name);
    // An unknown name gives 0 and leaves the current line type as it was.
    if (!lt) return 0;
    d->current.lineType = lt;
    return Handle(h, lt);
}

CadHandle CadAddLinetypeF(CadHandle h, const std::string& name, const std::string& file) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    // A file named without a folder is looked for only in the engine's support folder, never in
    // the current folder; a type the drawing already holds needs no file at all.
    std::string path = file;
    if (!HasFolder(file)) {
        // A type the drawing already holds is returned as it is, without reading any file.
        if (LineType* held = d->FindLineType(name)) return Handle(h, held);
        if (E().supportFolder.empty()) return 0;
        // The folder and the file name are joined with no separator added, so the folder must end
        // with one.
        path = E().supportFolder + file;
    }
    // A file path that names a folder is loaded even when the drawing already holds a type of that
    // name.
    std::optional<LineType> lt = LoadLineType(path, name);
    if (!lt) return 0;
    return Handle(h, d->AddLineType(*lt));
}

int CadLinetypePutScale(CadHandle lineType, double scale) {
    auto lt = Get<LineType>(lineType);
    if (!lt) return 0;
    // The scale is stored on the line type itself, so it affects every user of that type.
    lt->scale = scale;
    return 1;
}

CadHandle CadAddLayer(CadHandle h, const std::string& name, int color, CadHandle lineType, int lineWeight) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    auto lt = Get<LineType>(lineType);
    // An invalid handle, or a line type from another drawing, falls back to the drawing's
    // Continuous type, so the layer always gets a type.
    LineType* type = (lt && lt.drawing == d) ? lt.obj : d->Continuous();
    return Handle(h, d->AddLayer(name, color, type, lineWeight));
}

int CadLayerPutLock(CadHandle layer, int lock) {
    auto l = Get<Layer>(layer);
    if (!l) return 0;
    // Any nonzero value locks the layer.
    l->locked = lock != 0;
    return 1;
}

CadHandle CadSetCurLayerByName(CadHandle h, const std::string& name) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    Layer* l = d->FindLayer(name);
    if (!l) return 0; // a missing name leaves the current layer as it was
    d->current.layer = l;
    return Handle(h, l);
}

CadHandle CadGetCurLayer(CadHandle h) {
    Drawing* d = E().GetDrawing(h);
    // Returns the handle of the current layer, or 0 for an unknown drawing.
    return d ? Handle(h, d->current.layer) : 0;
}

int CadSetCurLayer(CadHandle h, CadHandle layer) {
    Drawing* d = E().GetDrawing(h);
    auto l = Get<Layer>(layer);
    // A layer from another drawing is refused, as with text styles.
    if (!d || !l || l.drawing != d) return 0;
    d->current.layer = l.obj;
    return 1;
}

CadHandle CadAddDimStyle(CadHandle h, const std::string& name) {
    Drawing* d = E().GetDrawing(h);
    // Returns the handle of whatever AddDimStyle returns for the name; 0 for an unknown drawing.
    return d ? Handle(h, d->AddDimStyle(name)) : 0;
}

CadHandle CadSetCurDimStyleByName(CadHandle h, const std::string& name) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    DimStyle* s = d->FindDimStyle(name);
    // An unknown name gives 0 and leaves the current dimension style as it was.
    if (!s) return 0;
    d->current.dimStyle = s;
    return Handle(h, s);
}

CadHandle CadGetCurDimStyle(CadHandle h) {
    Drawing* d = E().GetDrawing(h);
    return d ? Handle(h, d->current.dimStyle) : 0;
}

// The pair is (angular, linear) decimals: the drawings' (-1, 2) dimension lengths to two decimals and
// angles as precisely as needed (up to 4), and the frame sheet's (0, 0) both to whole numbers.
int CadDimStylePutPrecision(CadHandle style, int angular, int linear) {
    // The arguments arrive as angular then linear, but the lambda stores them the other way round,
    // so swapping the call's arguments swaps the two precisions.
    return EditDim(style, [&](DimStyle& s) {
        s.linearDecimals = linear;
        s.angularDecimals = angular;
    });
}

int CadDimStylePutZeroSup(CadHandle style, int leading, int trailing) {
    return EditDim(style, [&](DimStyle& s) {
        // Any nonzero value turns each suppression on; FormatDimensionValue then strips leading or
        // trailing zeros.
        s.suppressLeadingZero = leading != 0;
        s.suppressTrailingZeros = trailing != 0;
    });
}

int CadDimStylePutArrow(CadHandle style, int slot, int kind) {
    // Slots 4 to 6 fill arrows[0] to arrows[2]. The linear and angular builders draw arrows[0] at
    // the first end and arrows[1] at the second.
    if (slot < 4 || slot > 6) return 0;
    ArrowKind k = ArrowKind::ClosedFilled;
    // Codes 0, 2, 3 and 5 give none, open, dot and oblique; any other code gives a closed filled
    // arrow.
    switch (kind) {
    case 0: k = ArrowKind::None; break;
    case 2: k = ArrowKind::Open; break;
    case 3: k = ArrowKind::Dot; break;
    case 5: k = ArrowKind::Oblique; break;
    default: break;
    }
    return EditDim(style, [&](DimStyle& s) { s.arrows[static_cast<std::size_t>(slot - 4)] = k; });
}

int CadDimStylePutArrowSize(CadHandle style, double size) {
    return EditDim(style, [&](DimStyle& s) { s.arrowSize = size; });
}

int CadDimStylePutColor(CadHandle style, int slot, int color) {
    if (slot < 1 || slot > 3) return 0;
    return EditDim(style, [&](DimStyle& s) {
        // Slot 1 is the dimension line, 2 the extension lines and 3 the text. kColorByBlock in any
        // of them makes that part take the dimension's own colour.
        int& target = slot == 1 ? s.dimLineColor : (slot == 2 ? s.extLineColor : s.textColor);
        target = color;
    });
}

int CadDimStylePutExtBeyond(CadHandle style, double distance) {
    // The length an extension line runs past the dimension line or arc.
    return EditDim(style, [&](DimStyle& s) { s.extBeyond = distance; });
}

int CadDimStylePutExtOffset(CadHandle style, double distance) {
    // The gap left between a measured point and the start of its extension line.
    return EditDim(style, [&](DimStyle& s) { s.extOffset = distance; });
}

int CadDimStylePutTextHeight(CadHandle style, double height) {
    return EditDim(style, [&](DimStyle& s) { s.textHeight = height; });
}

int CadDimStylePutTextPlace(CadHandle style, int place) {
    // The value is compared with DimTextPlace: centred along the line, centred level, or, for any
    // other value, standing above the line.
    return EditDim(style, [&](DimStyle& s) { s.textPlace = place; });
}

int CadDimStylePutTextStyleID(CadHandle style, std::int32_t textStyleId) {
    // An id of 0 makes dimension texts use the drawing's current text style.
    return EditDim(style, [&](DimStyle& s) { s.textStyleId = textStyleId; });
}

int CadDimStylePutRound(CadHandle style, double round) {
    // A positive step rounds linear values half to even. For example, a step of 0.5 turns 1.25
    // into 2.5 steps, which becomes 2 steps, or 1.0.
    return EditDim(style, [&](DimStyle& s) { s.round = round; });
}

CadHandle CadAddMlineStyle(CadHandle h, const std::string& name) {
    Drawing* d = E().GetDrawing(h);
    return d ? Handle(h, d->AddMlineStyle(name)) : 0;
}

int CadMlineStylePutColor(CadHandle style, int line, int color) {
    auto s = Get<MlineStyle>(style);
    // Elements 0 to 15 are accepted; others give 0.
    if (!s || line < 0 || line > 15) return 0;
    s->Element(line).color = color;
    return 1;
}

int CadMlineStylePutOffset(CadHandle style, int line, double offset) {
    auto s = Get<MlineStyle>(style);
    if (!s || line < 0 || line > 15) return 0;
    s->Element(line).offset = offset;
    return 1;
}

CadHandle CadSetCurMlineStyleByName(CadHandle h, const std::string& name) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    MlineStyle* s = d->FindMlineStyle(name);
    if (!s) return 0;
    d->current.mlineStyle = s;
    return Handle(h, s);
}

int CadSetTextHeight(CadHandle h, double height) {
    Drawing* d = E().GetDrawing(h);
    // The height is stored as given, with no check on its value.
    if (d) d->current.textHeight = height;
    return d ? 1 : 0;
}

int CadSetTextAlign(CadHandle h, int align) {
    Drawing* d = E().GetDrawing(h);
    // The code is stored after TextAlignmentOfCode, so CadAddText uses the model's alignment
    // directly.
    if (d) d->current.textAlign = TextAlignmentOfCode(align);
    return d ? 1 : 0;
}

} // namespace vendrix

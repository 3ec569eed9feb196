// The engine behind the Cad* calls: drawings and their windows by handle, and everything the calls
// keep engine-wide (palette, parameters, menus, interface texts, event handlers, print and file
// settings, the vertex buffer, the pending dimension points, the angle unit). The view (a separate
// library) plugs in through ViewBackend and reads the rest from here.
#pragma once

#include "cadengine/color_index.h"
#include "cadengine/drawing.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vendrix::cadengine {

using CadHandle = std::int32_t;

// Handlers the program registers once for every drawing; the view calls them on the UI thread.
// Mouse: drawing, button (1 left), keys, window x, window y, X, Y, Z in drawing units.
using MouseHandler = std::function<void(CadHandle, int, int, int, int, double, double, double)>;
// Key: drawing, key code, then three more values (repeat count, flags, modifiers).
using KeyHandler = std::function<void(CadHandle, int, int, int, int)>;
// View changed: drawing, then a code saying what changed.
using ViewHandler = std::function<void(CadHandle, int)>;

struct EventHandlers {
    MouseHandler mouseMove;
    MouseHandler mouseDown;
    KeyHandler keyDown;
    ViewHandler view;
};

struct MenuItem {
    std::string text; // "-" with command 0 is a separator
    int command = 0;
};

// Print settings, engine-wide; each print sets them again.
struct PrintSettings {
    int orientation = 1; // 1 portrait, 2 landscape
    double left = 0, bottom = 0, right = 0, top = 0; // area of the drawing to print
    bool rectSet = false;
    double scale = 0; // 0 fits the area to the paper, else drawing units per millimetre
    double offsetX = 0, offsetY = 0; // millimetres from the paper's corner
    bool atCentre = false;
};

// How the last print command ended, for whoever asked for it: the command itself returns nothing.
enum class PrintStatus { None, Printed, Cancelled, Failed };
struct PrintOutcome {
    PrintStatus status = PrintStatus::None;
    std::string pdfFile; // the PDF file the print went to, empty on a printer
};

// View commands of CadExecute.
namespace Command {
inline constexpr int ZoomExtents = 102;
inline constexpr int ZoomIn = 103;
inline constexpr int ZoomOut = 104;
inline constexpr int ZoomPrevious = 105;
inline constexpr int ZoomWindow = 106;
inline constexpr int ZoomRealTime = 107;
inline constexpr int Pan = 111;
inline constexpr int Undo = 301;
inline constexpr int Redo = 302;
inline constexpr int Print = 901;       // with the current print settings
inline constexpr int PrintDialog = 902;
inline constexpr int Close = 904;
inline constexpr int Repeat = 913;
inline constexpr int Measure = 952;
} // namespace Command

// Record of an engine window; the view backend holds the real widget.
struct WindowRecord {
    CadHandle drawing = 0;
    void* parent = nullptr; // the parent widget, opaque here
    int style = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int lastCommand = 0; // the last CadExecute code, for headless use
};

// What the view library implements; every call arrives after the engine updated its records.
class ViewBackend {
public:
    virtual ~ViewBackend() = default;
    virtual void WindowCreated(CadHandle window, const WindowRecord& rec) = 0;
    virtual void WindowResized(CadHandle window, const WindowRecord& rec) = 0;
    virtual void WindowRedraw(CadHandle window) = 0;
    virtual void WindowDestroyed(CadHandle window) = 0;
    virtual void DrawingChanged(CadHandle drawing) = 0; // regen / update
    virtual void Execute(CadHandle drawing, CadHandle window, int command) = 0;
};

// Writes a drawing as DWG of one of the versions 6 (R14), 7 (2000), 8 (2004), 9 (2007); throws on failure.
using DwgWriter = std::function<void(const Drawing&, const std::string& path, int version)>;

// Kinds of object a handle names.
enum class HandleKind : std::uint8_t {
    Drawing, Window, Entity, Layer, LineType, TextStyle, DimStyle, MlineStyle, Block
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- drawings and windows
    CadHandle CreateDrawing();
    void DeleteDrawing(CadHandle h);
    Drawing* GetDrawing(CadHandle h) const;
    CadHandle CreateWindow(CadHandle drawing, const WindowRecord& rec);
    WindowRecord* GetWindow(CadHandle w);
    CadHandle WindowOf(CadHandle drawing) const; // the first window of the drawing, 0 if none
    // Purges a drawing and forgets every handle of its contents.
    void PurgeDrawing(CadHandle h);
    // Forgets the handles of a drawing's contents (before its contents are replaced).
    void ForgetContents(CadHandle h);
    // Puts new contents under a drawing handle (a file read); the old contents' handles go stale.
    void ReplaceDrawing(CadHandle h, std::unique_ptr<Drawing> d);

    // --- handles of a drawing's objects; 0 for none; the same object always gets the same handle.
    CadHandle HandleOf(CadHandle drawing, Entity* e);
    CadHandle HandleOf(CadHandle drawing, Layer* l);
    CadHandle HandleOf(CadHandle drawing, LineType* lt);
    CadHandle HandleOf(CadHandle drawing, TextStyle* s);
    CadHandle HandleOf(CadHandle drawing, DimStyle* s);
    CadHandle HandleOf(CadHandle drawing, MlineStyle* s);
    CadHandle HandleOf(CadHandle drawing, Block* b);
    // The object of a handle, with its drawing; null when the handle is 0, stale or of another kind.
    template <class T> T* Resolve(CadHandle h, Drawing** owner = nullptr, CadHandle* ownerHandle = nullptr) const;

    // --- engine-wide settings
    Palette palette;
    std::map<int, int> params;
    std::string messageTitle;
    int charQuality = 0;
    int drawCheckStep = 0;
    int showCross = 1;
    std::string defaultFont;
    std::map<int, std::vector<MenuItem>> menus;
    std::map<int, std::string> strings; // interface texts by identifier (UTF-8)
    EventHandlers handlers;
    PrintSettings print;
    PrintOutcome lastPrint; // written by the view when it runs a print command
    int dwgVersion = 7;
    int dxfVersion = 7;
    int fileFilter = 0;
    bool dxfVersionFromDwg = false; // the last version call was CadSetDwgVersion
    int angleUnit = 3;              // 0 degrees, 3 radians (the default)
    // Folder where file names given without a folder (line types) are looked for; never the
    // current folder. Empty: such names find only what the drawing already holds.
    std::string supportFolder;
    // Folder where font files named without a folder (a text style's) are looked for; never the
    // current folder. Empty: such names are taken as they stand.
    std::string fontFolder;
    // The font file a drawing names, as the engine finds it.
    std::string FontFile(const std::string& named) const;
    std::string lastError; // description of the last failed file operation

    // --- engine-global pending data of the entity calls
    std::vector<Point> vertices;
    std::array<Point, 5> dimPoints{};
    std::array<bool, 5> dimPointSet{};
    std::vector<HatchLoop> hatchPaths;

    // --- plug-ins
    ViewBackend* view = nullptr;
    DwgWriter dwgWriter;
    std::shared_ptr<const TextMetrics> textMetrics; // given to every new drawing

    // Angle passed to a call, in radians.
    double ToRadians(double a) const;

private:
    struct Target {
        HandleKind kind;
        CadHandle drawing;
        std::uint64_t generation;
        void* object;
    };
    struct DrawingSlot {
        std::unique_ptr<Drawing> drawing;
        std::vector<CadHandle> issued; // handles of its contents
    };
    CadHandle Issue(HandleKind kind, CadHandle drawing, void* object, std::int32_t& field);
    const Target* Find(CadHandle h) const;

    CadHandle next_ = 1;
    std::unordered_map<CadHandle, Target> targets_;
    std::unordered_map<CadHandle, DrawingSlot> drawings_;
    std::map<CadHandle, WindowRecord> windows_;
};

template <class T> struct HandleKindOf;
template <> struct HandleKindOf<Entity> { static constexpr HandleKind value = HandleKind::Entity; };
template <> struct HandleKindOf<Layer> { static constexpr HandleKind value = HandleKind::Layer; };
template <> struct HandleKindOf<LineType> { static constexpr HandleKind value = HandleKind::LineType; };
template <> struct HandleKindOf<TextStyle> { static constexpr HandleKind value = HandleKind::TextStyle; };
template <> struct HandleKindOf<DimStyle> { static constexpr HandleKind value = HandleKind::DimStyle; };
template <> struct HandleKindOf<MlineStyle> { static constexpr HandleKind value = HandleKind::MlineStyle; };
template <> struct HandleKindOf<Block> { static constexpr HandleKind value = HandleKind::Block; };

template <class T> T* Engine::Resolve(CadHandle h, Drawing** owner, CadHandle* ownerHandle) const {
    const Target* t = Find(h);
    if (!t || t->kind != HandleKindOf<T>::value) return nullptr;
    Drawing* d = GetDrawing(t->drawing);
    if (!d || d->Generation() != t->generation) return nullptr;
    if (owner) *owner = d;
    if (ownerHandle) *ownerHandle = t->drawing;
    return static_cast<T*>(t->object);
}

// The engine the Cad* calls act on. One exists for the program; tests install their own.
Engine& CurrentEngine();
// Installs an engine for as long as the scope lives (tests), then restores the previous one.
class EngineScope {
public:
    EngineScope();
    ~EngineScope();
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;
    Engine& engine() { return engine_; }

private:
    Engine engine_;
    Engine* previous_;
};

} // namespace vendrix::cadengine

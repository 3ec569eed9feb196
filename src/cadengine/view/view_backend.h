// The Qt side of the engine: plugged into an engine, it makes a CadView for every engine window
// (CadWndCreate), keeps them in step with the engine calls (resize, redraw, regen, delete), runs
// CadExecute's commands on them and prints. The program makes one at start-up; tests one per engine.
#pragma once

#include "cadengine/engine.h"
#include "cadengine/view/printing.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>

namespace vendrix::cadengine {

class CadView;

class CadViewBackend : public QObject, public ViewBackend {
public:
    // Plugs itself into the engine (view and text measurement) until it is destroyed.
    explicit CadViewBackend(Engine& engine);
    ~CadViewBackend() override;
    CadViewBackend(const CadViewBackend&) = delete;
    CadViewBackend& operator=(const CadViewBackend&) = delete;

    CadView* View(CadHandle window) const;
    CadView* ViewOfDrawing(CadHandle drawing) const;

    // Where prints go when no printer is configured (the documents or home folder unless set).
    PrintTarget& Target() { return target_; }
    const PrintResult& LastPrint() const { return lastPrint_; }
    // Prints the drawing now with the engine's print settings (command 901).
    PrintResult Print(CadHandle drawing);
    // Asks for the printer first (command 902); false when the user cancelled.
    bool PrintWithDialog(CadHandle drawing, QWidget* parent);

    void WindowCreated(CadHandle window, const WindowRecord& rec) override;
    void WindowResized(CadHandle window, const WindowRecord& rec) override;
    void WindowRedraw(CadHandle window) override;
    void WindowDestroyed(CadHandle window) override;
    void DrawingChanged(CadHandle drawing) override;
    void Execute(CadHandle drawing, CadHandle window, int command) override;

private:
    void RunCommand(CadHandle drawing, CadHandle window, int command);
    // Tells the engine how the print ended.
    void Record(const PrintResult& r);

    Engine& engine_;
    ViewBackend* previousView_;
    std::shared_ptr<const TextMetrics> previousMetrics_;
    std::map<CadHandle, QPointer<CadView>> views_;
    PrintTarget target_;
    PrintResult lastPrint_;
};

// The backend plugged into the engine, if it is ours.
CadViewBackend* ViewBackendOf(const Engine& engine);

} // namespace vendrix::cadengine

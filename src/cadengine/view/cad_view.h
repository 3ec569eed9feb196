// The engine window: a widget that shows one drawing, keeps its zoom and pan, runs the view
// commands (zoom to extents, in, out, window, previous, real time, pan, measure), reports mouse,
// key and view events to the handlers the program registered with the engine, and shows the
// engine's context menu.
#pragma once

#include "cadengine/engine.h"
#include "cadengine/view/scene.h"
#include "cadengine/view/view_transform.h"

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <vector>


namespace vendrix::cadengine {

class CadView : public QWidget {
    Q_OBJECT
public:
    enum class Mode { None, ZoomWindow, RealTimeZoom, Pan, Measure };

    // A pick reaches entities this many pixels from the cursor.
    static constexpr double kPickPixels = 5.0;
    // Free pixels around the drawing after a zoom to extents.
    static constexpr double kExtentsMargin = 12.0;

    CadView(Engine& engine, CadHandle drawing, CadHandle window, QWidget* parent = nullptr);
    ~CadView() override;

    CadHandle DrawingHandle() const { return drawing_; }
    CadHandle WindowHandle() const { return window_; }
    Drawing* CurrentDrawing() const { return engine_.GetDrawing(drawing_); }

    const ViewTransform& View() const { return view_; }
    // Shows the drawing point `centre` in the middle at `scale` pixels per drawing unit.
    void SetView(Point centre, double scale);

    // Runs a command of the engine's command codes; false for a code the view does not run
    // (printing, closing), which goes to commandRequested.
    bool Execute(int command);
    void ZoomExtents();
    void ZoomIn();
    void ZoomOut();
    void ZoomPrevious();
    // Shows the box whole (zoom window), when it has an area.
    void ZoomToBox(const Box& box);
    Mode CurrentMode() const { return mode_; }
    void CancelMode();

    // Distance of the last finished measure.
    std::optional<double> LastMeasure() const { return lastMeasure_; }
    // The note shown at the foot of the window (measure result, messages).
    QString Message() const { return message_; }

    // The drawing changed: it is flattened again before the next paint.
    void Invalidate();
    // The engine's menu as a Qt menu whose items run their commands on this window.
    QMenu* BuildMenu(int menu, QWidget* parent);
    // The context menu open now, if any.
    QMenu* ActiveMenu() const { return contextMenu_; }
    // The picture of the drawing as the window shows it (without cursor marks).
    QImage FrameImage();

signals:
    void commandRequested(int command);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Signature {
        const Drawing* drawing = nullptr;
        std::uint64_t generation = 0;
        std::int32_t nextId = 0;
        std::size_t count = 0;
        bool operator==(const Signature&) const = default;
    };
    void SyncSize();
    void EnsureScene();
    void EnsureFrame();
    void DrawOverlays(QPainter& p);
    void ChangeView(const ViewTransform& v, int command, bool remember);
    void StartMode(Mode mode, int command);
    void ShowMessage(const QString& text, int milliseconds);
    void UpdateCursor(QPointF pos);
    void ReportMouse(bool down, int button, int keys, QPointF pos);
    void ReportViewChange(int command);
    void FinishMeasure(Point b);

    Engine& engine_;
    CadHandle drawing_;
    CadHandle window_;
    ViewTransform view_;
    std::vector<ViewTransform> previous_;
    Scene scene_;
    Signature signature_;
    bool sceneDirty_ = true;
    bool frameDirty_ = true;
    QImage frame_;

    Mode mode_ = Mode::None;
    int lastCommand_ = 0; // the last view command run, for "repeat"
    bool dragging_ = false;
    bool middlePan_ = false;
    bool haveCorner_ = false; // zoom window: first corner given
    bool haveFirst_ = false;  // measure: first point given
    bool haveSecond_ = false;
    QPointF pressPos_;
    QPointF cornerPos_;
    QPointF lastPos_;
    ViewTransform dragStart_; // the view when a pan or real-time zoom drag began
    QPointF mousePos_;
    bool mouseInside_ = false;
    Point measureA_, measureB_;
    std::optional<double> lastMeasure_;
    QString message_;
    QTimer messageTimer_;
    QPointer<QMenu> contextMenu_;
};

} // namespace vendrix::cadengine

// The engine window: painting from a cached frame, the view commands and their mouse work, and
// the events handed to the program's handlers.
#include "cadengine/view/cad_view.h"

#include "base/numeros.h"
#include "cadengine/queries.h"
#include "cadengine/view/key_codes.h"
#include "cadengine/view/renderer.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace vendrix::cadengine {

namespace {

constexpr double kZoomStep = 2.0;
constexpr double kWheelStep = 1.25;       // per notch
constexpr double kRealTimePerPixel = 1.01; // dragging up one pixel zooms in by this much
constexpr int kPreviousViews = 64;
constexpr double kDragPixels = 4.0; // a press and release further apart than this is a drag
constexpr int kNoteMilliseconds = 4000;

QString Number(double v) { return QString::fromStdString(Formata(v, "0.00")); }

// Texts of the engine's interface that the program may have given; ours when it did not.
QString EngineText(const Engine& e, int id, const char* fallback) {
    auto it = e.strings.find(id);
    return it != e.strings.end() && !it->second.empty() ? QString::fromStdString(it->second) : QString(fallback);
}

} // namespace

CadView::CadView(Engine& engine, CadHandle drawing, CadHandle window, QWidget* parent)
    : QWidget(parent), engine_(engine), drawing_(drawing), window_(window) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    SyncSize();
    messageTimer_.setSingleShot(true);
    connect(&messageTimer_, &QTimer::timeout, this, [this] {
        message_.clear();
        update();
    });
}

CadView::~CadView() {
    if (contextMenu_) delete contextMenu_;
}

void CadView::Invalidate() {
    sceneDirty_ = true;
    frameDirty_ = true;
    update();
}

void CadView::SyncSize() {
    // A hidden window gets its resize event only when shown; the view must fit it before that.
    view_.width = std::max(width(), 1);
    view_.height = std::max(height(), 1);
}

void CadView::SetView(Point centre, double scale) {
    SyncSize();
    ViewTransform v = view_;
    v.centre = centre;
    v.scale = std::clamp(scale, kMinViewScale, kMaxViewScale);
    ChangeView(v, 0, true);
}

void CadView::ChangeView(const ViewTransform& v, int command, bool remember) {
    if (remember) {
        previous_.push_back(view_);
        if (previous_.size() > kPreviousViews) previous_.erase(previous_.begin());
    }
    view_ = v;
    frameDirty_ = true;
    update();
    ReportViewChange(command);
}

void CadView::ZoomExtents() {
    Drawing* d = CurrentDrawing();
    if (!d) return;
    SyncSize();
    ViewTransform v = view_;
    EnsureScene();
    // What is drawn: the model's extents widened by polyline widths and text boxes.
    Box box = scene_.extents;
    box.Add(DrawingExtents(*d));
    if (box.empty) return;
    v.Fit(box, kExtentsMargin);
    ChangeView(v, Command::ZoomExtents, true);
}

void CadView::ZoomIn() {
    SyncSize();
    ViewTransform v = view_;
    v.ZoomAt(kZoomStep, v.width / 2, v.height / 2);
    ChangeView(v, Command::ZoomIn, true);
}

void CadView::ZoomOut() {
    SyncSize();
    ViewTransform v = view_;
    v.ZoomAt(1 / kZoomStep, v.width / 2, v.height / 2);
    ChangeView(v, Command::ZoomOut, true);
}

void CadView::ZoomPrevious() {
    if (previous_.empty()) return;
    SyncSize();
    ViewTransform v = previous_.back();
    previous_.pop_back();
    v.width = view_.width;
    v.height = view_.height;
    ChangeView(v, Command::ZoomPrevious, false);
}

void CadView::ZoomToBox(const Box& box) {
    if (box.empty || box.maxX - box.minX <= 0 || box.maxY - box.minY <= 0) return;
    SyncSize();
    ViewTransform v = view_;
    v.Fit(box, 0);
    ChangeView(v, Command::ZoomWindow, true);
}

bool CadView::Execute(int command) {
    switch (command) {
    case Command::ZoomExtents: ZoomExtents(); break;
    case Command::ZoomIn: ZoomIn(); break;
    case Command::ZoomOut: ZoomOut(); break;
    case Command::ZoomPrevious: ZoomPrevious(); break;
    case Command::ZoomWindow: StartMode(Mode::ZoomWindow, command); break;
    case Command::ZoomRealTime: StartMode(Mode::RealTimeZoom, command); break;
    case Command::Pan: StartMode(Mode::Pan, command); break;
    case Command::Measure: StartMode(Mode::Measure, command); break;
    case Command::Repeat:
        if (lastCommand_ != 0) Execute(lastCommand_);
        return true;
    case Command::Undo:
        // Drawings change only by program code, which keeps no engine undo record.
        ShowMessage(EngineText(engine_, 107, "Nada a desfazer"), kNoteMilliseconds);
        return true;
    case Command::Redo: ShowMessage(EngineText(engine_, 108, "Nada a refazer"), kNoteMilliseconds); return true;
    default: emit commandRequested(command); return false;
    }
    lastCommand_ = command;
    return true;
}

void CadView::StartMode(Mode mode, int) {
    CancelMode();
    mode_ = mode;
    haveCorner_ = haveFirst_ = haveSecond_ = dragging_ = false;
    setCursor(mode == Mode::Pan ? Qt::OpenHandCursor : (mode == Mode::RealTimeZoom ? Qt::SizeVerCursor : Qt::CrossCursor));
    update();
}

void CadView::CancelMode() {
    mode_ = Mode::None;
    haveCorner_ = haveFirst_ = dragging_ = false;
    setCursor(Qt::CrossCursor);
    update();
}

void CadView::ShowMessage(const QString& text, int milliseconds) {
    message_ = text;
    if (milliseconds > 0)
        messageTimer_.start(milliseconds);
    else
        messageTimer_.stop();
    update();
}

QMenu* CadView::BuildMenu(int menu, QWidget* parent) {
    auto* m = new QMenu(parent);
    auto it = engine_.menus.find(menu);
    if (it == engine_.menus.end()) return m;
    for (const MenuItem& item : it->second) {
        if (item.text == "-" && item.command == 0) {
            m->addSeparator();
            continue;
        }
        int command = item.command;
        QAction* a = m->addAction(QString::fromStdString(item.text));
        connect(a, &QAction::triggered, this, [this, command] { Execute(command); });
    }
    return m;
}

void CadView::EnsureScene() {
    // Drawing code is meant to call CadUpdate after a change; entities added, erased or purged
    // without it are noticed here all the same.
    Drawing* d = CurrentDrawing();
    Signature sig = d ? Signature{d, d->Generation(), d->NextId(), d->EntityCount()} : Signature{};
    if (!sceneDirty_ && sig == signature_) return;
    scene_ = d ? CompileScene(*d, &engine_) : Scene{};
    signature_ = sig;
    sceneDirty_ = false;
    frameDirty_ = true;
}

void CadView::EnsureFrame() {
    EnsureScene();
    Drawing* d = CurrentDrawing();
    SyncSize();
    qreal dpr = devicePixelRatioF();
    QSize size(std::max(1, static_cast<int>(std::lround(width() * dpr))),
               std::max(1, static_cast<int>(std::lround(height() * dpr))));
    if (!frameDirty_ && frame_.size() == size) return;
    if (frame_.size() != size) {
        frame_ = QImage(size, QImage::Format_RGB32);
        frame_.setDevicePixelRatio(dpr);
    }
    RenderOptions o;
    ColorRef bg = engine_.palette.Get(0);
    o.background = QColor(RedOf(bg), GreenOf(bg), BlueOf(bg));
    o.pixelsPerMm = logicalDpiX() / 25.4;
    QPainter p(&frame_);
    SceneRenderer r(scene_, engine_.palette, view_, o);
    r.Draw(p);
    if (d) r.DrawSelection(p, d->selection);
    frameDirty_ = false;
}

QImage CadView::FrameImage() {
    EnsureFrame();
    return frame_;
}

void CadView::paintEvent(QPaintEvent*) {
    EnsureFrame();
    QPainter p(this);
    p.drawImage(0, 0, frame_);
    DrawOverlays(p);
}

void CadView::DrawOverlays(QPainter& p) {
    ColorRef bg = engine_.palette.Get(0);
    QColor mark = QColor(RedOf(bg), GreenOf(bg), BlueOf(bg)).lightness() > 127 ? Qt::black : Qt::white;
    if (engine_.showCross && mouseInside_ && mode_ == Mode::None) {
        p.setPen(QPen(mark, 0));
        p.drawLine(QPointF(0, mousePos_.y()), QPointF(width(), mousePos_.y()));
        p.drawLine(QPointF(mousePos_.x(), 0), QPointF(mousePos_.x(), height()));
    }
    if (mode_ == Mode::ZoomWindow && haveCorner_) {
        p.setPen(QPen(mark, 0, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(pressPos_, mousePos_).normalized());
    }
    if ((mode_ == Mode::Measure && haveFirst_) || haveSecond_) {
        Point a = view_.ToScreen(measureA_);
        Point b = haveSecond_ ? view_.ToScreen(measureB_) : Point{mousePos_.x(), mousePos_.y()};
        p.setPen(QPen(QColor(255, 128, 0), 0, Qt::DashLine));
        p.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
    }
    if (!message_.isEmpty()) {
        QFontMetrics fm(font());
        QRect r = fm.boundingRect(message_).adjusted(-6, -3, 6, 3);
        r.moveBottomLeft(QPoint(6, height() - 6));
        p.fillRect(r, QColor(255, 255, 225));
        p.setPen(Qt::black);
        p.drawRect(r);
        p.drawText(r, Qt::AlignCenter, message_);
    }
}

void CadView::resizeEvent(QResizeEvent*) {
    SyncSize();
    frameDirty_ = true;
}

void CadView::UpdateCursor(QPointF pos) {
    mousePos_ = pos;
    if (Drawing* d = CurrentDrawing()) {
        d->cursor = view_.ToDrawing(pos.x(), pos.y());
        d->cursorValid = true;
        d->pickTolerance = kPickPixels / view_.scale;
    }
}

void CadView::ReportMouse(bool down, int button, int keys, QPointF pos) {
    // A copy: the handler may register another one while it runs.
    MouseHandler h = down ? engine_.handlers.mouseDown : engine_.handlers.mouseMove;
    if (!h) return;
    Point at = view_.ToDrawing(pos.x(), pos.y());
    // A failing handler must not unwind through Qt's event loop.
    try {
        h(drawing_, button, keys, static_cast<int>(std::lround(pos.x())), static_cast<int>(std::lround(pos.y())), at.x,
          at.y, 0.0);
    } catch (...) {
    }
}

void CadView::ReportViewChange(int command) {
    ViewHandler h = engine_.handlers.view;
    if (!h) return;
    try {
        h(drawing_, command);
    } catch (...) {
    }
}

void CadView::FinishMeasure(Point b) {
    measureB_ = b;
    haveSecond_ = true;
    double dx = measureB_.x - measureA_.x, dy = measureB_.y - measureA_.y;
    double dist = std::hypot(dx, dy);
    lastMeasure_ = dist;
    double angle = std::atan2(dy, dx) * 180.0 / kPi;
    if (angle < 0) angle += 360.0;
    ShowMessage(QStringLiteral("Distância = %1    dX = %2    dY = %3    Ângulo = %4°")
                    .arg(Number(dist), Number(dx), Number(dy), Number(angle)),
                0);
    mode_ = Mode::None;
    setCursor(Qt::CrossCursor);
}

void CadView::mousePressEvent(QMouseEvent* e) {
    QPointer<CadView> alive(this);
    QPointF pos = e->position();
    UpdateCursor(pos);
    pressPos_ = lastPos_ = pos;
    if (e->button() == Qt::MiddleButton) middlePan_ = true;
    if (mode_ != Mode::None && e->button() != Qt::MiddleButton) {
        if (e->button() == Qt::RightButton) {
            CancelMode();
            return;
        }
        if (e->button() != Qt::LeftButton) return;
        Point at = view_.ToDrawing(pos.x(), pos.y());
        switch (mode_) {
        case Mode::ZoomWindow:
            if (!haveCorner_) {
                haveCorner_ = true;
                cornerPos_ = pos;
            } else {
                Point a = view_.ToDrawing(cornerPos_.x(), cornerPos_.y());
                Box b;
                b.Add(a);
                b.Add(at);
                CancelMode();
                ZoomToBox(b);
            }
            break;
        case Mode::Pan:
        case Mode::RealTimeZoom:
            dragging_ = true;
            dragStart_ = view_;
            if (mode_ == Mode::Pan) setCursor(Qt::ClosedHandCursor);
            break;
        case Mode::Measure:
            if (!haveFirst_) {
                haveFirst_ = true;
                haveSecond_ = false;
                measureA_ = at;
            } else {
                FinishMeasure(at);
            }
            break;
        case Mode::None: break;
        }
        update();
        return;
    }
    if (e->button() == Qt::MiddleButton) dragStart_ = view_;
    haveSecond_ = false; // a click ends the display of a finished measure
    if (lastMeasure_ && message_.startsWith(QStringLiteral("Distância"))) ShowMessage({}, 0);
    ReportMouse(true, ButtonCode(e->button()), KeyFlags(e->modifiers()), pos);
    if (!alive || !CurrentDrawing()) return;
    if (e->button() == Qt::RightButton) {
        auto it = engine_.menus.find(3);
        if (it != engine_.menus.end() && !it->second.empty()) {
            if (contextMenu_) contextMenu_->deleteLater();
            contextMenu_ = BuildMenu(3, this);
            contextMenu_->setAttribute(Qt::WA_DeleteOnClose);
            contextMenu_->popup(e->globalPosition().toPoint());
        }
    }
}

void CadView::mouseMoveEvent(QMouseEvent* e) {
    QPointF pos = e->position();
    UpdateCursor(pos);
    mouseInside_ = true;
    QPointF delta = pos - lastPos_;
    lastPos_ = pos;
    if (middlePan_ || (mode_ == Mode::Pan && dragging_)) {
        view_.PanPixels(delta.x(), delta.y());
        frameDirty_ = true;
    } else if (mode_ == Mode::RealTimeZoom && dragging_) {
        view_.ZoomAt(std::pow(kRealTimePerPixel, -delta.y()), view_.width / 2, view_.height / 2);
        frameDirty_ = true;
    }
    // The cached frame is only painted again when something follows the cursor.
    if (frameDirty_ || engine_.showCross || mode_ != Mode::None) update();
    ReportMouse(false, ButtonCode(e->buttons()), KeyFlags(e->modifiers()), pos);
}

void CadView::mouseReleaseEvent(QMouseEvent* e) {
    QPointF pos = e->position();
    UpdateCursor(pos);
    bool moved = QLineF(pos, pressPos_).length() > kDragPixels;
    if (e->button() == Qt::MiddleButton && middlePan_) {
        middlePan_ = false;
        if (moved) {
            // The drag already moved the view; remember where it started and report it.
            ViewTransform now = view_;
            view_ = dragStart_;
            ChangeView(now, Command::Pan, true);
        }
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    if (mode_ == Mode::ZoomWindow && haveCorner_ && moved) {
        Box b;
        b.Add(view_.ToDrawing(cornerPos_.x(), cornerPos_.y()));
        b.Add(view_.ToDrawing(pos.x(), pos.y()));
        CancelMode();
        ZoomToBox(b);
    } else if ((mode_ == Mode::Pan || mode_ == Mode::RealTimeZoom) && dragging_) {
        dragging_ = false;
        if (mode_ == Mode::Pan) setCursor(Qt::OpenHandCursor);
        ViewTransform now = view_;
        view_ = dragStart_;
        ChangeView(now, mode_ == Mode::Pan ? Command::Pan : Command::ZoomRealTime, true);
    }
}

void CadView::wheelEvent(QWheelEvent* e) {
    double notches = e->angleDelta().y() / 120.0;
    if (notches == 0) return;
    QPointF pos = e->position();
    ViewTransform v = view_;
    v.ZoomAt(std::pow(kWheelStep, notches), pos.x(), pos.y());
    ChangeView(v, Command::ZoomRealTime, true);
    UpdateCursor(pos);
    e->accept();
}

void CadView::keyPressEvent(QKeyEvent* e) {
    if (mode_ != Mode::None && (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter))
        CancelMode();
    KeyHandler h = engine_.handlers.keyDown;
    if (!h) return;
    int repeat = e->isAutoRepeat() ? 2 : 1;
    try {
        h(drawing_, VirtualKeyCode(e->key()), repeat, static_cast<int>(e->nativeScanCode()),
                                 KeyFlags(e->modifiers()));
    } catch (...) {
    }
}

void CadView::leaveEvent(QEvent*) {
    mouseInside_ = false;
    update();
}

} // namespace vendrix::cadengine

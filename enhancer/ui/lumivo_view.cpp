#include "lumivo_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "transform.h"
#include "user_prompt.h"
#include "view_zoom.h"

namespace lumivo {

namespace {

constexpr int kMinimumWindowWidth = 860;
constexpr char kEmptyCrop[] = "The selected area does not contain any part of the image.";

QRect ToQRect(const IntRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

Qt::CursorShape HandleCursor(TrackerHandle handle) {
    switch (handle) {
        case TrackerHandle::TopLeft:
        case TrackerHandle::BottomRight: return Qt::SizeFDiagCursor;
        case TrackerHandle::TopRight:
        case TrackerHandle::BottomLeft: return Qt::SizeBDiagCursor;
        case TrackerHandle::Top:
        case TrackerHandle::Bottom: return Qt::SizeVerCursor;
        case TrackerHandle::Left:
        case TrackerHandle::Right: return Qt::SizeHorCursor;
        case TrackerHandle::Move: return Qt::SizeAllCursor;
        case TrackerHandle::None: break;
    }
    return Qt::CrossCursor;
}

}  // namespace

LumivoView::LumivoView(LumivoDocument& document, QWidget* parent) : QAbstractScrollArea(parent), document_(document) {
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

QSize LumivoView::ZoomedSize() const {
    if (!document_.HasPicture()) return QSize();
    return QSize(static_cast<int>(document_.Picture().width() * zoom_), static_cast<int>(document_.Picture().height() * zoom_));
}

QPoint LumivoView::Centring() const {
    const QSize zoomed = ZoomedSize(), client = viewport()->size();
    return QPoint(zoomed.width() < client.width() ? (client.width() - zoomed.width()) / 2 : 0,
                  zoomed.height() < client.height() ? (client.height() - zoomed.height()) / 2 : 0);
}

QRect LumivoView::PictureRect() const {
    return QRect(Centring() - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()), ZoomedSize());
}

QRect LumivoView::VisiblePicture() const { return PictureRect().intersected(viewport()->rect()); }

void LumivoView::InitialFit(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 768;
    QSize wanted;
    if (document_.HasPicture()) {
        const ScreenFit fit = FitToScreen(screenHeight, document_.Picture().width(), document_.Picture().height());
        zoom_ = fit.zoom;
        minimumZoom_ = fit.minimumZoom;
        wanted = QSize(fit.clientWidth, fit.clientHeight);
    } else {
        const int a = static_cast<int>(screenHeight * 0.6);
        zoom_ = 1;
        wanted = QSize(a, a - 50);
    }
    step_ = kViewZoomStep;
    // The window stays wide enough for its toolbar.
    if (window && !window->isMaximized())
        window->resize((wanted + (window->size() - viewport()->size())).expandedTo(QSize(kMinimumWindowWidth, 0)));
    PictureUpdated(UpdateHint::SameSize);
    if (onZoomChanged) onZoomChanged();
}

void LumivoView::PictureUpdated(UpdateHint hint) {
    if (hint != UpdateHint::SameSize || scaled_.Picture() != (document_.HasPicture() ? &document_.Picture() : nullptr))
        scaled_.SetPicture(document_.HasPicture() ? &document_.Picture() : nullptr);
    else
        scaled_.Changed();
    UpdateScrollBars();
    dirty_ = true;
    viewport()->update();
}

void LumivoView::UpdateScrollBars() {
    const QSize zoomed = ZoomedSize(), client = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(zoomed.width() - client.width(), 0));
    verticalScrollBar()->setRange(0, std::max(zoomed.height() - client.height(), 0));
    horizontalScrollBar()->setPageStep(std::max(zoomed.width() / 3, 1));
    verticalScrollBar()->setPageStep(std::max(zoomed.height() / 3, 1));
    horizontalScrollBar()->setSingleStep(10);
    verticalScrollBar()->setSingleStep(10);
    panH_ = zoomed.width() > client.width();
    panV_ = zoomed.height() > client.height();
}

bool LumivoView::CanZoomIn() const { return document_.HasPicture() && lumivo::CanZoomIn(zoom_); }

bool LumivoView::CanZoomOut() const { return document_.HasPicture() && lumivo::CanZoomOut(zoom_, minimumZoom_); }

void LumivoView::SetZoom(double zoom) {
    // The point in the middle of the window stays where it is.
    const QPointF middle((horizontalScrollBar()->value() + viewport()->width() / 2.0) / zoom_,
                         (verticalScrollBar()->value() + viewport()->height() / 2.0) / zoom_);
    zoom_ = zoom;
    UpdateScrollBars();
    horizontalScrollBar()->setValue(static_cast<int>(middle.x() * zoom_ - viewport()->width() / 2.0));
    verticalScrollBar()->setValue(static_cast<int>(middle.y() * zoom_ - viewport()->height() / 2.0));
    dirty_ = true;
    viewport()->update();
    if (onZoomChanged) onZoomChanged();
}

void LumivoView::ZoomIn() {
    if (CanZoomIn()) SetZoom(ZoomInStep(zoom_, step_));
}

void LumivoView::ZoomOut() {
    if (document_.HasPicture()) SetZoom(ZoomOutStep(zoom_, minimumZoom_, step_));
}

void LumivoView::ActualPixels() {
    if (document_.HasPicture()) SetZoom(1);
}

void LumivoView::BestFit() {
    if (!document_.HasPicture()) return;
    // Scroll bars that are there now go away at the new zoom.
    const int width = viewport()->width() + (panV_ ? verticalScrollBar()->sizeHint().width() : 0);
    const int height = viewport()->height() + (panH_ ? horizontalScrollBar()->sizeHint().height() : 0);
    step_ = kViewZoomStep;
    SetZoom(BestFitZoom(width, height, document_.Picture().width(), document_.Picture().height()));
}

void LumivoView::BeginCrop(float proportion) {
    cropMode_ = true;
    crop_ = IntRect{};
    tracker_.SetRect(IntRect{});
    tracker_.SetProportion(proportion);
    viewport()->update();
}

void LumivoView::CancelCrop() {
    cropMode_ = false;
    tracker_.End();
    viewport()->update();
}

bool LumivoView::ApplyCrop() {
    CancelCrop();
    const QPoint centring = Centring();
    const IntRect crop = CropInPicture(tracker_.Rect(), zoom_, centring.x(), centring.y(), horizontalScrollBar()->value(),
                                       verticalScrollBar()->value(), document_.Picture().width(), document_.Picture().height());
    if (crop.Width() <= 0 || crop.Height() <= 0) {
        UserPrompt().Ask(kEmptyCrop, PromptButtons::Ok, PromptIcon::Warning);
        return false;
    }
    Dib cut;
    if (!CropDib(document_.Picture(), CropRectangle{crop.left, crop.top, crop.right, crop.bottom}, &cut)) return false;
    document_.CommitImage(std::move(cut));
    return true;
}

void LumivoView::PlaceTracker() {
    if (tracker_.Dragging()) return;
    const QPoint centring = Centring();
    tracker_.SetRect(FrameOnScreen(crop_, zoom_, centring.x(), centring.y(), horizontalScrollBar()->value(), verticalScrollBar()->value()));
    const QRect visible = VisiblePicture();
    tracker_.SetBounds(IntRect{visible.left(), visible.top(), visible.right() + 1, visible.bottom() + 1});
}

void LumivoView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    dirty_ = true;
}

void LumivoView::scrollContentsBy(int, int) {
    dirty_ = true;
    viewport()->update();
}

void LumivoView::Render() {
    dirty_ = false;
    const QRect picture = PictureRect(), visible = VisiblePicture();
    if (visible.isEmpty()) {
        cache_ = QImage();
        return;
    }
    // Whole picture pixels from the first one on view, so that the cache lines up with the picture.
    const int width = document_.Picture().width(), height = document_.Picture().height();
    const int x0 = static_cast<int>((visible.left() - picture.left()) / zoom_);
    const int y0 = static_cast<int>((visible.top() - picture.top()) / zoom_);
    const int x1 = std::min(width, static_cast<int>(std::ceil((visible.right() + 1 - picture.left()) / zoom_)));
    const int y1 = std::min(height, static_cast<int>(std::ceil((visible.bottom() + 1 - picture.top()) / zoom_)));
    cacheAt_ = QPoint(picture.left() + static_cast<int>(x0 * zoom_), picture.top() + static_cast<int>(y0 * zoom_));
    const QSize size(std::max(static_cast<int>(x1 * zoom_) - static_cast<int>(x0 * zoom_), 1),
                     std::max(static_cast<int>(y1 * zoom_) - static_cast<int>(y0 * zoom_), 1));
    if (cache_.size() != size) cache_ = QImage(size, QImage::Format_RGB32);
    scaled_.Render(Region{x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)}, zoom_, cache_);
}

void LumivoView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QColor ground = palette().color(QPalette::Window).darker(130);
    if (!document_.HasPicture()) {
        painter.fillRect(viewport()->rect(), ground);
        return;
    }
    if (dirty_) Render();
    const QRect picture = PictureRect();
    QRegion around(viewport()->rect());
    around -= picture;
    for (const QRect& r : around) painter.fillRect(r, ground);
    painter.setClipRect(picture);
    if (!cache_.isNull()) painter.drawImage(cacheAt_, cache_);
    painter.setClipping(false);
    if (cropMode_) DrawCropFrame(painter);
}

void LumivoView::DrawCropFrame(QPainter& painter) {
    PlaceTracker();
    const QRect frame = ToQRect(Normalized(tracker_.Rect()));
    if (tracker_.Rect().Width() == 0 && tracker_.Rect().Height() == 0) return;
    // Outside the frame the picture is dimmed, as it will be cut away.
    QRegion outside(VisiblePicture());
    outside -= frame;
    for (const QRect& r : outside) painter.fillRect(r, QColor(0, 0, 0, 140));
    painter.setPen(QPen(QColor(255, 255, 255, 230), 1));
    painter.drawRect(frame);
    // Thirds, for composing.
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
    for (int i = 1; i < 3; ++i) {
        const int x = frame.left() + frame.width() * i / 3, y = frame.top() + frame.height() * i / 3;
        painter.drawLine(x, frame.top(), x, frame.bottom());
        painter.drawLine(frame.left(), y, frame.right(), y);
    }
    painter.setPen(QPen(QColor(30, 30, 30), 1));
    painter.setBrush(Qt::white);
    const int h = CropTracker::kHandleSize / 2;
    const QPoint middle = frame.center();
    for (const QPoint& p : {frame.topLeft(), frame.topRight(), frame.bottomRight(), frame.bottomLeft(), QPoint(middle.x(), frame.top()),
                            QPoint(frame.right(), middle.y()), QPoint(middle.x(), frame.bottom()), QPoint(frame.left(), middle.y())})
        painter.drawRect(QRect(p - QPoint(h, h), QSize(2 * h, 2 * h)));
}

void LumivoView::UpdateCursor(QPoint point) {
    if (cropMode_) {
        if (!VisiblePicture().contains(point)) {
            viewport()->setCursor(Qt::ArrowCursor);
            return;
        }
        PlaceTracker();
        viewport()->setCursor(HandleCursor(tracker_.HitTest(point.x(), point.y())));
        return;
    }
    const bool pans = (panH_ || panV_) && PictureRect().contains(point);
    viewport()->setCursor(pans ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void LumivoView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !document_.HasPicture()) return;
    const QPoint point = event->position().toPoint();
    if (cropMode_) {
        if (!VisiblePicture().contains(point)) return;
        PlaceTracker();
        tracker_.Begin(tracker_.HitTest(point.x(), point.y()), point.x(), point.y());
        viewport()->update();
        return;
    }
    if (!panH_ && !panV_) return;
    panning_ = true;
    dragPoint_ = point;
    viewport()->setCursor(Qt::ClosedHandCursor);
}

void LumivoView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (cropMode_ && tracker_.Dragging()) {
        tracker_.Drag(point.x(), point.y());
        viewport()->update();
        return;
    }
    if (panning_) {
        const QPoint moved = point - dragPoint_;
        if (panH_) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - moved.x());
        if (panV_) verticalScrollBar()->setValue(verticalScrollBar()->value() - moved.y());
        dragPoint_ = point;
        return;
    }
    UpdateCursor(point);
}

void LumivoView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (cropMode_ && tracker_.Dragging()) {
        tracker_.Drag(event->position().toPoint().x(), event->position().toPoint().y());
        tracker_.End();
        const QPoint centring = Centring();
        crop_ = CropInPicture(tracker_.Rect(), zoom_, centring.x(), centring.y(), horizontalScrollBar()->value(), verticalScrollBar()->value(),
                              document_.Picture().width(), document_.Picture().height());
        viewport()->update();
        return;
    }
    if (panning_) {
        panning_ = false;
        viewport()->setCursor(Qt::OpenHandCursor);
    }
}

void LumivoView::keyPressEvent(QKeyEvent* event) {
    if (cropMode_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        ApplyCrop();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        if (onEscape) onEscape();
        CancelCrop();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

}  // namespace lumivo

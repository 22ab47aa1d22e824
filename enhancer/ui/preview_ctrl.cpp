#include "preview_ctrl.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "dlg_toolbar.h"
#include "icons.h"
#include "stretch.h"

namespace lumivo {

// The framed drawing window: draws the cache inside its one-pixel frame, then the overlay, and
// turns mouse drags into scrolling.
class PreviewCanvas : public QWidget {
public:
    explicit PreviewCanvas(PreviewCtrl* owner) : QWidget(owner), owner_(owner) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (owner_->cache_.isNull()) {
            painter.fillRect(rect(), palette().color(QPalette::Window));
            return;
        }
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.drawImage(1, 1, owner_->cache_);
        if (owner_->operation_) {
            painter.translate(1, 1);
            owner_->operation_->DrawOverlay(painter);
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (owner_->CanvasMouse(event) || event->button() != Qt::LeftButton) return;
        owner_->dragging_ = true;
        owner_->dragPoint_ = event->position().toPoint();
        setCursor(Qt::ClosedHandCursor);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (owner_->CanvasMouse(event)) return;
        const QPoint point = event->position().toPoint();
        if (owner_->dragging_) {
            owner_->ScrollBy(QPointF(owner_->dragPoint_ - point));
            owner_->dragPoint_ = point;
            return;
        }
        setCursor(owner_->CanZoomOut() ? Qt::OpenHandCursor : Qt::ArrowCursor);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (owner_->CanvasMouse(event)) return;
        if (!owner_->dragging_ || event->button() != Qt::LeftButton) return;
        owner_->ScrollBy(QPointF(owner_->dragPoint_ - event->position().toPoint()));
        owner_->dragging_ = false;
        setCursor(Qt::OpenHandCursor);
    }

private:
    PreviewCtrl* owner_;
};

PreviewCtrl::PreviewCtrl(QWidget* parent)
    : QWidget(parent), canvas_(new PreviewCanvas(this)), label_(new QLabel(QStringLiteral(" "), this)), toolbar_(new DlgToolBar(this)) {
    toolbar_->setIconSize(QSize(24, 24));
    zoomIn_ = toolbar_->addAction(ToolIcon(Tool::ZoomIn), QStringLiteral("Zoom in"), this, [this] { ZoomIn(); });
    zoomOut_ = toolbar_->addAction(ToolIcon(Tool::ZoomOut), QStringLiteral("Zoom out"), this, [this] { ZoomOut(); });
    toolbar_->SetUpdateHandler([this] { UpdateButtons(); });
    label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label_->setFixedWidth(label_->fontMetrics().horizontalAdvance(QStringLiteral("Scale 10000%")) + 4);
    setMinimumSize(120, 100);
}

QWidget* PreviewCtrl::DrawingWindow() const { return canvas_; }

void PreviewCtrl::InitPreview(const Dib* pixels, Dib* output, COperation* operation, bool fit) {
    operation_ = operation;
    output_ = output;
    pixels_ = pixels;
    scaled_.SetPicture(pixels);
    offset_ = QPointF();
    dragging_ = false;
    Layout();
    fitZoom_ = 1;
    if (pixels_ && !pixels_->Empty()) {
        fitZoom_ = pixels_->height() >= pixels_->width() ? static_cast<double>(area_.height()) / pixels_->height()
                                                         : static_cast<double>(area_.width()) / pixels_->width();
    }
    zoom_ = fit ? fitZoom_ : 1;
    ApplyZoom(1);
}

void PreviewCtrl::Layout() {
    const int toolbarHeight = toolbar_->sizeHint().height();
    area_ = QRect(0, 0, width(), std::max(height() - toolbarHeight - 3, 1));
    const QSize bar = toolbar_->sizeHint();
    toolbar_->setGeometry((width() - bar.width()) / 2, area_.bottom() + 4, bar.width(), toolbarHeight);
    label_->setGeometry(width() - label_->width() - 4, area_.bottom() + 4, label_->width(), toolbarHeight);
}

void PreviewCtrl::resizeEvent(QResizeEvent*) {
    Layout();
    ApplyZoom(1);
}

void PreviewCtrl::ZoomIn() {
    double next;
    if (2 * kZoomStep > zoom_) {
        next = zoom_ * 2;
    } else if (zoom_ != fitZoom_) {
        next = zoom_ + kZoomStep;
    } else {
        next = kZoomStep * (std::floor(zoom_ / kZoomStep) + 1);
    }
    const double ratio = next / zoom_;
    zoom_ = next;
    ApplyZoom(ratio);
}

void PreviewCtrl::ZoomOut() {
    if (!CanZoomOut()) return;
    const double next = std::max(zoom_ - kZoomStep, fitZoom_);
    const double ratio = next / zoom_;
    zoom_ = next;
    ApplyZoom(ratio);
}

void PreviewCtrl::ApplyZoom(double ratio) {
    if (!pixels_ || pixels_->Empty()) {
        zoomed_ = QSize();
        canvas_->setGeometry(area_);
        cache_ = QImage();
        label_->setText(QStringLiteral(" "));
        UpdateButtons();
        canvas_->update();
        return;
    }
    zoomed_ = QSize(static_cast<int>(pixels_->width() * zoom_), static_cast<int>(pixels_->height() * zoom_));
    // Zooming keeps the point at the middle of the drawing area where it was.
    offset_ = QPointF(((area_.width() + 2 * offset_.x()) * ratio - area_.width()) / 2,
                      ((area_.height() + 2 * offset_.y()) * ratio - area_.height()) / 2);
    const int frame = 2;
    const int w = std::min(zoomed_.width() + frame, area_.width()), h = std::min(zoomed_.height() + frame, area_.height());
    canvas_->setGeometry(area_.left() + (area_.width() - w) / 2, area_.top() + (area_.height() - h) / 2, w, h);
    label_->setText(QStringLiteral("scale %1%").arg(static_cast<int>(zoom_ * 100)));
    UpdateButtons();
    Repaint(true);
}

void PreviewCtrl::ScrollBy(QPointF delta) {
    offset_ += delta;
    Repaint(true);
}

void PreviewCtrl::Render() {
    const QSize inside = canvas_->size() - QSize(2, 2);
    if (inside.isEmpty()) {
        cache_ = QImage();
        return;
    }
    const int visibleWidth = std::min(pixels_->width(), static_cast<int>(inside.width() / zoom_));
    const int visibleHeight = std::min(pixels_->height(), static_cast<int>(inside.height() / zoom_));
    // The visible part stays inside the picture.
    offset_.setX(std::clamp(offset_.x(), 0.0, (pixels_->width() - visibleWidth) * zoom_));
    offset_.setY(std::clamp(offset_.y(), 0.0, (pixels_->height() - visibleHeight) * zoom_));
    visible_ = Region{static_cast<int>(offset_.x() / zoom_), static_cast<int>(offset_.y() / zoom_), std::max(visibleWidth, 1),
                      std::max(visibleHeight, 1)};
    if (cache_.size() != inside) cache_ = QImage(inside, QImage::Format_RGB32);
    auto* screen = reinterpret_cast<uint32_t*>(cache_.bits());
    const auto screenStride = static_cast<size_t>(cache_.bytesPerLine() / 4);
    if (operation_ && output_) {
        operation_->Apply(*pixels_, *output_, visible_);
        StretchToScreen(*output_, visible_, screen, screenStride, cache_.width(), cache_.height());
        return;
    }
    scaled_.Render(visible_, zoom_, cache_);
}

void PreviewCtrl::PictureChanged() {
    scaled_.Changed();
    Repaint(true);
}

void PreviewCtrl::Repaint(bool full) {
    if (full && pixels_ && !pixels_->Empty()) Render();
    canvas_->update();
}

void PreviewCtrl::UpdateButtons() {
    zoomIn_->setEnabled(pixels_ && !pixels_->Empty());
    zoomOut_->setEnabled(CanZoomOut());
}

bool PreviewCtrl::PointInPicture(QPoint point) const {
    const QRect window = canvas_->geometry();
    return point.x() > window.left() && point.x() < window.right() && point.y() > window.top() && point.y() < window.bottom();
}

QColor PreviewCtrl::ColourAt(QPoint point) const {
    const QPoint inCache = point - canvas_->pos() - QPoint(1, 1);
    if (!cache_.rect().contains(inCache)) return QColor();
    return QColor(cache_.pixel(inCache));
}

}  // namespace lumivo

#include "rotate_dlg.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWhatsThis>

#include <algorithm>
#include <cstring>

#include "angle_dial.h"
#include "dialog_layout.h"
#include "levels.h"
#include "transform.h"

namespace lumivo {

namespace {

constexpr int kThumbnailSide = 220;

QRect CentredSquare(const QRect& area) {
    const int side = std::min(area.width(), area.height());
    return QRect(area.left() + (area.width() - side) / 2, area.top() + (area.height() - side) / 2, side, side);
}

QImage ToQImage(const Dib& dib) {
    QImage image(dib.width(), dib.height(), QImage::Format_RGBA8888);
    DibToRgba(dib, image.bits(), static_cast<size_t>(image.bytesPerLine()));
    return image;
}

// The turned picture with the white that the transform puts around it made clear: the turned
// shape, black on the same white, gives each pixel's opacity (partial along the edges).
QImage Cutout(const Dib& turned, const Dib& shape) {
    QImage image = ToQImage(turned);
    if (shape.width() != turned.width() || shape.height() != turned.height()) return image;
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) line[4 * x + 3] = static_cast<uchar>(255 - shape.Pixel(x, shape.height() - 1 - y).b);
    }
    return image;
}

}  // namespace

RotateThumbnail::RotateThumbnail(QWidget* parent) : QWidget(parent) {
    setFixedSize(kThumbnailSide, kThumbnailSide);
    worker_ = std::thread([this] { RenderLoop(); });
}

RotateThumbnail::~RotateThumbnail() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void RotateThumbnail::SetImage(const Dib& picture) {
    if (picture.Empty()) return;
    const double s = static_cast<double>(width()) / std::max(picture.width(), picture.height());
    Dib reduced;
    TransformDib(picture, Matrix2x2{s, 0, 0, s}, &reduced);
    Dib shape = Dib::Allocate(reduced.width(), reduced.height());
    if (!shape.Empty()) std::memset(shape.bits(), 0, shape.ImageSize());
    std::lock_guard lock(mutex_);
    reduced_ = std::move(reduced);
    shape_ = std::move(shape);
}

void RotateThumbnail::Request(int angle, bool flipHorizontally, bool flipVertically) {
    {
        std::lock_guard lock(mutex_);
        work_ = Work{angle, flipHorizontally, flipVertically, work_.serial + 1};
    }
    wake_.notify_all();
}

bool RotateThumbnail::Pending() const {
    std::lock_guard lock(mutex_);
    return shown_ != work_.serial;
}

void RotateThumbnail::RenderLoop() {
    unsigned done = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || work_.serial != done; });
        if (stop_) return;
        const Work work = work_;
        lock.unlock();
        Dib turned;
        // A newer request or the control closing stops this one at once.
        const auto superseded = [&](int) {
            std::lock_guard check(mutex_);
            return stop_ || work_.serial != work.serial ? -1 : 0;
        };
        const Matrix2x2 matrix = RotationMatrix(work.angle, work.flipH, work.flipV);
        Dib outline;
        const bool made = !reduced_.Empty() && TransformDib(reduced_, matrix, &turned, superseded) &&
                          TransformDib(shape_, matrix, &outline, superseded);
        QImage image = made ? Cutout(turned, outline) : QImage();
        lock.lock();
        done = work.serial;
        if (stop_) return;
        if (work_.serial != work.serial) continue;
        // Painting is the interface thread's: the image goes there (dropped if the control is gone).
        QMetaObject::invokeMethod(this, [this, image = std::move(image), serial = work.serial]() mutable { Show(std::move(image), serial); },
                                  Qt::QueuedConnection);
    }
}

void RotateThumbnail::Show(QImage image, unsigned serial) {
    prepared_ = std::move(image);
    {
        std::lock_guard lock(mutex_);
        shown_ = serial;
    }
    update();
}

void RotateThumbnail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect square = CentredSquare(rect());
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.fillRect(square, palette().color(QPalette::Base));
    if (prepared_.isNull()) return;
    // The square shrunk to the thumbnail's shape, still centred.
    const double ratio = static_cast<double>(prepared_.width()) / prepared_.height();
    QSize size = ratio >= 1 ? QSize(square.width(), static_cast<int>(square.width() / ratio))
                            : QSize(static_cast<int>(square.height() * ratio), square.height());
    const QRect target(square.left() + (square.width() - size.width()) / 2, square.top() + (square.height() - size.height()) / 2,
                       size.width(), size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, prepared_);
}

RotateArrow::RotateArrow(QWidget* parent) : QWidget(parent) { setFixedSize(140, 140); }

void RotateArrow::SetAngle(int angle) {
    angle_ = NormalizedAngle(angle);
    update();
}

void RotateArrow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect square = CentredSquare(rect()).adjusted(1, 1, -1, -1);
    const QPointF centre = QRectF(square).center();
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawEllipse(square);
    const int side = square.width();
    for (int a = 0; a < 360; a += 15) {
        const int length = a % 90 == 0 ? 15 : 6;
        const DialPoint outer = TurnPoint(DialPoint{0, -(side / 2) + 2}, a);
        const DialPoint inner = TurnPoint(DialPoint{0, -(side / 2) + 2 + length}, a);
        painter.setPen(QPen(palette().color(a % 90 == 0 ? QPalette::Text : QPalette::Mid), a % 90 == 0 ? 2 : 1));
        painter.drawLine(centre + QPointF(outer.x, outer.y), centre + QPointF(inner.x, inner.y));
    }
    QPainterPath arrow;
    const auto points = ArrowPoints(side, angle_);
    arrow.moveTo(centre + QPointF(points[0].x, points[0].y));
    for (size_t i = 1; i < points.size(); ++i) arrow.lineTo(centre + QPointF(points[i].x, points[i].y));
    arrow.closeSubpath();
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(palette().color(QPalette::Highlight));
    painter.drawPath(arrow);
}

void RotateArrow::SetFromPoint(QPoint point) {
    const QPoint centre = CentredSquare(rect()).center();
    SetAngle(AngleFromPoint(point.x() - centre.x(), point.y() - centre.y()));
    if (onAngleChanged) onAngleChanged(angle_);
}

void RotateArrow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    setCursor(Qt::CrossCursor);
    SetFromPoint(event->position().toPoint());
}

void RotateArrow::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) SetFromPoint(event->position().toPoint());
}

void RotateArrow::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    dragging_ = false;
    unsetCursor();
    SetFromPoint(event->position().toPoint());
    if (onReleased) onReleased();
}

RotateDlg::RotateDlg(const Dib& picture, QWidget* parent)
    : QDialog(parent),
      thumbnail_(new RotateThumbnail(this)),
      dial_(new RotateArrow(this)),
      angle_(new QSpinBox(this)),
      horizontal_(new QCheckBox(QStringLiteral("&Horizontal"), this)),
      vertical_(new QCheckBox(QStringLiteral("&Vertical"), this)) {
    setWindowTitle(QStringLiteral("Image rotation / flip"));
    setWhatsThis(QStringLiteral("Turns the picture clockwise by the angle set here and can mirror it. "
                                "The thumbnail shows the result before you choose OK."));
    thumbnail_->setWhatsThis(QStringLiteral("The picture as it will look, turned and flipped as set."));
    dial_->setWhatsThis(QStringLiteral("Click or drag on the dial to point the arrow: up leaves the picture upright, "
                                       "right turns it a quarter clockwise."));
    angle_->setWhatsThis(QStringLiteral("The angle to turn the picture by, clockwise, in degrees from 0 to 359."));
    horizontal_->setWhatsThis(QStringLiteral("Mirrors the picture from left to right."));
    vertical_->setWhatsThis(QStringLiteral("Mirrors the picture from top to bottom."));
    angle_->setRange(0, 359);
    angle_->setSuffix(QStringLiteral("\u00b0"));
    angle_->setKeyboardTracking(false);
    thumbnail_->SetImage(picture);
    dial_->onAngleChanged = [this](int angle) { angle_->setValue(angle); };
    dial_->onReleased = [this] { Changed(); };
    connect(angle_, &QSpinBox::valueChanged, this, [this] { Changed(); });
    connect(horizontal_, &QCheckBox::toggled, this, [this] { Changed(); });
    connect(vertical_, &QCheckBox::toggled, this, [this] { Changed(); });

    auto* angleRow = new QHBoxLayout;
    auto* angleLabel = new QLabel(QStringLiteral("&Angle:"), this);
    angleLabel->setBuddy(angle_);
    angleRow->addWidget(angleLabel);
    angleRow->addWidget(angle_);
    auto* controls = new QVBoxLayout;
    controls->addWidget(dial_, 0, Qt::AlignHCenter);
    controls->addLayout(angleRow);
    controls->addSpacing(8);
    controls->addWidget(new QLabel(QStringLiteral("Flip:"), this));
    controls->addWidget(horizontal_);
    controls->addWidget(vertical_);
    controls->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(thumbnail_, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(controls);
    QDialogButtonBox* buttons = DialogButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(top);
    layout->addWidget(buttons);
    Changed();
}

// Closed while shown, the dialog takes the focus from the angle box, which then reports its value:
// no longer to this dialog.
RotateDlg::~RotateDlg() { angle_->disconnect(this); }

void RotateDlg::contextMenuEvent(QContextMenuEvent* event) {
    QWidget* control = childAt(event->pos());
    ShowHelp(control ? control : this, event->globalPos());
}

void RotateDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_F1) {
        QDialog::keyPressEvent(event);
        return;
    }
    QWidget* control = focusWidget() ? focusWidget() : this;
    ShowHelp(control, control->mapToGlobal(control->rect().center()));
}

void RotateDlg::ShowHelp(QWidget* control, QPoint globalPoint) {
    while (control != this && control->whatsThis().isEmpty()) control = control->parentWidget();
    QWhatsThis::showText(globalPoint, control->whatsThis(), control);
}

int RotateDlg::Angle() const { return angle_->value(); }
bool RotateDlg::FlipHorizontally() const { return horizontal_->isChecked(); }
bool RotateDlg::FlipVertically() const { return vertical_->isChecked(); }

void RotateDlg::Changed() {
    dial_->SetAngle(angle_->value());
    thumbnail_->Request(Angle(), FlipHorizontally(), FlipVertically());
}

}  // namespace lumivo

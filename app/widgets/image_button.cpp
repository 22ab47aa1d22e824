#include "image_button.h"

#include <QPainter>

#include "skin.h"

namespace qv::ui {

CImageButton::CImageButton(int controlId, QWidget* parent) : QAbstractButton(parent), controlId_(controlId) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

bool CImageButton::LoadSkin(int imageNumber, int frameCount, bool redrawOnPress) {
    if (!skin_.isNull()) return true;
    // Qt repaints on press and release by itself, which is what redrawing on press asks for.
    (void)redrawOnPress;
    skin_ = Skin::LoadSkinImageOrWarn(imageNumber);
    frameCount_ = std::max(frameCount, 1);
    if (!skin_.isNull()) {
        QSizeF size = skin_.deviceIndependentSize();
        frameSize_ = QSize(int(size.width()) / (frameCount_ + disabledFrame_), int(size.height()));
        focusRect_ = QRect(QPoint(2, 2), QPoint(frameSize_.width() - 2, frameSize_.height() - 2));
    }
    setFixedSize(frameSize_);
    QString tip = Skin::Text(controlId_);
    if (!tip.isEmpty()) SetTooltipText(tip, true);
    return true;
}

void CImageButton::SetCheckStyle(bool twoState) {
    hoverHighlight_ = false;
    twoState_ = twoState;
}

void CImageButton::SetCheck(int value) {
    checked_ = value;
    update();
}

void CImageButton::SetTooltipText(const QString& text, bool activate) {
    setToolTip(activate ? text : QString());
}

int CImageButton::CurrentFrame() const {
    if (!isEnabled()) return disabledFrame_ ? frameCount_ : -1;
    if (isDown()) return frameCount_ - 1;
    if ((hoverHighlight_ && underMouse()) || checked_) return frameCount_ > 1 ? 1 : 0;
    return 0;
}

void CImageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    int frame = CurrentFrame();
    if (frame < 0) {
        painter.fillRect(rect(), Skin::Color(Skin::kBackground));
        return;
    }
    if (skin_.isNull()) return;
    double scale = skin_.devicePixelRatio();
    QRectF source(frame * frameSize_.width() * scale, 0, frameSize_.width() * scale, frameSize_.height() * scale);
    painter.drawPixmap(QRectF(QPointF(0, 0), QSizeF(frameSize_)), skin_, source);
    if (hasFocus() && focusPolicy() != Qt::NoFocus) {
        QColor ring = Skin::Color(Skin::kLabel);
        ring.setAlpha(170);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ring, 1.5));
        painter.setBrush(Qt::NoBrush);
        QRectF area = QRectF(focusRect_).adjusted(0.75, 0.75, -0.75, -0.75);
        painter.drawRoundedRect(area, std::min(area.height() / 2, 6.0), std::min(area.height() / 2, 6.0));
    }
}

void CImageButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    emit childFocused(controlId_);
}

void CImageButton::mouseDoubleClickEvent(QMouseEvent* event) {
    QAbstractButton::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

}  // namespace qv::ui

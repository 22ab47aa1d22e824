#include "progress_ctl.h"

#include <QApplication>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <cmath>

#include "skin.h"

namespace qv::ui {

namespace {

int ToColorRef(const QColor& color) {
    return color.red() | color.green() << 8 | color.blue() << 16;
}

}  // namespace

CMemDC::CMemDC(QPainter& target, const QRect& area)
    : target_(target), area_(area), offScreen_(target.device()->devType() != QInternal::Printer) {
    if (!offScreen_) return;
    qreal ratio = target.device()->devicePixelRatioF();
    pixmap_ = QPixmap(area.size() * ratio);
    pixmap_.setDevicePixelRatio(ratio);
    pixmap_.fill(Qt::transparent);
    painter_ = std::make_unique<QPainter>(&pixmap_);
    painter_->setRenderHints(target.renderHints());
    painter_->setFont(target.font());
    painter_->translate(-area.topLeft());
}

CMemDC::~CMemDC() {
    if (!offScreen_) return;
    painter_->end();
    target_.drawPixmap(area_.topLeft(), pixmap_);
}

CMyProgressCtl::CMyProgressCtl(QWidget* parent)
    : QWidget(parent), background_(ToColorRef(QApplication::palette().color(QPalette::Button))) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CMyProgressCtl::SetRange(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
    position_ = lower;
    update();
}

void CMyProgressCtl::SetPos(int position) {
    position_ = position;
    update();
}

int CMyProgressCtl::FilledWidth(int position, int lower, int upper, int width) {
    if (upper <= 0 || position <= lower || position > upper) return 0;
    if (position == upper) return width;
    return static_cast<int>(static_cast<double>(position) / upper * width);
}

QString CMyProgressCtl::PercentText(int position, int upper) {
    return QString::asprintf("%.0f%%", upper == 0 ? 0.0 : position * 100.0 / upper);
}

void CMyProgressCtl::paintEvent(QPaintEvent*) {
    QPainter target(this);
    CMemDC memory(target, rect());
    QPainter& dc = memory.dc();
    dc.setRenderHint(QPainter::Antialiasing);
    QRectF bar = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    qreal radius = std::min<qreal>(bar.height() / 2, 6);
    QPainterPath track;
    track.addRoundedRect(bar, radius, radius);
    dc.fillRect(rect(), parentWidget() ? parentWidget()->palette().color(QPalette::Window) : Qt::white);
    QColor trackColor = FromColorRef(background_);
    dc.fillPath(track, trackColor.lighter(112));
    int filled = FilledWidth(position_, lower_, upper_, width());
    if (filled > 0) {
        // As many bands as the end colour's strongest channel; fill up to the first band whose
        // right edge passes the filled width.
        QColor end = FromColorRef(endColor_);
        int bands = std::max({end.red(), end.green(), end.blue(), 1});
        double bandWidth = static_cast<double>(width()) / bands;
        double right = std::min<double>(width(), std::ceil(filled / bandWidth) * bandWidth);
        dc.save();
        dc.setClipPath(track);
        dc.fillRect(QRectF(0, 0, right, height()), FromColorRef(startColor_));
        dc.restore();
    }
    dc.setPen(QPen(trackColor.darker(125), 1));
    dc.setBrush(Qt::NoBrush);
    dc.drawPath(track);
    if (showPercent_) {
        dc.setPen(FromColorRef(textColor_));
        dc.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, PercentText(position_, upper_));
    }
}

}  // namespace qv::ui

#include "preview_control.h"

#include <QPainter>

#include "skin.h"

namespace qv::ui {

CMyImage::CMyImage(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent, false); }

bool CMyImage::LoadPicture(bool framed) {
    highlighted_ = false;
    const bool loaded = picture_.LoadPicture(path_, size(), framed);
    update();
    return loaded;
}

void CMyImage::ClearPicture() {
    path_.clear();
    picture_.ClearPicture();
    update();
}

void CMyImage::SetHighlighted(bool on) {
    highlighted_ = on;
    update();
}

void CMyImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor background = Skin::Color(Skin::kBackground);
    if (picture_.Framed()) {
        painter.fillRect(rect(), background);
        painter.setPen(highlighted_ ? QColor(0x80, 0x80, 0x80) : background);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (!picture_.HasPicture()) return;
    const QRect target = picture_.PictureRect();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture_.Display());
    if (picture_.Framed()) {
        painter.setPen(Qt::black);
        painter.drawRect(target.adjusted(-1, -1, 0, 0));
    }
}

}  // namespace qv::ui

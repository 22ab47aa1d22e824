#include "color_static.h"

#include <QPainter>

namespace lumivo {

void ColorStatic::SetColor(const QColor& colour) {
    colour_ = colour;
    update();
}

void ColorStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colour_);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace lumivo

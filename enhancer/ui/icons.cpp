#include "icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <tuple>

namespace lumivo {

namespace {

constexpr int kSide = 64;
const QColor kStroke(232, 232, 232);
const QColor kAccent(77, 163, 255);
const QColor kDisabled(110, 110, 110);

// A curved arrow round the centre, from start degrees through span degrees, its head at the end.
void Arc(QPainter& p, double start, double span) {
    const QRectF circle(14, 14, 36, 36);
    QPainterPath path;
    path.arcMoveTo(circle, start);
    path.arcTo(circle, start, span);
    p.drawPath(path);
    const QPointF end = path.currentPosition();
    const double angle = -(start + span) * M_PI / 180;
    const double direction = span > 0 ? -1 : 1;  // the tangent's sense along the arc
    const QPointF tangent(-std::sin(angle) * direction, std::cos(angle) * direction);
    const QPointF normal(std::cos(angle), std::sin(angle));
    QPainterPath head;
    head.moveTo(end + tangent * 10);
    head.lineTo(end + normal * 7);
    head.lineTo(end - normal * 7);
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
}

void Magnifier(QPainter& p, int sign) {
    p.drawEllipse(QRectF(12, 12, 30, 30));
    p.drawLine(QPointF(38, 38), QPointF(52, 52));
    if (sign == 0) return;
    p.drawLine(QPointF(20, 27), QPointF(34, 27));
    if (sign > 0) p.drawLine(QPointF(27, 20), QPointF(27, 34));
}

void Draw(QPainter& p, Tool tool) {
    switch (tool) {
    case Tool::Open: {
        QPainterPath folder;
        folder.moveTo(8, 48);
        folder.lineTo(8, 16);
        folder.lineTo(24, 16);
        folder.lineTo(29, 21);
        folder.lineTo(50, 21);
        folder.lineTo(50, 28);
        p.drawPath(folder);
        QPainterPath front;
        front.moveTo(8, 48);
        front.lineTo(16, 29);
        front.lineTo(57, 29);
        front.lineTo(49, 48);
        front.closeSubpath();
        p.drawPath(front);
        break;
    }
    case Tool::Save:
        p.drawRoundedRect(QRectF(12, 12, 40, 40), 4, 4);
        p.drawRect(QRectF(21, 12, 20, 12));
        p.drawRect(QRectF(19, 34, 26, 18));
        break;
    case Tool::Undo: Arc(p, -30, 240); break;
    case Tool::Redo: Arc(p, 210, -240); break;
    case Tool::ZoomIn: Magnifier(p, 1); break;
    case Tool::ZoomOut: Magnifier(p, -1); break;
    case Tool::ZoomFit:
        for (auto [x, y, dx, dy] : {std::tuple{10, 10, 1, 1}, {54, 10, -1, 1}, {10, 54, 1, -1}, {54, 54, -1, -1}}) {
            p.drawLine(QPointF(x, y), QPointF(x + 12 * dx, y));
            p.drawLine(QPointF(x, y), QPointF(x, y + 12 * dy));
        }
        p.drawRect(QRectF(22, 24, 20, 16));
        break;
    case Tool::Rotate: Arc(p, 120, -280); break;
    case Tool::RotateLeft: Arc(p, 60, 280); break;
    case Tool::FlipHorizontal: {
        QPainterPath left, right;
        left.moveTo(28, 14);
        left.lineTo(28, 50);
        left.lineTo(8, 50);
        left.closeSubpath();
        right.moveTo(36, 14);
        right.lineTo(36, 50);
        right.lineTo(56, 50);
        right.closeSubpath();
        p.drawPath(left);
        p.fillPath(right, kAccent);
        break;
    }
    case Tool::Previous:
        p.drawLine(QPointF(38, 14), QPointF(20, 32));
        p.drawLine(QPointF(20, 32), QPointF(38, 50));
        break;
    case Tool::Next:
        p.drawLine(QPointF(26, 14), QPointF(44, 32));
        p.drawLine(QPointF(44, 32), QPointF(26, 50));
        break;
    case Tool::Info:
        p.drawEllipse(QRectF(10, 10, 44, 44));
        p.drawLine(QPointF(32, 28), QPointF(32, 44));
        p.drawPoint(QPointF(32, 20));
        break;
    case Tool::ActualPixels:
        p.drawRect(QRectF(10, 14, 44, 36));
        p.drawLine(QPointF(24, 24), QPointF(24, 40));
        p.drawLine(QPointF(40, 24), QPointF(40, 40));
        p.drawPoint(QPointF(32, 28));
        p.drawPoint(QPointF(32, 37));
        break;
    case Tool::Colours: {
        // Three overlapping circles: red, green and blue light.
        const QColor colours[] = {QColor(255, 96, 96), QColor(96, 220, 120), QColor(96, 150, 255)};
        const QPointF centres[] = {QPointF(24, 24), QPointF(40, 24), QPointF(32, 38)};
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(p.pen().color() == kDisabled ? kDisabled : colours[i], 4));
            p.drawEllipse(centres[i], 13, 13);
        }
        break;
    }
    case Tool::Sharpen: {
        QPainterPath triangle;
        triangle.moveTo(32, 8);
        triangle.lineTo(54, 52);
        triangle.lineTo(10, 52);
        triangle.closeSubpath();
        p.drawPath(triangle);
        p.drawLine(QPointF(32, 8), QPointF(32, 52));
        break;
    }
    case Tool::RedEye: {
        QPainterPath eye;
        eye.moveTo(6, 32);
        eye.quadTo(32, 6, 58, 32);
        eye.quadTo(32, 58, 6, 32);
        p.drawPath(eye);
        p.setBrush(p.pen().color() == kDisabled ? kDisabled : QColor(235, 70, 70));
        p.drawEllipse(QPointF(32, 32), 8, 8);
        p.setBrush(Qt::NoBrush);
        break;
    }
    case Tool::Resize:
        p.drawRect(QRectF(8, 24, 26, 30));
        p.drawLine(QPointF(30, 28), QPointF(54, 8));
        p.drawLine(QPointF(54, 8), QPointF(40, 8));
        p.drawLine(QPointF(54, 8), QPointF(54, 22));
        break;
    case Tool::Crop:
        p.drawLine(QPointF(18, 6), QPointF(18, 46));
        p.drawLine(QPointF(18, 46), QPointF(58, 46));
        p.drawLine(QPointF(6, 18), QPointF(46, 18));
        p.drawLine(QPointF(46, 18), QPointF(46, 58));
        break;
    case Tool::Print:
        p.drawRect(QRectF(18, 8, 28, 14));
        p.drawRoundedRect(QRectF(8, 22, 48, 22), 4, 4);
        p.drawRect(QRectF(18, 36, 28, 20));
        break;
    case Tool::Hand: {
        QPainterPath hand;
        hand.moveTo(20, 56);
        hand.lineTo(12, 36);
        hand.lineTo(20, 32);
        hand.lineTo(22, 14);
        hand.lineTo(28, 14);
        hand.lineTo(30, 10);
        hand.lineTo(36, 10);
        hand.lineTo(38, 14);
        hand.lineTo(44, 16);
        hand.lineTo(50, 22);
        hand.lineTo(50, 44);
        hand.lineTo(42, 56);
        hand.closeSubpath();
        p.drawPath(hand);
        break;
    }
    case Tool::Brush:
        p.drawLine(QPointF(54, 8), QPointF(28, 36));
        p.drawEllipse(QRectF(12, 36, 18, 18));
        break;
    case Tool::Picker:
        p.drawLine(QPointF(10, 54), QPointF(38, 26));
        p.drawLine(QPointF(30, 20), QPointF(44, 34));
        p.drawEllipse(QRectF(38, 10, 16, 16));
        break;
    case Tool::Palette:
        p.drawEllipse(QRectF(8, 10, 48, 44));
        for (const QPointF& dot : {QPointF(22, 24), QPointF(34, 20), QPointF(44, 28), QPointF(22, 38)}) p.drawPoint(dot);
        break;
    }
}

QPixmap Render(Tool tool, const QColor& colour) {
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    Draw(p, tool);
    return pixmap;
}

}  // namespace

QIcon ToolIcon(Tool tool) {
    QIcon icon;
    icon.addPixmap(Render(tool, kStroke), QIcon::Normal);
    icon.addPixmap(Render(tool, kDisabled), QIcon::Disabled);
    return icon;
}

QIcon ProgramIcon() {
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 8, 0, 56);
    sky.setColorAt(0, QColor(255, 170, 90));
    sky.setColorAt(1, QColor(120, 60, 160));
    p.setBrush(sky);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(4, 8, 56, 48), 8, 8);
    p.setBrush(QColor(30, 30, 40));
    QPainterPath hills;
    hills.moveTo(4, 48);
    hills.lineTo(22, 30);
    hills.lineTo(34, 42);
    hills.lineTo(44, 34);
    hills.lineTo(60, 48);
    hills.lineTo(60, 56);
    hills.lineTo(4, 56);
    hills.closeSubpath();
    p.drawPath(hills);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(245, 245, 245), 4));
    p.drawEllipse(QRectF(30, 12, 20, 20));
    return QIcon(pixmap);
}

}  // namespace lumivo

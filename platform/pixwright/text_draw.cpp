#include "text_draw.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace pixwright {

namespace {

constexpr int kDefaultPoints = 12;
constexpr int kMaxPoints = 1500;

QFont MakeFont(const PlainFont& font) {
    QFont qfont(QString::fromUtf8(font.FaceName ? font.FaceName : ""));
    // Scripts hand over negative sizes for fonts they made themselves; the magnitude is meant.
    const int magnitude = font.PointSize == INT_MIN ? kMaxPoints : std::abs(font.PointSize);
    const int points = magnitude > 0 ? std::min(magnitude, kMaxPoints) : kDefaultPoints;
    qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))));
    qfont.setStyleStrategy(QFont::PreferAntialias);
    return qfont;
}

int Flags(const PlainFont& font) {
    const int column = font.Alignment >= 0 && font.Alignment <= 8 ? font.Alignment % 3 : 1;
    const int horizontal = column == 0 ? Qt::AlignLeft : column == 1 ? Qt::AlignHCenter : Qt::AlignRight;
    return horizontal | Qt::AlignTop;
}

}  // namespace

QSize MeasureText(const PlainFont& font, const QString& text) {
    const QFontMetrics metrics(MakeFont(font));
    return metrics.boundingRect(QRect(0, 0, 0, 0), Flags(font), text).size();
}

void DrawTextBlock(QImage& image, const PlainFont& font, const QString& text, const QRect& block, Rgba colour, int opacity) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setOpacity(std::clamp(opacity, 0, 255) / 255.0);
    painter.setFont(MakeFont(font));
    painter.setPen(QColor(colour.r, colour.g, colour.b));
    painter.drawText(block, Flags(font), text);
}

}  // namespace pixwright

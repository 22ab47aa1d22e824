// Text drawn with Qt's font engine; fontconfig substitutes faces that are not installed.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include "bitmap.h"
#include "plain_image.h"

namespace pixwright {

// The size of the text block (lines broken at "\n").
QSize MeasureText(const PlainFont& font, const QString& text);
// Draws the block into block, which has the size MeasureText gave; lines are aligned by the
// font's column.
void DrawTextBlock(QImage& image, const PlainFont& font, const QString& text, const QRect& block, Rgba colour, int opacity);

}  // namespace pixwright

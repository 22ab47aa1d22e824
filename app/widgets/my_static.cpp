#include "my_static.h"

#include <QPainter>

#include "skin.h"

namespace qv::ui {

QString FitTextWithEllipsis(const QString& text, int width, const QFontMetrics& metrics) {
    QStringList words = text.split(' ', Qt::SkipEmptyParts);
    QString fitting;
    for (const QString& word : words) {
        QString longer = fitting.isEmpty() ? word : fitting + ' ' + word;
        if (metrics.horizontalAdvance(longer) > width) return fitting + "...";
        fitting = longer;
    }
    return fitting;
}

CMyStatic::CMyStatic(QWidget* parent) : QWidget(parent) {}

void CMyStatic::SetStaticText(const QString& text) {
    text_ = fit_ ? FitTextWithEllipsis(text, width(), fontMetrics()) : text;
    background_ = Skin::Color(Skin::kBackground);
    textColor_ = Skin::Color(Skin::kText);
    update();
}

void CMyStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    painter.setPen(textColor_);
    painter.setFont(parentWidget() ? parentWidget()->font() : font());
    painter.drawText(rect(), format_ | Qt::TextWordWrap, text_);
}

}  // namespace qv::ui

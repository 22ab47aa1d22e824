// A colour swatch: its colour, framed by one black pixel.
#pragma once

#include <QColor>
#include <QWidget>

namespace lumivo {

class ColorStatic : public QWidget {
public:
    explicit ColorStatic(QWidget* parent = nullptr) : QWidget(parent) {}

    void SetColor(const QColor& colour);
    QColor Color() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_ = Qt::black;
};

}  // namespace lumivo

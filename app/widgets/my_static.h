// CMyStatic: a text in the skin colours that shortens itself with "..." to fit its width.
#pragma once

#include <QFontMetrics>
#include <QWidget>

namespace qv::ui {

// The words of text (split at blanks, runs of blanks counting as one) that fit width, each next
// word added with one blank while the whole still fits; at the first that does not, "..." is
// appended to what fits.
QString FitTextWithEllipsis(const QString& text, int width, const QFontMetrics& metrics);

class CMyStatic : public QWidget {
    Q_OBJECT
public:
    explicit CMyStatic(QWidget* parent = nullptr);

    void SetStaticText(const QString& text);
    // Qt alignment flags; word wrap is always added.
    void SetFormat(int alignment) { format_ = alignment; }
    void SetFitWithEllipsis(bool on) { fit_ = on; }
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    int format_ = 0;
    bool fit_ = true;
    QColor background_;
    QColor textColor_;
};

}  // namespace qv::ui

// CMyProgressCtl: a progress bar filled band by band in its start colour, optionally with the
// percentage centred on it, drawn off-screen through CMemDC.
//
// CMemDC: draws into an off-screen copy of an area and copies it to the target when it goes,
// unless the target is a printer, which is drawn on directly.
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <memory>

namespace qv::ui {

class CMemDC {
public:
    CMemDC(QPainter& target, const QRect& area);
    ~CMemDC();
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    QPainter& dc() { return offScreen_ ? *painter_ : target_; }
    bool offScreen() const { return offScreen_; }

private:
    QPainter& target_;
    QRect area_;
    bool offScreen_;
    QPixmap pixmap_;
    std::unique_ptr<QPainter> painter_;
};

class CMyProgressCtl : public QWidget {
    Q_OBJECT
public:
    explicit CMyProgressCtl(QWidget* parent = nullptr);

    // Also moves the position to lower.
    void SetRange(int lower, int upper);
    void SetPos(int position);
    int GetPos() const { return position_; }
    void SetStep(int step) { step_ = step; }
    void StepIt() { SetPos(position_ + step_); }
    // Colours as COLORREF values.
    void SetStartColor(int colorRef) { startColor_ = colorRef; }
    void SetEndColor(int colorRef) { endColor_ = colorRef; }
    void SetBkColor(int colorRef) { background_ = colorRef; }
    void SetTextColor(int colorRef) { textColor_ = colorRef; }
    void SetShowPercent(bool on) { showPercent_ = on; }

    // The width that a position fills of a bar of that width: position / upper of it strictly
    // between the bounds, the whole width at the upper bound, none at or below the lower bound
    // or above the upper one.
    static int FilledWidth(int position, int lower, int upper, int width);
    // The text drawn on the bar, such as "50%".
    static QString PercentText(int position, int upper);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int lower_ = 0;
    int upper_ = 100;
    int step_ = 10;
    int position_ = 0;
    int startColor_ = 255;
    int endColor_ = 0xFF0000;
    int background_;
    int textColor_ = 0xFFFFFF;
    bool showPercent_ = false;
};

}  // namespace qv::ui

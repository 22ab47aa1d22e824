// CImageButton: a push button that paints itself from a horizontal strip of frames in a skin
// image: frame 0 at rest, frame 1 while hovered or checked, the last regular frame while
// pressed, and, when the strip has one, a disabled frame after them.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace qv::ui {

class CImageButton : public QAbstractButton {
    Q_OBJECT
public:
    // controlId names the button: its tooltip is the text of that number.
    explicit CImageButton(int controlId, QWidget* parent = nullptr);

    // Set before LoadSkin: the strip has one more frame for the disabled state.
    void SetDisabledFrame(bool hasDisabledFrame) { disabledFrame_ = hasDisabledFrame ? 1 : 0; }
    // Loads the strip once (a second call does nothing) and sizes the button to one frame.
    bool LoadSkin(int imageNumber, int frameCount, bool redrawOnPress);
    void SetHoverHighlight(bool on) { hoverHighlight_ = on; }
    // A two-state button: no hover frame, the check state shows frame 1.
    void SetCheckStyle(bool twoState);
    int GetCheck() const { return checked_; }
    void SetCheck(int value);
    void SetTooltipText(const QString& text, bool activate);
    void SetFocusRect(const QRect& rect) { focusRect_ = rect; }

    int controlId() const { return controlId_; }
    QSize frameSize() const { return frameSize_; }
    // The frame that paints in the current state, -1 for the plain background.
    int CurrentFrame() const;

    QSize sizeHint() const override { return frameSize_; }

signals:
    // Sent to the owner while the button has the focus.
    void childFocused(int controlId);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int controlId_;
    QPixmap skin_;
    int frameCount_ = 0;
    int disabledFrame_ = 0;
    QSize frameSize_{0, 0};
    QRect focusRect_;
    bool hoverHighlight_ = true;
    bool twoState_ = false;
    int checked_ = 0;
};

}  // namespace qv::ui

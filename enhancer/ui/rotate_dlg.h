// "Image rotation / flip": an angle set on a dial or typed, two flips, and a thumbnail of the
// result that a worker thread computes while the interface stays live; each control explains
// itself on request.
#pragma once

#include <QDialog>
#include <QImage>
#include <QWidget>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "dib.h"

class QCheckBox;
class QSpinBox;

namespace lumivo {

// The thumbnail: a reduced copy of the picture turned and flipped on a worker, clear around the
// turned picture; the result is handed to the interface thread, which paints it. The worker stops and is joined with the control.
class RotateThumbnail : public QWidget {
public:
    explicit RotateThumbnail(QWidget* parent = nullptr);
    ~RotateThumbnail() override;

    // Reduces the picture to the control's width (before the first request).
    void SetImage(const Dib& picture);
    // Asks for the thumbnail of a turn and flips; a request still being computed gives way.
    void Request(int angle, bool flipHorizontally, bool flipVertically);
    const QImage& Prepared() const { return prepared_; }
    // Requests not yet shown.
    bool Pending() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Work {
        int angle = 0;
        bool flipH = false, flipV = false;
        unsigned serial = 0;
    };
    void RenderLoop();
    void Show(QImage image, unsigned serial);

    Dib reduced_;  // written before the first request only, as is its shape
    Dib shape_;    // black over the reduced picture's size: turned, it outlines the turned picture
    QImage prepared_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    Work work_;
    unsigned shown_ = 0;
    bool stop_ = false;
    std::thread worker_;
};

// The angle dial: ticks every 15 degrees and an arrow; pressing and dragging sets the angle.
class RotateArrow : public QWidget {
public:
    explicit RotateArrow(QWidget* parent = nullptr);
    void SetAngle(int angle);
    int Angle() const { return angle_; }
    std::function<void(int)> onAngleChanged;  // while dragging
    std::function<void()> onReleased;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetFromPoint(QPoint point);
    int angle_ = 0;
    bool dragging_ = false;
};

class RotateDlg : public QDialog {
public:
    RotateDlg(const Dib& picture, QWidget* parent = nullptr);
    ~RotateDlg() override;

    int Angle() const;
    bool FlipHorizontally() const;
    bool FlipVertically() const;

    RotateThumbnail* Thumbnail() const { return thumbnail_; }
    RotateArrow* Dial() const { return dial_; }
    QSpinBox* AngleEdit() const { return angle_; }
    QCheckBox* HorizontalBox() const { return horizontal_; }
    QCheckBox* VerticalBox() const { return vertical_; }

protected:
    // Context help: a right click, or F1 on the control with the focus, explains that control.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Changed();
    // Shows, beside the point, the help of the control or of the nearest parent that has one.
    void ShowHelp(QWidget* control, QPoint globalPoint);

    RotateThumbnail* thumbnail_;
    RotateArrow* dial_;
    QSpinBox* angle_;
    QCheckBox* horizontal_;
    QCheckBox* vertical_;
};

}  // namespace lumivo

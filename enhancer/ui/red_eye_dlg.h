// "Red eye editing": a brush painted over red pupils in a preview, with its own undo and redo of
// strokes, a soft or hard edge, and either the eye-colour mix or a custom colour picked from a
// palette or from the picture.
#pragma once

#include <QDialog>

#include "dib.h"
#include "operation.h"
#include "preview_ctrl.h"
#include "red_eye.h"

class QAction;
class QLabel;
class QRadioButton;
class QSlider;

namespace lumivo {

class ColorStatic;
class DlgToolBar;
class RedEyeCtrl;

// The brush outline over the preview, round the mouse.
class RedEyeOperation : public COperation {
public:
    explicit RedEyeOperation(const RedEyeCtrl& control) : control_(control) {}
    void DrawOverlay(QPainter& painter) override;

private:
    const RedEyeCtrl& control_;
};

class RedEyeCtrl : public PreviewCtrl {
public:
    explicit RedEyeCtrl(QWidget* parent = nullptr);

    // pixels: the working copy that strokes change (not owned).
    void SetPicture(Dib* pixels);

    RedEyeBrush brush;
    std::function<void(QColor)> onColourPicked;

    void SetBrushMode(bool on);
    bool BrushMode() const { return brushMode_; }
    void SetTemporaryDrag(bool on);
    void SetPickMode(bool on);
    bool PickMode() const { return pickMode_; }
    void Undo();
    void Redo();
    const StrokeHistory& History() const { return history_; }
    // The brush circle's centre in the drawing window, and whether to draw it.
    QPointF MousePosition() const { return mouse_; }
    bool ShowsBrush() const { return brushMode_ && !temporaryDrag_ && !pickMode_ && inside_; }

    QAction* BrushAction() const { return useBrush_; }
    QAction* DragAction() const { return dragImage_; }
    QAction* UndoAction() const { return undo_; }
    QAction* RedoAction() const { return redo_; }

protected:
    bool CanvasMouse(QMouseEvent* event) override;

private:
    void Stamp(QPointF mouse, bool begin);
    void UpdateToolButtons();

    RedEyeOperation operation_;
    Dib* pixels_ = nullptr;
    StrokeHistory history_;
    bool brushMode_ = false, temporaryDrag_ = false, pickMode_ = false, painting_ = false, inside_ = false;
    QPointF mouse_;
    QAction* dragImage_;
    QAction* useBrush_;
    QAction* undo_;
    QAction* redo_;
};

class RedEyeDlg : public QDialog {
public:
    // picture: the document's (not owned, only read).
    RedEyeDlg(const Dib& picture, QWidget* parent = nullptr);

    // The retouched copy, after OK.
    Dib Result() const { return working_.Clone(); }
    const Dib& Working() const { return working_; }

    RedEyeCtrl* Control() const { return control_; }
    QSlider* SizeSlider() const { return size_; }
    QSlider* SharpnessSlider() const { return sharpness_; }
    QSlider* EyeColourSlider() const { return eyeColour_; }
    QLabel* SizeLabel() const { return sizeLabel_; }
    QRadioButton* CustomButton() const { return custom_; }
    QRadioButton* EyeColourButton() const { return eye_; }
    ColorStatic* Swatch() const { return swatch_; }
    QAction* PickFromImageAction() const { return pickImage_; }
    QWidget* Tips() const { return tips_; }
    void ToggleTips();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SlidersChanged();
    void SetCustomMode(bool custom);

    Dib working_;
    RedEyeCtrl* control_;
    QSlider* size_;
    QSlider* sharpness_;
    QSlider* eyeColour_;
    QLabel* sizeLabel_;
    QLabel* sharpnessLabel_;
    QRadioButton* eye_;
    QRadioButton* custom_;
    ColorStatic* swatch_;
    DlgToolBar* swatchBar_;
    QAction* pickPalette_;
    QAction* pickImage_;
    QWidget* tips_ = nullptr;
};

}  // namespace lumivo

// "Image sharpening / blurring": one slider from blurring to full sharpening, previewed at 1:1 on
// the part of the picture on view.
#pragma once

#include <QDialog>

#include "dib.h"
#include "sharpen_operation.h"

class QLabel;
class QSlider;

namespace lumivo {

class PreviewCtrl;

class SharpenDlg : public QDialog {
public:
    // picture: the document's (not owned); operation: prepared for it (not owned), its amount
    // set to 0 here and to the slider's as it moves.
    SharpenDlg(const Dib& picture, SharpenOperation& operation, QWidget* parent = nullptr);

    QSlider* Slider() const { return slider_; }
    QLabel* AmountLabel() const { return label_; }
    PreviewCtrl* Preview() const { return preview_; }

private:
    void AmountChanged(int position);

    SharpenOperation& operation_;
    Dib previewOutput_;
    PreviewCtrl* preview_;
    QSlider* slider_;
    QLabel* label_;
};

}  // namespace lumivo

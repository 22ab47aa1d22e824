// "Resize image": the new width and height in percent or pixels, optionally locked to the
// picture's shape.
#pragma once

#include <QDialog>

#include "resize_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace lumivo {

class ResizeDlg : public QDialog {
public:
    ResizeDlg(int sourceWidth, int sourceHeight, QWidget* parent = nullptr);

    const ResizeSettings& Settings() const { return settings_; }
    QLineEdit* WidthEdit() const { return width_; }
    QLineEdit* HeightEdit() const { return height_; }
    QComboBox* UnitList() const { return unit_; }
    QCheckBox* LockBox() const { return lock_; }
    QLabel* WidthLabel() const { return widthLabel_; }
    QLabel* HeightLabel() const { return heightLabel_; }

    // OK: closes only with a size that can be made.
    void accept() override;

private:
    void Refresh(bool edits);

    ResizeSettings settings_;
    QComboBox* unit_;
    QLineEdit* width_;
    QLineEdit* height_;
    QLabel* widthLabel_;
    QLabel* heightLabel_;
    QCheckBox* lock_;
    bool refreshing_ = false;
};

}  // namespace lumivo

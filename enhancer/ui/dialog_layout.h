// What Lumivo's dialogs share in their layout: the buttons below, and for the tools that work on
// the picture in a view of their own, the view on the left taking the room with the settings in a
// column on its right.
#pragma once

#include <QDialogButtonBox>

#include <initializer_list>

class QDialog;
class QWidget;

namespace lumivo {

// The dialog's buttons, which accept or reject it.
QDialogButtonBox* DialogButtons(QDialog& dialog, QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

// Lays the dialog out at its natural size, so that the view knows its final size, with OK and
// Cancel below; answers those buttons, to which a dialog may add buttons of its own.
QDialogButtonBox* LayOutPictureDialog(QDialog& dialog, QWidget* view, std::initializer_list<QWidget*> settings);

}  // namespace lumivo

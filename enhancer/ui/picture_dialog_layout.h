// The layout of the tools' dialogs that work on the picture in a view of their own: the view on
// the left taking the room, the settings in a column on its right, OK and Cancel below.
#pragma once

#include <initializer_list>

class QDialog;
class QDialogButtonBox;
class QWidget;

namespace lumivo {

// Lays the dialog out at its natural size, so that the view knows its final size; answers the
// button box, to which a dialog may add buttons of its own.
QDialogButtonBox* LayOutPictureDialog(QDialog& dialog, QWidget* view, std::initializer_list<QWidget*> settings);

}  // namespace lumivo

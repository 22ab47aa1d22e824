// Printing by Lumivo itself: the picture at the page's top-left corner at 300 dots per inch (a
// picture larger than the page brought onto it), and the note that recommends Ombrel.
#pragma once

#include <QDialog>

#include "dib.h"

class QCheckBox;
class QPrinter;

namespace lumivo {

class HyperLink;

// Draws the picture on one page; false when the printer cannot be painted on.
bool PrintPicture(QPrinter& printer, const Dib& picture);

// "Note": printing is better with Ombrel; "Don't show this message again".
class NoPrinterDlg : public QDialog {
public:
    explicit NoPrinterDlg(QWidget* parent = nullptr);
    QCheckBox* DontShowBox() const { return dontShow_; }
    // OK keeps the check box's state for the next print.
    void accept() override;

private:
    HyperLink* link_;
    QCheckBox* dontShow_;
};

}  // namespace lumivo

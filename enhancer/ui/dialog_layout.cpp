#include "dialog_layout.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace lumivo {

QDialogButtonBox* DialogButtons(QDialog& dialog, QDialogButtonBox::StandardButtons buttons) {
    auto* box = new QDialogButtonBox(buttons, &dialog);
    // accept() as the dialog overrides it, where it checks its entries first.
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return box;
}

QDialogButtonBox* LayOutPictureDialog(QDialog& dialog, QWidget* view, std::initializer_list<QWidget*> settings) {
    QDialogButtonBox* buttons = DialogButtons(dialog);
    auto* side = new QVBoxLayout;
    for (QWidget* widget : settings) side->addWidget(widget);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(view, 1);
    top->addSpacing(8);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);
    dialog.resize(dialog.sizeHint());
    layout->activate();
    return buttons;
}

}  // namespace lumivo

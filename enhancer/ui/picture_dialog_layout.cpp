#include "picture_dialog_layout.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace lumivo {

QDialogButtonBox* LayOutPictureDialog(QDialog& dialog, QWidget* view, std::initializer_list<QWidget*> settings) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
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

#include "sharpen_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include "dialog_layout.h"
#include "preview_ctrl.h"
#include "sharpen.h"

namespace lumivo {

SharpenDlg::SharpenDlg(const Dib& picture, SharpenOperation& operation, QWidget* parent)
    : QDialog(parent),
      operation_(operation),
      previewOutput_(picture.Clone()),
      preview_(new PreviewCtrl(this)),
      slider_(new QSlider(Qt::Horizontal, this)),
      label_(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Image sharpening / blurring"));
    operation_.SetAmount(0);
    preview_->setMinimumSize(480, 360);
    slider_->setRange(0, 200);
    slider_->setPageStep(10);
    slider_->setValue(operation_.Amount() + 100);
    label_->setMinimumWidth(label_->fontMetrics().horizontalAdvance(QStringLiteral("Amount -100%")) + 8);
    auto* blur = new QLabel(QStringLiteral("Blur"), this);
    auto* sharpen = new QLabel(QStringLiteral("Sharpen"), this);
    connect(slider_, &QSlider::valueChanged, this, [this](int position) { AmountChanged(position); });

    auto* row = new QHBoxLayout;
    row->addWidget(label_);
    row->addWidget(blur);
    row->addWidget(slider_, 1);
    row->addWidget(sharpen);
    QDialogButtonBox* buttons = DialogButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(preview_, 1);
    layout->addLayout(row);
    layout->addWidget(buttons);
    resize(sizeHint());
    layout->activate();
    preview_->InitPreview(&picture, &previewOutput_, &operation_, false);
    AmountChanged(slider_->value());
}

void SharpenDlg::AmountChanged(int position) {
    operation_.SetAmount(SharpenAmountFromSlider(position));
    label_->setText(QStringLiteral("Amount %1%").arg(operation_.Amount()));
    preview_->Repaint(true);
}

}  // namespace lumivo

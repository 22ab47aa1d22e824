#include "create_folder_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "image_button.h"
#include "skin.h"

namespace qv::publish {

namespace {
constexpr int kLabelImage = 260, kOkImage = 261, kCancelImage = 262;
}  // namespace

CCreateFTPFolder::CCreateFTPFolder(QWidget* parent) : ui::CMyDlg(parent), edit_(new QLineEdit(this)) {
    setWindowTitle("Create FTP folder");
    setStyleSheet(ui::Skin::FieldStyleSheet());
    auto* label = new QLabel(this);
    // The caption's strip holds its frame, then its disabled frame.
    const QPixmap strip = ui::Skin::LoadSkinImageOrWarn(kLabelImage);
    QPixmap caption = strip.copy(0, 0, strip.width() / 2, strip.height());
    caption.setDevicePixelRatio(strip.devicePixelRatio());
    label->setPixmap(caption);
    edit_->setObjectName("edit1015");
    edit_->setMinimumWidth(300);
    auto* ok = new ui::CImageButton(1, this);
    ok->LoadSkin(kOkImage, 3, true);
    auto* cancel = new ui::CImageButton(2, this);
    cancel->LoadSkin(kCancelImage, 3, true);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(label);
    layout->addWidget(edit_);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    connect(ok, &QAbstractButton::clicked, this, &CCreateFTPFolder::OnOK);
    connect(edit_, &QLineEdit::returnPressed, this, &CCreateFTPFolder::OnOK);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    edit_->setFocus();
}

void CCreateFTPFolder::OnOK() {
    name_ = edit_->text();
    accept();
}

}  // namespace qv::publish

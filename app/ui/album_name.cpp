#include "album_name.h"

#include "string_table.h"
#include "user_prompt.h"

namespace qv::ui {

namespace {
constexpr int kOkImage = 228;
}  // namespace

CAlbumName::CAlbumName(const QString& label, QWidget* parent) : CMyDlg(parent) {
    setFixedSize(360, 150);
    label_ = new CMyStatic(this);
    label_->setObjectName("label1098");
    label_->setGeometry(24, 20, 312, 22);
    edit_ = new QLineEdit(this);
    edit_->setObjectName("edit1096");
    edit_->setGeometry(24, 50, 312, 28);
    ok_ = new CImageButton(1, this);
    ok_->LoadSkin(kOkImage, 3, true);
    ok_->move(width() - 24 - ok_->width(), height() - 16 - ok_->height());
    connect(ok_, &QAbstractButton::clicked, this, &CAlbumName::OnOK);
    connect(edit_, &QLineEdit::returnPressed, this, &CAlbumName::OnOK);
    label_->SetStaticText(label);
}

void CAlbumName::SetName(const QString& name) {
    name_ = name;
    if (!name.isEmpty()) edit_->setText(name);
}

void CAlbumName::OnOK() {
    name_ = edit_->text();
    if (!name_.isEmpty()) {
        done(QDialog::Accepted);
        return;
    }
    UserPrompt().Ask(wizard::LoadString(wizard::text::kEmptyAlbumName), PromptButtons::Ok, PromptIcon::Warning);
    done(kEmptyName);
}

bool AskAlbumName(const QString& label, QString* text, QWidget* parent) {
    CAlbumName dialog(label, parent);
    dialog.SetName(*text);
    if (dialog.exec() != QDialog::Accepted) return false;
    *text = dialog.name();
    return true;
}

}  // namespace qv::ui

#include "qt_prompt.h"

#include <QFileDialog>
#include <QMessageBox>

#include "controls.h"
#include "skin.h"
#include "string_table.h"
#include "user_prompt.h"

namespace qv::ui {

// --- CAlbumName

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

// --- CQtUserPrompt

QString QtFileFilter(const std::string& filter) {
    QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        filters << (parts[i].contains('(') ? parts[i].section('(', 0, 0).trimmed() : parts[i]) + " (" + patterns + ")";
    }
    return filters.join(";;");
}

PromptAnswer CQtUserPrompt::Ask(const std::string& text, PromptButtons buttons, PromptIcon icon) {
    QMessageBox box(parent_);
    box.setWindowTitle(Skin::ApplicationName());
    box.setText(QString::fromStdString(text));
    switch (icon) {
    case PromptIcon::Information: box.setIcon(QMessageBox::Information); break;
    case PromptIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case PromptIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case PromptIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case PromptButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case PromptButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case PromptButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case PromptButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return PromptAnswer::Ok;
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    default: return buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
    }
}

bool CQtUserPrompt::ChooseOpenFile(const std::string& title, const std::string& filter,
                                   const std::string& startFolder, std::string* chosen) {
    QString file = QFileDialog::getOpenFileName(parent_, QString::fromStdString(title),
                                                QString::fromStdString(startFolder), QtFileFilter(filter));
    if (file.isEmpty()) return false;
    *chosen = file.toStdString();
    return true;
}

bool CQtUserPrompt::ChooseSaveFile(const std::string& title, const std::string& filter,
                                   const std::string& startFolder, std::string* chosen) {
    QString file = QFileDialog::getSaveFileName(parent_, QString::fromStdString(title),
                                                QString::fromStdString(startFolder), QtFileFilter(filter));
    if (file.isEmpty()) return false;
    *chosen = file.toStdString();
    return true;
}

bool CQtUserPrompt::ChooseFolder(const std::string& title, const std::string& startFolder, std::string* chosen) {
    CBrowseForFolderDlg browser(QString::fromStdString(title), parent_);
    browser.SetInitialFolder(QString::fromStdString(startFolder));
    if (browser.DoModal() != 1) return false;
    *chosen = browser.GetFolderPath().toStdString();
    return true;
}

bool CQtUserPrompt::AskText(const std::string& label, std::string* text) {
    CAlbumName dialog(QString::fromStdString(label), parent_);
    dialog.SetName(QString::fromStdString(*text));
    if (dialog.exec() != QDialog::Accepted) return false;
    *text = dialog.name().toStdString();
    return true;
}

}  // namespace qv::ui

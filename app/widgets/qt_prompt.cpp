#include "qt_prompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "controls.h"
#include "skin.h"

namespace qv::ui {

namespace {

QMessageBox::Icon IconOf(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Error: return QMessageBox::Critical;
    case PromptIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(PromptButtons buttons) {
    switch (buttons) {
    case PromptButtons::Ok: return QMessageBox::Ok;
    case PromptButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

bool Chosen(const QString& path, std::string* chosen) {
    if (path.isEmpty()) return false;
    *chosen = path.toStdString();
    return true;
}

}  // namespace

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

CQtUserPrompt::CQtUserPrompt(QString title, QWidget* parent) : title_(std::move(title)), parent_(parent) {}

QWidget* CQtUserPrompt::Owner() const { return parent_ ? parent_.data() : QApplication::activeWindow(); }

QString CQtUserPrompt::Title() const { return title_.isEmpty() ? Skin::ApplicationName() : title_; }

PromptAnswer CQtUserPrompt::Ask(const std::string& text, PromptButtons buttons, PromptIcon icon) {
    QMessageBox box(IconOf(icon), Title(), QString::fromStdString(text).replace("\r\n", "\n"), ButtonsOf(buttons),
                    Owner());
    if (skinned_) {
        box.setStyleSheet(Skin::FieldStyleSheet() +
                          QStringLiteral("QMessageBox { background: %1; }").arg(Skin::Color(Skin::kBackground).name()));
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
    return Chosen(QFileDialog::getOpenFileName(Owner(), QString::fromStdString(title),
                                               QString::fromStdString(startFolder), QtFileFilter(filter)),
                  chosen);
}

bool CQtUserPrompt::ChooseSaveFile(const std::string& title, const std::string& filter,
                                   const std::string& startFolder, std::string* chosen) {
    return Chosen(QFileDialog::getSaveFileName(Owner(), QString::fromStdString(title),
                                               QString::fromStdString(startFolder), QtFileFilter(filter)),
                  chosen);
}

bool CQtUserPrompt::ChooseFolder(const std::string& title, const std::string& startFolder, std::string* chosen) {
    CBrowseForFolderDlg browser(QString::fromStdString(title), Owner());
    browser.SetInitialFolder(QString::fromStdString(startFolder));
    if (browser.DoModal() != 1) return false;
    return Chosen(browser.GetFolderPath(), chosen);
}

bool CQtUserPrompt::AskText(const std::string& label, std::string* text) {
    QString answer = QString::fromStdString(*text);
    bool accepted = false;
    if (textDialog_) {
        accepted = textDialog_(QString::fromStdString(label), &answer, Owner());
    } else {
        answer = QInputDialog::getText(Owner(), Title(), QString::fromStdString(label), QLineEdit::Normal, answer,
                                       &accepted);
    }
    if (accepted) *text = answer.toStdString();
    return accepted;
}

}  // namespace qv::ui

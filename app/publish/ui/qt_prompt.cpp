#include "qt_prompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace qv::publish {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// "Description|*.ext||" as Qt writes it: "Description (*.ext)".
QString QtFilter(const std::string& filter) {
    QStringList parts = Q(filter).split('|', Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    return filters.join(";;");
}

}  // namespace

PromptAnswer QtUserPrompt::Ask(const std::string& text, PromptButtons buttons, PromptIcon icon) {
    QMessageBox box(parent_ ? parent_ : QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(Q(text));
    switch (icon) {
    case PromptIcon::Information: box.setIcon(QMessageBox::Information); break;
    case PromptIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case PromptIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case PromptIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case PromptButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case PromptButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case PromptButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        break;
    case PromptButtons::YesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return PromptAnswer::Ok;
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    default: return PromptAnswer::Cancel;
    }
}

bool QtUserPrompt::ChooseOpenFile(const std::string& title, const std::string& filter, const std::string& startFolder,
                                  std::string* chosen) {
    QString file = QFileDialog::getOpenFileName(parent_, Q(title), Q(startFolder), QtFilter(filter));
    if (file.isEmpty()) return false;
    *chosen = file.toStdString();
    return true;
}

bool QtUserPrompt::ChooseSaveFile(const std::string& title, const std::string& filter, const std::string& startFolder,
                                  std::string* chosen) {
    QString file = QFileDialog::getSaveFileName(parent_, Q(title), Q(startFolder), QtFilter(filter));
    if (file.isEmpty()) return false;
    *chosen = file.toStdString();
    return true;
}

bool QtUserPrompt::ChooseFolder(const std::string& title, const std::string& startFolder, std::string* chosen) {
    QString folder = QFileDialog::getExistingDirectory(parent_, Q(title), Q(startFolder));
    if (folder.isEmpty()) return false;
    *chosen = folder.toStdString();
    return true;
}

bool QtUserPrompt::AskText(const std::string& label, std::string* text) {
    bool accepted = false;
    QString answer = QInputDialog::getText(parent_ ? parent_ : QApplication::activeWindow(), "Create FTP folder",
                                           Q(label), QLineEdit::Normal, Q(*text), &accepted);
    if (!accepted) return false;
    *text = answer.toStdString();
    return true;
}

}  // namespace qv::publish

#include "message_prompt.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QString>

namespace knobwell {
namespace {

const QString kCaption = QStringLiteral("Quivera Configuration Tool");

QString ToQt(const std::string& text) { return QString::fromStdString(text); }

// "Description|*.ext||" as Qt writes it: "Description (*.ext)".
QString QtFilter(const std::string& filter) {
    const QStringList parts = ToQt(filter).split('|', Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    return filters.join(";;");
}

bool Chosen(const QString& path, std::string* chosen) {
    if (path.isEmpty()) return false;
    *chosen = path.toStdString();
    return true;
}

}  // namespace

PromptAnswer MessageBoxPrompt::Ask(const std::string& text, PromptButtons buttons, PromptIcon icon) {
    QMessageBox::StandardButtons shown = QMessageBox::Ok;
    switch (buttons) {
    case PromptButtons::Ok: shown = QMessageBox::Ok; break;
    case PromptButtons::OkCancel: shown = QMessageBox::Ok | QMessageBox::Cancel; break;
    case PromptButtons::YesNo: shown = QMessageBox::Yes | QMessageBox::No; break;
    case PromptButtons::YesNoCancel: shown = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    QMessageBox::Icon shownIcon = QMessageBox::Information;
    switch (icon) {
    case PromptIcon::Information: shownIcon = QMessageBox::Information; break;
    case PromptIcon::Warning: shownIcon = QMessageBox::Warning; break;
    case PromptIcon::Error: shownIcon = QMessageBox::Critical; break;
    case PromptIcon::Question: shownIcon = QMessageBox::Question; break;
    }
    QMessageBox box(shownIcon, kCaption, ToQt(text).replace("\r\n", "\n"), shown);
    switch (box.exec()) {
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    case QMessageBox::Ok: return PromptAnswer::Ok;
    default: return PromptAnswer::Cancel;
    }
}

bool MessageBoxPrompt::ChooseOpenFile(const std::string& title, const std::string& filter,
                                      const std::string& startFolder, std::string* chosen) {
    return Chosen(QFileDialog::getOpenFileName(nullptr, ToQt(title), ToQt(startFolder), QtFilter(filter)), chosen);
}

bool MessageBoxPrompt::ChooseSaveFile(const std::string& title, const std::string& filter,
                                      const std::string& startFolder, std::string* chosen) {
    return Chosen(QFileDialog::getSaveFileName(nullptr, ToQt(title), ToQt(startFolder), QtFilter(filter)), chosen);
}

bool MessageBoxPrompt::ChooseFolder(const std::string& title, const std::string& startFolder, std::string* chosen) {
    return Chosen(QFileDialog::getExistingDirectory(nullptr, ToQt(title), ToQt(startFolder)), chosen);
}

bool MessageBoxPrompt::AskText(const std::string& label, std::string* text) {
    bool accepted = false;
    const QString answer = QInputDialog::getText(nullptr, kCaption, ToQt(label), QLineEdit::Normal, ToQt(*text), &accepted);
    if (accepted) *text = answer.toStdString();
    return accepted;
}

}  // namespace knobwell

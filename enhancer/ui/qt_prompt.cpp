#include "qt_prompt.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace lumivo {

namespace {

constexpr char kTitle[] = "Lumivo";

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

}  // namespace

QString QtFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|', Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const qsizetype open = description.indexOf(" (");
        if (open >= 0) description.truncate(open);
        filters << QStringLiteral("%1 (%2)").arg(description, QString(parts[i + 1]).replace(';', ' '));
    }
    return filters.join(QStringLiteral(";;"));
}

PromptAnswer QtUserPrompt::Ask(const std::string& text, PromptButtons buttons, PromptIcon icon) {
    QMessageBox box(IconOf(icon), kTitle, QString::fromStdString(text), ButtonsOf(buttons), parent_);
    switch (box.exec()) {
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    case QMessageBox::Ok: return PromptAnswer::Ok;
    default: return PromptAnswer::Cancel;
    }
}

bool QtUserPrompt::ChooseOpenFile(const std::string& title, const std::string& filter, const std::string& startFolder,
                                  std::string* chosen) {
    const QString path = QFileDialog::getOpenFileName(parent_, QString::fromStdString(title), QString::fromStdString(startFolder),
                                                      QtFilter(filter));
    if (path.isEmpty()) return false;
    *chosen = path.toStdString();
    return true;
}

bool QtUserPrompt::ChooseSaveFile(const std::string& title, const std::string& filter, const std::string& startFolder,
                                  std::string* chosen) {
    QFileDialog dialog(parent_, QString::fromStdString(title), QString::fromStdString(startFolder), QtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QString first = QString::fromStdString(filter).section('|', 1, 1).section(';', 0, 0);
    dialog.setDefaultSuffix(first.mid(first.indexOf('.') + 1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    *chosen = dialog.selectedFiles().front().toStdString();
    return true;
}

bool QtUserPrompt::ChooseFolder(const std::string& title, const std::string& startFolder, std::string* chosen) {
    const QString folder = QFileDialog::getExistingDirectory(parent_, QString::fromStdString(title), QString::fromStdString(startFolder));
    if (folder.isEmpty()) return false;
    *chosen = folder.toStdString();
    return true;
}

bool QtUserPrompt::AskText(const std::string& label, std::string* text) {
    bool accepted = false;
    const QString answer = QInputDialog::getText(parent_, kTitle, QString::fromStdString(label), QLineEdit::Normal,
                                                 QString::fromStdString(*text), &accepted);
    if (!accepted) return false;
    *text = answer.toStdString();
    return true;
}

}  // namespace lumivo

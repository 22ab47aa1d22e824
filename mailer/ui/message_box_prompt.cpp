#include "message_box_prompt.h"

#include <QApplication>
#include <QMessageBox>

namespace postrel {

PromptAnswer MessageBoxPrompt::Ask(const std::string& text, PromptButtons buttons, PromptIcon icon) {
    QMessageBox::StandardButtons standard = QMessageBox::Ok;
    switch (buttons) {
        case PromptButtons::Ok: standard = QMessageBox::Ok; break;
        case PromptButtons::OkCancel: standard = QMessageBox::Ok | QMessageBox::Cancel; break;
        case PromptButtons::YesNo: standard = QMessageBox::Yes | QMessageBox::No; break;
        case PromptButtons::YesNoCancel: standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    QMessageBox::Icon shown = QMessageBox::Information;
    switch (icon) {
        case PromptIcon::Information: shown = QMessageBox::Information; break;
        case PromptIcon::Warning: shown = QMessageBox::Warning; break;
        case PromptIcon::Error: shown = QMessageBox::Critical; break;
        case PromptIcon::Question: shown = QMessageBox::Question; break;
    }
    QMessageBox box(shown, "Postrel", QString::fromStdString(text), standard, QApplication::activeWindow());
    switch (box.exec()) {
        case QMessageBox::Ok: return PromptAnswer::Ok;
        case QMessageBox::Yes: return PromptAnswer::Yes;
        case QMessageBox::No: return PromptAnswer::No;
        default: return PromptAnswer::Cancel;
    }
}

}  // namespace postrel

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

#include "qt_prompt.h"
#include "qt_test_support.h"
#include "skin.h"
#include "test_support.h"

namespace qv::ui {
namespace {

TEST(QtPromptTest, FiltersBecomeQtFilters) {
    EXPECT_EQ(QtFileFilter("Quivera albums (*.qvp)|*.qvp||"), "Quivera albums (*.qvp)");
    EXPECT_EQ(QtFileFilter("Pictures|*.jpg;*.png|All files|*.*||"), "Pictures (*.jpg *.png);;All files (*.*)");
    EXPECT_EQ(QtFileFilter("Quivera plugins (*.so)|*.so||"), "Quivera plugins (*.so)");
    EXPECT_EQ(QtFileFilter(""), "");
}

struct BoxCase {
    PromptButtons buttons;
    QMessageBox::StandardButton pressed;  // NoButton: the box is closed with Escape
    PromptAnswer answer;
};

class MessageBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxTest, AnswersWithTheButtonPressed) {
    const BoxCase& c = GetParam();
    CQtUserPrompt prompt("Lumivo");
    qvtest::Later([&] {
        auto* box = qobject_cast<QMessageBox*>(qvtest::ActiveModal());
        ASSERT_NE(box, nullptr);
        if (c.pressed == QMessageBox::NoButton) {
            box->reject();
        } else {
            ASSERT_NE(box->button(c.pressed), nullptr);
            box->button(c.pressed)->click();
        }
    });
    EXPECT_EQ(prompt.Ask("Save the changes?", c.buttons, PromptIcon::Question), c.answer);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, MessageBoxTest,
    ::testing::Values(BoxCase{PromptButtons::Ok, QMessageBox::Ok, PromptAnswer::Ok},
                      BoxCase{PromptButtons::OkCancel, QMessageBox::Ok, PromptAnswer::Ok},
                      BoxCase{PromptButtons::OkCancel, QMessageBox::Cancel, PromptAnswer::Cancel},
                      BoxCase{PromptButtons::YesNo, QMessageBox::Yes, PromptAnswer::Yes},
                      BoxCase{PromptButtons::YesNo, QMessageBox::No, PromptAnswer::No},
                      BoxCase{PromptButtons::YesNo, QMessageBox::NoButton, PromptAnswer::No},
                      BoxCase{PromptButtons::YesNoCancel, QMessageBox::No, PromptAnswer::No},
                      BoxCase{PromptButtons::YesNoCancel, QMessageBox::Cancel, PromptAnswer::Cancel},
                      BoxCase{PromptButtons::YesNoCancel, QMessageBox::NoButton, PromptAnswer::Cancel}));

// What a message box showed while it was open.
struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
};

ShownBox AskAndRead(CQtUserPrompt& prompt, const std::string& text, PromptIcon icon, const QString& screenshot = {}) {
    ShownBox shown;
    qvtest::Later([&] {
        auto* box = qobject_cast<QMessageBox*>(qvtest::ActiveModal());
        ASSERT_NE(box, nullptr);
        shown = {box->windowTitle(), box->text(), box->icon(), box->parentWidget()};
        if (!screenshot.isEmpty()) qvtest::SaveScreenshot(*box, screenshot);
        box->button(QMessageBox::Ok)->click();
    });
    prompt.Ask(text, PromptButtons::Ok, icon);
    return shown;
}

TEST(QtPromptTest, AnEmptyTitleIsTheSkinsApplicationNameReadWhenTheBoxOpens) {
    CQtUserPrompt prompt;
    Skin::SetTextSource([](int id) { return id == 7 ? QString("Quivera") : QString(); });
    Skin::SetApplicationNameId(7);
    EXPECT_EQ(AskAndRead(prompt, "Exit Quivera now?", PromptIcon::Question, "message_box").title, "Quivera");
    CQtUserPrompt named("Quivera Configuration Tool");
    EXPECT_EQ(AskAndRead(named, "Done.", PromptIcon::Information).title, "Quivera Configuration Tool");
}

// The colours of a box's corner and of its OK button's face, left of the caption.
std::pair<QColor, QColor> BoxColors(CQtUserPrompt& prompt, const QString& screenshot) {
    std::pair<QColor, QColor> colors;
    qvtest::Later([&] {
        auto* box = qobject_cast<QMessageBox*>(qvtest::ActiveModal());
        ASSERT_NE(box, nullptr);
        qvtest::SaveScreenshot(*box, screenshot);
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        colors = {box->grab().toImage().pixelColor(2, 2), ok->grab().toImage().pixelColor(4, ok->height() / 2)};
        ok->click();
    });
    prompt.Ask("The theme was installed.", PromptButtons::Ok, PromptIcon::Information);
    return colors;
}

TEST(QtPromptTest, ASkinnedBoxTakesTheSkinsBackgroundAndButtons) {
    CQtUserPrompt prompt("Quivera Configuration Tool");
    EXPECT_NE(BoxColors(prompt, "message_box_plain").first, Skin::Color(Skin::kBackground));
    prompt.SetSkinned(true);
    const auto [background, button] = BoxColors(prompt, "message_box_skinned");
    EXPECT_EQ(background, Skin::Color(Skin::kBackground));
    EXPECT_EQ(button, QColor(0xf4, 0xf5, 0xf0)) << "the face of the skin's plain buttons";
}

TEST(QtPromptTest, TextsKeepTheirLinesAndIconsTheirKind) {
    CQtUserPrompt prompt("Quivera Configuration Tool");
    const ShownBox shown = AskAndRead(prompt, "The theme was not installed.\r\nTry again.", PromptIcon::Error);
    EXPECT_EQ(shown.text, "The theme was not installed.\nTry again.");
    EXPECT_EQ(shown.icon, QMessageBox::Critical);
    EXPECT_EQ(AskAndRead(prompt, "Careful", PromptIcon::Warning).icon, QMessageBox::Warning);
}

TEST(QtPromptTest, BoxesOpenOverTheParentOrElseTheActiveWindow) {
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    CQtUserPrompt prompt("Postrel");
    EXPECT_EQ(AskAndRead(prompt, "Sent.", PromptIcon::Information).parent, &window);
    QWidget owner;
    prompt.SetParent(&owner);
    EXPECT_EQ(AskAndRead(prompt, "Sent.", PromptIcon::Information).parent, &owner);
}

TEST(QtPromptTest, ThePlainTextQuestionStartsFromTheTextAndKeepsItWhenCancelled) {
    CQtUserPrompt prompt("Quivera");
    std::string text = "photos";
    qvtest::Later([] {
        auto* dialog = qobject_cast<QInputDialog*>(qvtest::ActiveModal());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->labelText(), "Enter the FTP folder name");
        EXPECT_EQ(dialog->textValue(), "photos");
        dialog->setTextValue("holiday 2026");
        dialog->accept();
    });
    EXPECT_TRUE(prompt.AskText("Enter the FTP folder name", &text));
    EXPECT_EQ(text, "holiday 2026");
    qvtest::Later([] { qvtest::ActiveModal()->close(); });
    EXPECT_FALSE(prompt.AskText("Enter the FTP folder name", &text));
    EXPECT_EQ(text, "holiday 2026");
}

TEST(QtPromptTest, AnOwnTextDialogIsAskedInstead) {
    QWidget owner;
    CQtUserPrompt prompt("Quivera", &owner);
    QString seenLabel;
    QWidget* seenParent = nullptr;
    prompt.SetTextDialog([&](const QString& label, QString* text, QWidget* parent) {
        seenLabel = label;
        seenParent = parent;
        *text += " (2)";
        return true;
    });
    std::string text = "Summer";
    EXPECT_TRUE(prompt.AskText("Please name your new album", &text));
    EXPECT_EQ(text, "Summer (2)");
    EXPECT_EQ(seenLabel, "Please name your new album");
    EXPECT_EQ(seenParent, &owner);
    prompt.SetTextDialog([](const QString&, QString* text, QWidget*) {
        *text = "changed";
        return false;
    });
    EXPECT_FALSE(prompt.AskText("Please name your new album", &text));
    EXPECT_EQ(text, "Summer (2)") << "a cancelled question leaves the text as it was";
}

TEST(QtPromptTest, FileDialogsAnswerWithTheChosenPathOrFalse) {
    qvtest::TempFolder folder;
    const std::string plugin = folder / "folio.so";
    qvtest::WriteFile(plugin, "x");
    CQtUserPrompt prompt("Quivera Configuration Tool");
    std::string chosen = "unchanged";
    QString shownFilter;
    qvtest::Later([&] {
        auto* dialog = qobject_cast<QFileDialog*>(qvtest::ActiveModal());
        ASSERT_NE(dialog, nullptr);
        shownFilter = dialog->selectedNameFilter();
        dialog->selectFile(QString::fromStdString(plugin));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_TRUE(prompt.ChooseOpenFile("Install Plugin", "Quivera plugins (*.so)|*.so||", folder.path(), &chosen));
    EXPECT_EQ(chosen, plugin);
    EXPECT_EQ(shownFilter, "Quivera plugins (*.so)");

    qvtest::Later([] { qobject_cast<QDialog*>(qvtest::ActiveModal())->reject(); });
    EXPECT_FALSE(prompt.ChooseSaveFile("Save As", "Quivera albums|*.qvp||", folder.path(), &chosen));
    EXPECT_EQ(chosen, plugin);
}

TEST(QtPromptTest, TheFolderBrowserAnswersWithTheChosenFolder) {
    qvtest::TempFolder folder;
    qvtest::WriteFile(folder / "photos/a.jpg", "x");
    CQtUserPrompt prompt("Quivera");
    std::string chosen;
    qvtest::Later([&] {
        auto* dialog = qobject_cast<QFileDialog*>(qvtest::ActiveModal());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Search folder");
        dialog->selectFile(QString::fromStdString(folder / "photos"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_TRUE(prompt.ChooseFolder("Search folder", folder.path(), &chosen));
    EXPECT_EQ(chosen, folder / "photos");
    qvtest::Later([] { qobject_cast<QDialog*>(qvtest::ActiveModal())->reject(); });
    EXPECT_FALSE(prompt.ChooseFolder("Search folder", folder.path(), &chosen));
}

}  // namespace
}  // namespace qv::ui

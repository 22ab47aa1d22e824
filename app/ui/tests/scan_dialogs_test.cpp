#include "scan_dialogs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "qt_test_support.h"
#include "sane_test_backend.h"
#include "twain.h"

namespace qv::ui {
namespace {

class CountingTwain : public twain::CTwain {
public:
    std::vector<std::vector<uint8_t>> pictures;

protected:
    void OnNativeImage(std::vector<uint8_t> bitmap) override { pictures.push_back(std::move(bitmap)); }
};

QPushButton* ButtonNamed(QWidget* dialog, const QString& text) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text) return button;
    return nullptr;
}

QPushButton* StandardButton(QWidget* dialog, QDialogButtonBox::StandardButton which) {
    return dialog->findChild<QDialogButtonBox*>()->button(which);
}

class ScanDialogsTest : public testing::Test {
protected:
    ScanDialogsTest() { qvtest::UseBuiltSkin(); }
    qvtest::SaneTestBackend backend_;
    QWidget owner_;
};

TEST_F(ScanDialogsTest, TheSelectionDialogListsTheSourcesAndAnswersTheChosenOne) {
    CountingTwain twain;
    QtSourceWindows windows(&owner_);
    twain.SetSourceWindows(&windows);
    qvtest::Later([] {
        QWidget* dialog = qvtest::ActiveModal();
        ASSERT_NE(dialog, nullptr);
        auto* list = dialog->findChild<QListWidget*>();
        ASSERT_EQ(list->count(), 2);
        EXPECT_TRUE(list->item(0)->text().contains("Noname"));
        list->setCurrentRow(1);
        EXPECT_TRUE(qvtest::SaveScreenshot(*dialog, "source_select_dialog"));
        ButtonNamed(dialog, "&Select")->click();
    });
    EXPECT_TRUE(twain.SelectSource());
    EXPECT_EQ(twain.CurrentSource().name, "test:1");

    qvtest::Later([] { StandardButton(qvtest::ActiveModal(), QDialogButtonBox::Cancel)->click(); });
    EXPECT_FALSE(twain.SelectSource());
    EXPECT_EQ(twain.CurrentSource().name, "test:1");
}

TEST_F(ScanDialogsTest, TheScanDialogScansWithItsSettingsUntilClosed) {
    CountingTwain twain;
    QtSourceWindows windows(&owner_);
    twain.SetSourceWindows(&windows);
    qvtest::Later([] {
        QWidget* dialog = qvtest::ActiveModal();
        ASSERT_NE(dialog, nullptr);
        QComboBox* mode = nullptr;
        for (QComboBox* box : dialog->findChildren<QComboBox*>())
            if (box->findText("Color") >= 0) mode = box;
        ASSERT_NE(mode, nullptr);
        mode->setCurrentText("Color");
        QPushButton* scan = ButtonNamed(dialog, "&Scan");
        scan->click();
        scan->click();
        EXPECT_TRUE(qvtest::SaveScreenshot(*dialog, "scan_dialog"));
        StandardButton(dialog, QDialogButtonBox::Close)->click();
    });
    ASSERT_TRUE(twain.Acquire());
    ASSERT_EQ(twain.pictures.size(), 2u);
    EXPECT_EQ(twain.pictures[0][14], 24) << "scanned in colour";
    EXPECT_EQ(twain.State(), 1);
}

}  // namespace
}  // namespace qv::ui

#include "scan_dialogs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>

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

// Runs the event loop until done() holds; false when it does not within a generous limit.
bool WaitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 6000 && !done(); ++i) QTest::qWait(10);
    return done();
}

TEST_F(ScanDialogsTest, TheScanDialogScansWithItsSettingsUntilClosed) {
    CountingTwain twain;
    QtSourceWindows windows(&owner_);
    twain.SetSourceWindows(&windows);
    qvtest::Later([&twain] {
        QWidget* dialog = qvtest::ActiveModal();
        ASSERT_NE(dialog, nullptr);
        QComboBox* mode = nullptr;
        for (QComboBox* box : dialog->findChildren<QComboBox*>())
            if (box->findText("Color") >= 0) mode = box;
        ASSERT_NE(mode, nullptr);
        mode->setCurrentText("Color");
        QPushButton* scan = ButtonNamed(dialog, "&Scan");
        for (int i = 0; i < 2; ++i) {
            scan->click();
            EXPECT_TRUE(WaitUntil([&] { return !twain.Transferring(); }));
        }
        EXPECT_EQ(scan->text(), "&Scan");
        EXPECT_TRUE(qvtest::SaveScreenshot(*dialog, "scan_dialog"));
        StandardButton(dialog, QDialogButtonBox::Close)->click();
    });
    ASSERT_TRUE(twain.Acquire());
    ASSERT_EQ(twain.pictures.size(), 2u);
    EXPECT_EQ(twain.pictures[0][14], 24) << "scanned in colour";
    EXPECT_EQ(twain.State(), 1);
}

// A slow device: the window keeps running its events while the source scans, shows the
// progress, and its Stop button ends the scan without a picture.
TEST_F(ScanDialogsTest, TheWindowRunsOnDuringAScanAndStopEndsIt) {
    CountingTwain twain;
    QtSourceWindows windows(&owner_);
    twain.SetSourceWindows(&windows);
    ASSERT_TRUE(twain.OpenSourceManager());
    ASSERT_TRUE(twain.OpenSource());
    // A larger page in small reads, the backend pausing before each of its buffers.
    const std::pair<const char*, const char*> slow[] = {
        {"read-limit", "1"}, {"read-limit-size", "4096"}, {"read-delay", "1"}, {"read-delay-duration", "50000"}};
    for (const auto& [name, value] : slow) ASSERT_TRUE(twain.ChangeSetting(name, value)) << name;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ticks += twain.Transferring() ? 1 : 0; });
    ticker.start(5);
    qvtest::Later([&] {
        QWidget* dialog = qvtest::ActiveModal();
        ASSERT_NE(dialog, nullptr);
        for (QSpinBox* number : dialog->findChildren<QSpinBox*>()) number->setValue(200);  // the resolution
        for (QComboBox* box : dialog->findChildren<QComboBox*>())
            if (box->findData("200") >= 0) box->setCurrentIndex(box->findData("200"));
        QPushButton* scan = ButtonNamed(dialog, "&Scan");
        scan->click();
        // The click came back while the device is still being read.
        EXPECT_TRUE(twain.Transferring());
        EXPECT_EQ(scan->text(), "S&top");
        for (QComboBox* box : dialog->findChildren<QComboBox*>()) EXPECT_FALSE(box->isEnabled());
        auto* progress = dialog->findChild<QProgressBar*>();
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return progress->value() >= 20; }));
        EXPECT_TRUE(progress->isVisible());
        EXPECT_TRUE(qvtest::SaveScreenshot(*dialog, "scan_dialog_scanning"));
        scan->click();
        EXPECT_TRUE(WaitUntil([&] { return !twain.Transferring(); }));
        EXPECT_EQ(scan->text(), "&Scan");
        EXPECT_FALSE(progress->isVisible());
        bool toldStopped = false;
        for (QLabel* label : dialog->findChildren<QLabel*>()) toldStopped |= label->text().startsWith("Scan stopped.");
        EXPECT_TRUE(toldStopped);
        EXPECT_TRUE(qvtest::SaveScreenshot(*dialog, "scan_dialog_stopped"));
        for (const auto& [name, value] : slow) twain.ChangeSetting(name, "0");
        twain.ChangeSetting("resolution", "25");
        StandardButton(dialog, QDialogButtonBox::Close)->click();
    });
    ASSERT_TRUE(twain.Acquire());
    EXPECT_TRUE(twain.pictures.empty());
    EXPECT_GT(ticks, 0) << "the interface thread ran its timers during the scan";
}

}  // namespace
}  // namespace qv::ui

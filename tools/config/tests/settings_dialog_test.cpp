// The settings sheet over the test's hive and the real HTML plug-in, with a screenshot of each
// page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "app_profile.h"
#include "image_button.h"
#include "knobwell_fixture.h"
#include "qt_test_support.h"
#include "result_codes.h"
#include "settings_dialog.h"
#include "skin.h"
#include "skin_colors.h"
#include "template_installation.h"

namespace {

class SettingsSheet : public knobtest::KnobwellFixture {
protected:
    std::optional<uint32_t> Stored(const char* entry) {
        return tmpltest::HiveNumber("Marbrook\\Quivera\\Settings", entry);
    }
    void Store(const char* entry, int value) { ASSERT_TRUE(profile_.WriteProfileInt("Settings", entry, value)); }
    void Screenshot(knobwell::SettingsDialog& sheet, const QString& name) {
        QApplication::processEvents();
        EXPECT_TRUE(qvtest::SaveScreenshot(sheet, name));
    }

    qv::AppProfile profile_{"Marbrook", "Quivera"};
    qvtest::InstalledPrompt prompt_;
};

TEST_F(SettingsSheet, OkAtOnceWritesTheStoredValuesBackAndLeavesTheResizingMethod) {
    Store("FTPConnectionTimeout", 7999);
    Store("JPEGQuality", 60);
    knobwell::SettingsDialog sheet;
    sheet.show();
    Screenshot(sheet, "settings_themes_empty");
    EXPECT_EQ(sheet.themes()->tree()->topLevelItemCount(), 1);
    EXPECT_FALSE(sheet.themes()->installButton()->isEnabled());
    EXPECT_FALSE(sheet.themes()->uninstallButton()->isEnabled());
    EXPECT_FALSE(sheet.applyButton()->isEnabled());

    ASSERT_TRUE(sheet.SaveAllPages());
    EXPECT_EQ(Stored("JPEGQuality"), 60u);
    EXPECT_EQ(Stored("FTPConnectionTimeout"), 7000u);
    EXPECT_EQ(Stored("FTPNumberOfRetries"), 5u);
    EXPECT_FALSE(Stored("InterpolationMode"));
}

TEST_F(SettingsSheet, TheGeneralPageKeepsItsRangesAndTheDescriptionChoices) {
    Store("InterpolationMode", 4);
    knobwell::SettingsDialog sheet;
    sheet.show();
    sheet.pages()->setCurrentWidget(sheet.general());
    knobwell::GeneralPage* general = sheet.general();
    EXPECT_EQ(general->resizing()->currentIndex(), -1);

    general->quality()->clear();
    QTest::keyClicks(general->quality(), "101");
    EXPECT_EQ(general->quality()->value(), 10);  // the field takes no third digit above 100
    EXPECT_TRUE(sheet.applyButton()->isEnabled());

    general->autoDescriptions()->click();
    EXPECT_FALSE(general->iptc()->isEnabled());
    EXPECT_FALSE(general->exif()->isEnabled());
    EXPECT_TRUE(general->iptc()->isChecked());
    Screenshot(sheet, "settings_general");

    ASSERT_TRUE(sheet.SaveAllPages());
    EXPECT_EQ(Stored("JPEGQuality"), 10u);
    EXPECT_EQ(Stored("InterpolationMode"), 4u);
    EXPECT_EQ(Stored("AutoDescriptions"), 0u);
    EXPECT_EQ(Stored("AutoDescriptionIPTC"), 1u);

    general->resizing()->setCurrentIndex(2);
    ASSERT_TRUE(sheet.SaveAllPages());
    EXPECT_EQ(Stored("InterpolationMode"), 7u);
}

TEST_F(SettingsSheet, TheFtpPageShowsSecondsAndStoresMilliseconds) {
    knobwell::SettingsDialog sheet;
    sheet.show();
    sheet.pages()->setCurrentWidget(sheet.ftp());
    EXPECT_EQ(sheet.ftp()->connectionTimeout()->value(), 60);
    sheet.ftp()->connectionTimeout()->setValue(5000);
    EXPECT_EQ(sheet.ftp()->connectionTimeout()->value(), 1000);
    sheet.ftp()->retries()->setValue(11);
    EXPECT_EQ(sheet.ftp()->retries()->value(), 10);
    Screenshot(sheet, "settings_ftp");
    ASSERT_TRUE(sheet.SaveAllPages());
    EXPECT_EQ(Stored("FTPConnectionTimeout"), 1000000u);
    EXPECT_EQ(Stored("FTPNumberOfRetries"), 10u);

    // Alt+A is Apply (a button's key clicks it a moment later): it saves and switches itself off.
    QApplication::setActiveWindow(&sheet);
    sheet.ftp()->retries()->setValue(3);
    ASSERT_TRUE(sheet.applyButton()->isEnabled());
    QTest::keyClick(&sheet, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet.applyButton()->isEnabled(); }));
    EXPECT_EQ(Stored("FTPNumberOfRetries"), 3u);
    EXPECT_FALSE(sheet.applyButton()->isEnabled());
}

TEST_F(SettingsSheet, TheThemesPageListsAndRemovesTemplates) {
    ASSERT_EQ(knobwell::InstallThemePackage(Package("Blue"), false).code, QV_OK);
    ASSERT_EQ(knobwell::InstallThemePackage(Package("Red"), false).code, QV_OK);
    knobwell::SettingsDialog sheet;
    sheet.show();
    QTreeWidget* tree = sheet.themes()->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* plugin = tree->topLevelItem(0);
    EXPECT_EQ(plugin->text(0), "HTML themes");
    ASSERT_EQ(plugin->childCount(), 2);

    tree->setCurrentItem(plugin);
    EXPECT_TRUE(sheet.themes()->installButton()->isEnabled());
    EXPECT_FALSE(sheet.themes()->uninstallButton()->isEnabled());
    tree->setCurrentItem(plugin->child(0));
    EXPECT_FALSE(sheet.themes()->installButton()->isEnabled());
    EXPECT_TRUE(sheet.themes()->uninstallButton()->isEnabled());
    Screenshot(sheet, "settings_themes");

    // Alt+U is Uninstall.
    QApplication::setActiveWindow(&sheet);
    QTest::keyClick(&sheet, Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return tree->topLevelItemCount() == 1 && tree->topLevelItem(0)->childCount() == 1; }));
    EXPECT_EQ(Templates(), std::vector<std::string>{"Red"});
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 1);
}

TEST_F(SettingsSheet, InstallLetsThePluginAskForTheDescriptionAndListsTheNewTheme) {
    ASSERT_EQ(knobwell::InstallThemePackage(Package("Blue"), false).code, QV_OK);
    const std::string green = Template("Green");
    knobwell::SettingsDialog sheet;
    sheet.show();
    QTreeWidget* tree = sheet.themes()->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    tree->setCurrentItem(tree->topLevelItem(0));

    // A cancelled file dialog installs nothing and says why.
    QTest::mouseClick(sheet.themes()->installButton(), Qt::LeftButton);
    EXPECT_EQ(prompt_.fileDialogs.size(), 1u);
    EXPECT_EQ(prompt_.asked, std::vector<std::string>{GetErrorText(QV_E_NOT_FOUND)});
    EXPECT_EQ(Templates(), std::vector<std::string>{"Blue"});

    prompt_.chosenFiles.push_back(green);
    tree->setCurrentItem(tree->topLevelItem(0));
    QTest::mouseClick(sheet.themes()->installButton(), Qt::LeftButton);
    EXPECT_EQ(prompt_.fileDialogs.size(), 2u);
    EXPECT_EQ(prompt_.asked.size(), 1u) << "an installed theme needs no message";
    EXPECT_EQ(Templates(), (std::vector<std::string>{"Blue", "Green"}));
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->child(1)->text(0), "Green");
}

TEST_F(SettingsSheet, TheHiddenPluginKeysRemoveAndInstallPlugins) {
    knobwell::SettingsDialog sheet;
    sheet.show();
    QApplication::setActiveWindow(&sheet);
    QTreeWidget* tree = sheet.themes()->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(&sheet, key, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    };

    // Without a plug-in item selected the removal key does nothing.
    press(Qt::Key_U);
    EXPECT_EQ(tree->topLevelItemCount(), 1);

    tree->setCurrentItem(tree->topLevelItem(0));
    press(Qt::Key_U);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_TRUE(prompt_.asked.empty());

    press(Qt::Key_I);  // cancelled: nothing changes
    ASSERT_EQ(prompt_.fileDialogs, std::vector<std::string>{"Install Plugin"});
    EXPECT_EQ(tree->topLevelItemCount(), 0);

    prompt_.chosenFiles.push_back(tmpltest::WebloomPath());
    press(Qt::Key_I);
    EXPECT_EQ(prompt_.fileDialogs.size(), 2u);
    ASSERT_EQ(tree->topLevelItemCount(), 1) << (prompt_.asked.empty() ? "" : prompt_.asked.back());
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "HTML themes");
}

TEST_F(SettingsSheet, TheSheetIsDrawnInTheSkinWithItsOwnCaption) {
    knobwell::SettingsDialog sheet;
    sheet.resize(560, 460);
    sheet.show();
    QApplication::processEvents();
    EXPECT_EQ(sheet.windowTitle(), "Quivera Configuration Tool");
    const QImage shown = sheet.grab().toImage();
    EXPECT_EQ(shown.pixelColor(QPoint(4, 4) * sheet.devicePixelRatioF()),
              qv::ui::FromColorRef(qv::kDefaultSkinColors.background));
    EXPECT_TRUE(sheet.okButton()->isEnabled());
    EXPECT_FALSE(sheet.okButton()->frameSize().isEmpty()) << "the OK button has its skin image";
}

}  // namespace

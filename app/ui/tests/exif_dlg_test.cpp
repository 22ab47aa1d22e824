#include "exif_dlg.h"

#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include "picture_files.h"
#include "picture_list.h"
#include "qt_test_support.h"
#include "scoped_hive.h"
#include "settings.h"
#include "test_support.h"

namespace qv::ui {
namespace {

using wizard::ExifFieldChoice;
using wizard::kExifItems;
using Ticks = std::array<bool, wizard::kExifItemCount>;
constexpr Ticks kNoneTicked{};
constexpr Ticks kAllTicked{true, true, true, true, true, true, true, true, true};

class ExifDialogTest : public ::testing::Test {
protected:
    ExifDialogTest() {
        QLocale::setDefault(QLocale::c());
        qvtest::UseBuiltSkin();
    }
    ~ExifDialogTest() override { QLocale::setDefault(QLocale::system()); }

    void Click(CExifInfo& dialog, int controlId) {
        QAbstractButton* button = dialog.box(controlId);
        if (!button) button = dialog.findChild<QAbstractButton*>(QString("button%1").arg(controlId));
        ASSERT_TRUE(button) << controlId;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    qvtest::ScopedHive hive;
    qvtest::InstalledPrompt prompt;
    qvtest::TempFolder folder;
    wizard::WizardSettings settings;
};

TEST_F(ExifDialogTest, BoxesToggleColumnsFillAndAddAndReplaceArePaired) {
    CExifInfo dialog(ExifFieldChoice::Load(settings));
    dialog.show();
    EXPECT_TRUE(qvtest::SaveScreenshot(dialog, "exif_dialog"));
    EXPECT_EQ(dialog.labelEdit(2)->text(), "Description: ");

    Click(dialog, kExifItems[0].titleBox);
    EXPECT_TRUE(dialog.choice().toTitle[0]);
    Click(dialog, kExifItems[0].titleBox);
    EXPECT_FALSE(dialog.choice().toTitle[0]);

    Click(dialog, 1490);  // check all descriptions
    EXPECT_EQ(dialog.choice().toDescription, kAllTicked);
    EXPECT_EQ(dialog.choice().toTitle, kNoneTicked);
    Click(dialog, 1493);  // clear all titles leaves the descriptions
    EXPECT_TRUE(dialog.choice().toDescription[8]);
    Click(dialog, 1491);
    EXPECT_EQ(dialog.choice().toDescription, kNoneTicked);

    EXPECT_TRUE(dialog.choice().add);
    Click(dialog, wizard::kAddBox);  // the ticked one: nothing changes
    EXPECT_TRUE(dialog.choice().add);
    Click(dialog, wizard::kReplaceBox);
    EXPECT_FALSE(dialog.choice().add);
    EXPECT_EQ(dialog.box(wizard::kAddBox)->GetCheck(), 0);
    EXPECT_EQ(dialog.box(wizard::kReplaceBox)->GetCheck(), 1);
    Click(dialog, 1492);
    Click(dialog, wizard::kApplyToAllBox);
    EXPECT_TRUE(qvtest::SaveScreenshot(dialog, "exif_dialog_ticked"));
}

TEST_F(ExifDialogTest, OkComposesTheTextsAndRemembersTheTicksCancelForgetsThem) {
    picturetest::Write(folder / "camera.jpg",
                       picturetest::WithMetadata(picturetest::Picture("jpg"), {{"Exif.Image.Make", "ACME"}, {"Exif.Photo.Flash", "9"}}));
    picturetest::Write(folder / "plain.png", picturetest::Picture("png"));
    wizard::PictureListModel model;
    model.Append({{folder / "camera.jpg", "camera.jpg", "", ""}, {folder / "plain.png", "plain.png", "", ""}});

    // Tick the camera's title box and Replace, edit the flash label, OK.
    qvtest::Later([this] {
        auto* dialog = qobject_cast<CExifInfo*>(qvtest::ActiveModal());
        ASSERT_TRUE(dialog);
        Click(*dialog, kExifItems[3].titleBox);
        Click(*dialog, kExifItems[6].descriptionBox);
        Click(*dialog, wizard::kReplaceBox);
        dialog->labelEdit(6)->setText("Blitz: ");
        Click(*dialog, 1);
    });
    EXPECT_TRUE(OnExifInfo(model, {0, 1}, settings, nullptr));
    EXPECT_EQ(model.row(0).title, "Camera: ACME ");
    EXPECT_EQ(model.row(0).description, "Blitz: Yes\r\n");
    EXPECT_EQ(model.row(1).title, "plain.png");
    EXPECT_EQ(prompt.asked, std::vector<std::string>{"Some photos do not contain EXIF information."});

    const ExifFieldChoice remembered = ExifFieldChoice::Load(settings);
    EXPECT_TRUE(remembered.toTitle[3]);
    EXPECT_FALSE(remembered.add);
    EXPECT_EQ(remembered.labels[6], "Blitz: ");

    qvtest::Later([this] {
        auto* dialog = qobject_cast<CExifInfo*>(qvtest::ActiveModal());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->box(kExifItems[3].titleBox)->GetCheck(), 1);  // as at the last OK
        Click(*dialog, kExifItems[0].titleBox);
        Click(*dialog, 2);
    });
    EXPECT_FALSE(OnExifInfo(model, {0}, settings, nullptr));
    EXPECT_FALSE(ExifFieldChoice::Load(settings).toTitle[0]);
}

}  // namespace
}  // namespace qv::ui

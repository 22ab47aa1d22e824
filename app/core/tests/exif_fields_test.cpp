#include "exif_fields.h"

#include <QLocale>

#include <gtest/gtest.h>

#include "picture_files.h"
#include "picture_list.h"
#include "scoped_hive.h"
#include "settings.h"
#include "test_support.h"

namespace qv::wizard {
namespace {

constexpr size_t kDate = 0, kTime = 1, kCamera = 3, kFlash = 6;

class ExifFieldsTest : public ::testing::Test {
protected:
    ExifFieldsTest() {
        QLocale::setDefault(QLocale::c());
        picturetest::Write(folder / "camera.jpg",
                           picturetest::WithMetadata(picturetest::Picture("jpg"),
                                                     {{"Exif.Image.Make", "ACME"},
                                                      {"Exif.Photo.DateTimeOriginal", "2004:05:17 14:03:22"},
                                                      {"Exif.Photo.Flash", "1"}}));
        picturetest::Write(folder / "layers.psd", picturetest::Picture("psd"));
        picturetest::Write(folder / "damaged.jpg", "not a picture");
        model.Append({{folder / "camera.jpg", "camera.jpg", "Old text", ""},
                      {folder / "layers.psd", "layers.psd", "Kept", ""},
                      {folder / "damaged.jpg", "damaged.jpg", "Also kept", ""}});
    }
    ~ExifFieldsTest() override { QLocale::setDefault(QLocale::system()); }

    ExifFieldChoice Defaults() const { return ExifFieldChoice::Load(settings); }

    qvtest::ScopedHive hive;
    qvtest::TempFolder folder;
    WizardSettings settings;
    PictureListModel model;
};

TEST_F(ExifFieldsTest, ReplaceWritesTheTickedItemsIntoTheTitleWithTheirLabels) {
    ExifFieldChoice choice = Defaults();
    choice.add = false;
    choice.toTitle[kDate] = choice.toTitle[kCamera] = true;
    const ExifApplyResult result = ApplyExifFields(model, {0}, choice);
    EXPECT_TRUE(result.changed);
    EXPECT_FALSE(result.someWithoutExif);
    EXPECT_EQ(model.row(0).title, "Date: Monday, 17 May 2004 Camera: ACME ");
    EXPECT_EQ(model.row(0).description, "Old text");  // no description box ticked
}

TEST_F(ExifFieldsTest, AddAppendsEachItemOnALineAndAnEmptyLabelLeavesTheValueAlone) {
    ExifFieldChoice choice = Defaults();
    choice.toDescription[kTime] = choice.toDescription[kFlash] = true;
    ApplyExifFields(model, {0}, choice);
    EXPECT_EQ(model.row(0).description, "Old textTime: 14:03:22\r\nFlash: Yes\r\n");
    choice.labels[kFlash] = "";
    choice.add = false;
    ApplyExifFields(model, {0}, choice);
    EXPECT_EQ(model.row(0).description, "Time: 14:03:22\r\nYes\r\n");
    EXPECT_EQ(model.row(0).title, "camera.jpg");
}

TEST_F(ExifFieldsTest, PicturesWithoutExifOrThatCannotBeReadKeepTheirTexts) {
    ExifFieldChoice choice = Defaults();
    choice.add = false;
    choice.allPictures = true;
    choice.toDescription.fill(true);
    const ExifApplyResult result = ApplyExifFields(model, {}, choice);
    EXPECT_TRUE(result.someWithoutExif);
    EXPECT_NE(model.row(0).description, "Old text");
    EXPECT_EQ(model.row(1).description, "Kept");
    EXPECT_EQ(model.row(2).description, "Also kept");
    EXPECT_EQ(model.row(2).title, "damaged.jpg");
}

TEST_F(ExifFieldsTest, TheSelectionDecidesUnlessAllPicturesAreChosen) {
    ExifFieldChoice choice = Defaults();
    choice.toDescription.fill(true);
    const ExifApplyResult none = ApplyExifFields(model, {}, choice);
    EXPECT_FALSE(none.changed);
    EXPECT_FALSE(none.someWithoutExif);
    EXPECT_EQ(model.row(0).description, "Old text");
    EXPECT_TRUE(ApplyExifFields(model, {1, 0, 7}, choice).someWithoutExif);  // the PSD has no EXIF
    EXPECT_NE(model.row(0).description, "Old text");
}

TEST_F(ExifFieldsTest, TheChoiceIsRememberedAndAbsentValuesKeepTheDefaults) {
    const ExifFieldChoice defaults = Defaults();
    EXPECT_TRUE(defaults.add);
    EXPECT_FALSE(defaults.allPictures);
    EXPECT_EQ(defaults.labels[2], "Description: ");
    EXPECT_EQ(defaults.labels[kCamera], "Camera: ");
    for (size_t i = 0; i < kExifItemCount; ++i) EXPECT_FALSE(defaults.toDescription[i] || defaults.toTitle[i]);

    ExifFieldChoice changed = defaults;
    changed.add = false;
    changed.allPictures = true;
    changed.toTitle[kDate] = true;
    changed.toDescription[kFlash] = true;
    changed.labels[kCamera] = "";
    changed.SaveStates(settings);
    changed.SaveLabels(settings);
    const ExifFieldChoice loaded = ExifFieldChoice::Load(settings);
    EXPECT_EQ(loaded.add, false);
    EXPECT_EQ(loaded.allPictures, true);
    EXPECT_EQ(loaded.toTitle, changed.toTitle);
    EXPECT_EQ(loaded.toDescription, changed.toDescription);
    EXPECT_EQ(loaded.labels, changed.labels);
    EXPECT_EQ(settings.Get(IntSetting{"Exif Dialog", "1411", -123}), 1);
    EXPECT_EQ(settings.Get(StringSetting{"UserFieldFormat", "Comment: ", "x"}), "Description: ");
}

}  // namespace
}  // namespace qv::wizard

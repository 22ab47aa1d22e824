#include "picture_intake.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "picture_files.h"
#include "test_support.h"

namespace qv::wizard {
namespace {

using picturetest::Keys;

const Keys kCameraKeys = {{"Exif.Image.ImageDescription", "Harbour"},
                          {"Exif.Image.Make", "ACME"},
                          {"Iptc.Application2.Caption", "Boats at dawn"}};

class PictureIntakeTest : public ::testing::Test {
protected:
    void Put(const std::string& name, const QByteArray& bytes) { picturetest::Write(folder / name, bytes); }

    qvtest::TempFolder folder;
};

TEST_F(PictureIntakeTest, EveryFormatIsTitledAfterItsFileAndDescribedFromItsMetadata) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* description;
    };
    const Case cases[] = {
        {"camera.jpg", picturetest::WithMetadata(picturetest::Picture("jpg"), kCameraKeys), "Boats at dawn\r\nHarbour"},
        {"olympus.JPG", picturetest::WithMetadata(picturetest::Picture("jpg"), {{"Iptc.Application2.Caption", "OLYMPUS DIGITAL CAMERA"}, {"Exif.Photo.UserComment", "charset=Ascii Sunset"}}), "Sunset"},
        {"caption.jpe", picturetest::WithMetadata(picturetest::Picture("jpg"), {{"Iptc.Application2.Caption", "Only the caption"}}), "Only the caption"},
        {"scan.tif", picturetest::WithMetadata(picturetest::Picture("tif"), {{"Exif.Image.ImageDescription", "Scanned slide"}}), "Scanned slide"},
        {"plain.png", picturetest::Picture("png"), ""},
        {"plain.bmp", picturetest::Picture("bmp"), ""},
        {"layers.psd", picturetest::Picture("psd"), ""},
    };
    std::vector<std::string> paths;
    for (const Case& entry : cases) {
        Put(entry.name, entry.bytes);
        paths.push_back(folder / entry.name);
    }
    const IntakeResult result = PictureIntake(IntakeOptions{}).AddFiles(paths);
    EXPECT_TRUE(result.refused.empty());
    ASSERT_EQ(result.rows.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(result.rows[i].path, paths[i]);
        EXPECT_EQ(result.rows[i].title, cases[i].name);
        EXPECT_EQ(result.rows[i].description, cases[i].description) << cases[i].name;
        EXPECT_EQ(result.rows[i].subFolder, "");
    }
}

TEST_F(PictureIntakeTest, TheSettingsChooseTheSourcesOfTheDescription) {
    Put("camera.jpg", picturetest::WithMetadata(picturetest::Picture("jpg"), kCameraKeys));
    struct Case {
        IntakeOptions options;
        const char* description;
    };
    const Case cases[] = {
        {{true, true, true}, "Boats at dawn\r\nHarbour"},
        {{true, false, true}, "Harbour"},
        {{true, true, false}, "Boats at dawn"},
        {{false, true, true}, ""},
    };
    for (const Case& entry : cases) {
        const std::optional<PictureRow> row = PictureIntake(entry.options).MakeRow(folder / "camera.jpg", "A");
        ASSERT_TRUE(row);
        EXPECT_EQ(row->description, entry.description);
        EXPECT_EQ(row->subFolder, "A");
    }
}

TEST_F(PictureIntakeTest, UnreadableFilesAreRefusedExceptPhotoshopOnes) {
    const QByteArray jpeg = picturetest::Picture("jpg");
    Put("cut.jpg", jpeg.left(40));               // ends inside its header
    Put("text.png", "not a picture at all");
    Put("noextension", "skipped too");
    Put("damaged.psd", "8BPS but nothing else");  // the image loader decides later
    Put("notes.txt", "skipped by the extension test");
    const std::vector<std::string> paths = {folder / "cut.jpg", folder / "text.png", folder / "noextension",
                                            folder / "damaged.psd", folder / "notes.txt", folder / "missing.jpg"};
    const IntakeResult result = PictureIntake(IntakeOptions{}).AddFiles(paths);
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0].title, "damaged.psd");
    EXPECT_EQ(result.refused, (std::vector<std::string>{folder / "cut.jpg", folder / "text.png", folder / "missing.jpg"}));
}

TEST(PictureIntakeExtensionTest, TheFilterDecidesWhichFilesAreTried) {
    struct Case {
        const char* path;
        bool accepted;
    };
    // Whole extensions of the filter's patterns only: no piece of one, nothing from its captions.
    const Case cases[] = {{"/a/b.jpg", true},   {"/a/B.JPG", true},    {"/a/b.jpe", true},   {"/a/b.tiff", true},
                          {"/a/b.ico", true},   {"/a/.jpg", true},     {"/a/b.txt.jpeg", true},
                          {"/a/b.jp", false},   {"/a/b.pg", false},    {"/a/b.j", false},    {"/a/b", false},
                          {"/a.d/b", false},    {"/a/b.", false},      {"/a/b.txt", false},  {"/a/b.jpg.txt", false},
                          {"/a/b.raw", false},  {"/a/b.jpg;", false},  {"/a/b.files", false}};
    for (const Case& entry : cases) EXPECT_EQ(AcceptedExtension(entry.path), entry.accepted) << entry.path;
}

std::vector<std::pair<std::string, std::string>> Found(const IntakeResult& result, const std::string& top) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const PictureRow& row : result.rows) {
        EXPECT_TRUE(row.path.starts_with(top + "/")) << row.path;
        EXPECT_EQ(row.path.find("//"), std::string::npos) << row.path;
        rows.emplace_back(row.path.substr(top.size() + 1), row.subFolder);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

TEST_F(PictureIntakeTest, AFolderIsWalkedWithTheSubFolderOfEachPictureAndLinksBackUpAreSkipped) {
    const QByteArray jpeg = picturetest::Picture("jpg");
    Put("top/root.jpg", jpeg);
    Put("top/A/a.jpg", jpeg);
    Put("top/A/B/b.png", picturetest::Picture("png"));
    Put("top/A/B/readme.txt", "not a picture");
    std::filesystem::create_directory_symlink("../..", folder / "top/A/B/up");  // a cycle
    struct Case {
        bool walk, keep;
        std::vector<std::pair<std::string, std::string>> rows;  // path below top, sub-folder
    };
    const Case cases[] = {
        {true, true, {{"A/B/b.png", "A\\B"}, {"A/a.jpg", "A"}, {"root.jpg", ""}}},
        {true, false, {{"A/B/b.png", ""}, {"A/a.jpg", ""}, {"root.jpg", ""}}},
        {false, true, {{"root.jpg", ""}}},
    };
    for (const Case& entry : cases) {
        for (const std::string& chosen : {folder / "top", folder / "top/"}) {
            const IntakeResult result = PictureIntake(IntakeOptions{}).AddFolder(chosen, entry.walk, entry.keep);
            EXPECT_TRUE(result.refused.empty());
            EXPECT_EQ(Found(result, folder / "top"), entry.rows) << chosen << " walk " << entry.walk << " keep " << entry.keep;
        }
    }
    // A second way into a folder already walked adds its pictures once.
    std::filesystem::create_directory_symlink(folder / "top/A", folder / "top/again");
    EXPECT_EQ(PictureIntake(IntakeOptions{}).AddFolder(folder / "top", true, true).rows.size(), 3u);
}

TEST_F(PictureIntakeTest, AFolderThatCannotBeReadAddsNothing) {
    const IntakeResult result = PictureIntake(IntakeOptions{}).AddFolder(folder / "nowhere", true, true);
    EXPECT_TRUE(result.rows.empty());
    EXPECT_TRUE(result.refused.empty());
}

}  // namespace
}  // namespace qv::wizard

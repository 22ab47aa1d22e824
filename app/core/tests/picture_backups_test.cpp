#include "picture_backups.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

namespace qv::wizard {
namespace {

TEST(PictureBackupsTest, RestorePutsBackWhatTheFirstChangeFound) {
    qvtest::TempFolder folder;
    const std::string picture = folder / "pictures/harbour.jpg";
    const std::string sideFile = folder / "pictures/harbour.png.exif";
    qvtest::WriteFile(picture, "original");
    PictureBackups backups(folder / "cache");
    EXPECT_TRUE(backups.Empty());
    ASSERT_TRUE(backups.Keep(picture));
    ASSERT_TRUE(backups.Keep(sideFile));  // not there yet
    // Changed as the page changes files: a new file renamed over the old one.
    auto change = [](const std::string& path, const std::string& text) {
        ASSERT_EQ(ReplaceFileContent(path, std::vector<uint8_t>(text.begin(), text.end())), 0);
    };
    change(picture, "turned once");
    change(sideFile, "side file");
    ASSERT_TRUE(backups.Keep(picture));  // the second change keeps nothing new
    change(picture, "turned twice");
    EXPECT_FALSE(backups.Empty());

    EXPECT_TRUE(backups.Restore().empty());
    EXPECT_EQ(qvtest::ReadFile(picture), "original");
    EXPECT_FALSE(qvtest::Exists(sideFile));
    EXPECT_TRUE(backups.Empty());
    EXPECT_EQ(qvtest::ListTree(folder / "cache"), std::vector<std::string>{});  // the copies are gone
}

TEST(PictureBackupsTest, TheCopiesArePrivateAndDiscardLeavesThePictures) {
    qvtest::TempFolder folder;
    const std::string picture = folder / "a.png";
    qvtest::WriteFile(picture, "before");
    PictureBackups backups(folder / "cache");
    ASSERT_TRUE(backups.Keep(picture));
    const std::vector<std::string> tree = qvtest::ListTree(folder / "cache");
    ASSERT_EQ(tree.size(), 2u);  // the private folder and the copy
    struct stat status {};
    ASSERT_EQ(stat((folder / "cache/" + tree[0]).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    qvtest::WriteFile(picture, "after");
    backups.Discard();
    EXPECT_EQ(qvtest::ReadFile(picture), "after");
    EXPECT_TRUE(backups.Restore().empty());
    EXPECT_EQ(qvtest::ReadFile(picture), "after");
    EXPECT_EQ(qvtest::ListTree(folder / "cache"), std::vector<std::string>{});
}

TEST(PictureBackupsTest, OnlyFilesAreKeptAndARestoreThatCannotWriteIsReported) {
    qvtest::TempFolder folder;
    PictureBackups backups(folder / "cache");
    ASSERT_EQ(mkdir((folder / "folder.jpg").c_str(), 0700), 0);
    EXPECT_FALSE(backups.Keep(folder / "folder.jpg"));

    const std::string picture = folder / "locked/a.jpg";
    qvtest::WriteFile(picture, "before");
    ASSERT_TRUE(backups.Keep(picture));
    // The picture's folder has become a file: nothing can be written there.
    std::filesystem::remove_all(folder / "locked");
    qvtest::WriteFile(folder / "locked", "a file");
    EXPECT_EQ(backups.Restore(), std::vector<std::string>{picture});
}

}  // namespace
}  // namespace qv::wizard

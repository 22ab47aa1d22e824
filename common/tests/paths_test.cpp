#include <gtest/gtest.h>

#include "paths.h"
#include "test_support.h"

namespace {

TEST(Paths, JoinNeverDoublesSeparators) {
    EXPECT_EQ(qv::JoinPath("/a/b", "c"), "/a/b/c");
    EXPECT_EQ(qv::JoinPath("/a/b/", "/c"), "/a/b/c");
    EXPECT_EQ(qv::JoinPath("/", "c"), "/c");
    EXPECT_EQ(qv::JoinPath("", "c"), "c");
    EXPECT_EQ(qv::JoinPath("/a", ""), "/a");
}

TEST(Paths, ExtensionComesFromTheFileNameOnly) {
    EXPECT_EQ(qv::FileExtension("/photos/trip.2020/img"), "");
    EXPECT_EQ(qv::FileExtension("/photos/trip.2020/img.JPG"), "JPG");
    EXPECT_EQ(qv::FileExtension("archive.tar.gz"), "gz");
    EXPECT_EQ(qv::RemoveExtension("/a.b/c"), "/a.b/c");
    EXPECT_EQ(qv::RemoveExtension("/a.b/c.jpg"), "/a.b/c");
    EXPECT_EQ(qv::FileName("/a/b.jpg"), "b.jpg");
    EXPECT_EQ(qv::ParentFolder("/a/b.jpg"), "/a");
    EXPECT_EQ(qv::ParentFolder("/b.jpg"), "/");
    EXPECT_EQ(qv::ParentFolder("b.jpg"), "");
    EXPECT_EQ(qv::NormaliseSeparators("a\\b\\c.jpg"), "a/b/c.jpg");
}

TEST(Paths, RelativePathOnlyInsideTheFolder) {
    EXPECT_EQ(qv::RelativePath("/album", "/album/pics/a.jpg"), "pics/a.jpg");
    EXPECT_EQ(qv::RelativePath("/album/", "/album/a.jpg"), "a.jpg");
    EXPECT_EQ(qv::RelativePath("/album", "/albums/a.jpg"), std::nullopt);
    EXPECT_EQ(qv::RelativePath("/album", "/album"), std::nullopt);
    EXPECT_EQ(qv::RelativePath("/", "/a.jpg"), "a.jpg");
}

TEST(Paths, ConfinementRefusesClimbingAndAbsoluteNames) {
    struct Case {
        const char* name;
        const char* confined;  // null: refused
    } cases[] = {
        {"index.html", "index.html"},
        {"pics\\big\\1.jpg", "pics/big/1.jpg"},
        {"./pics//1.jpg", "pics/1.jpg"},
        {"../outside.html", nullptr},
        {"pics/../../outside.html", nullptr},
        {"pics\\..\\x", nullptr},
        {"/etc/passwd", nullptr},
        {"\\etc\\passwd", nullptr},
        {"C:\\Windows\\x", nullptr},
        {"", nullptr},
        {".", nullptr},
        {"..", nullptr},
        {"a/..b/c", "a/..b/c"},
    };
    for (const Case& c : cases) {
        auto confined = qv::ConfinedName(c.name);
        if (c.confined) {
            ASSERT_TRUE(confined.has_value()) << c.name;
            EXPECT_EQ(*confined, c.confined) << c.name;
        } else {
            EXPECT_FALSE(confined.has_value()) << c.name;
        }
    }
    EXPECT_EQ(qv::ConfineToFolder("/album/", "a/b.html"), "/album/a/b.html");
    EXPECT_EQ(qv::ConfineToFolder("/album", "../b.html"), std::nullopt);
}

TEST(Paths, CreateFoldersMakesMissingParents) {
    qvtest::TempFolder temp;
    std::string deep = temp / "a/b/c";
    EXPECT_TRUE(qv::CreateFolders(deep));
    EXPECT_TRUE(qv::FolderExists(deep));
    EXPECT_TRUE(qv::CreateFolders(deep));
    qvtest::WriteFile(temp / "file", "x");
    EXPECT_FALSE(qv::CreateFolders(temp / "file/sub"));
    EXPECT_TRUE(qv::FileExists(temp / "file"));
    EXPECT_FALSE(qv::FileExists(deep));
}

}  // namespace

#include "album_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "result_codes.h"
#include "test_support.h"

namespace {

using qvtest::ListTree;
using qvtest::ReadFile;
using qvtest::TempFolder;
using qvtest::WriteFile;

TEST(AlbumOutputPath, KeepsNamesInsideTheAlbumFolder) {
    struct Case {
        const char* folder;
        const char* name;
        std::optional<std::string> path;
    } cases[] = {
        {"/albums/trip", "index.html", "/albums/trip/index.html"},
        {"/albums/trip", "pages/big/1.html", "/albums/trip/pages/big/1.html"},
        {"/albums/trip/", "images\\thumbs\\1.jpg", "/albums/trip/images/thumbs/1.jpg"},
        {"C:\\albums\\trip", "a.jpg", "C:/albums/trip/a.jpg"},
        {"/albums/trip", "./pages//2.html", "/albums/trip/pages/2.html"},
        {"/albums/trip", "../outside.html", std::nullopt},
        {"/albums/trip", "pages/../../outside.html", std::nullopt},
        {"/albums/trip", "..\\outside.html", std::nullopt},
        {"/albums/trip", "/etc/passwd", std::nullopt},
        {"/albums/trip", "C:\\boot.ini", std::nullopt},
        {"/albums/trip", "", std::nullopt},
        {"", "index.html", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::AlbumOutputPath(c.folder, c.name), c.path) << c.folder << " + " << c.name;
}

TEST(CreateWritingStream, CreatesTheMissingFoldersAndWritesOnRelease) {
    TempFolder album;
    IStream* out = qv::CreateWritingStream(album / "pages/big/1.html");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->Write("<html/>", 7, nullptr), S_OK);
    EXPECT_FALSE(qvtest::Exists(album / "pages/big/1.html"));
    EXPECT_EQ(out->Release(), 0u);
    EXPECT_EQ(ReadFile(album / "pages/big/1.html"), "<html/>");
    EXPECT_EQ(ListTree(album.path()), (std::vector<std::string>{"pages/", "pages/big/", "pages/big/1.html"}));
}

TEST(CreateWritingStream, FailsWhereAFileBlocksAFolder) {
    TempFolder album;
    WriteFile(album / "pages", "a file, not a folder");
    EXPECT_EQ(qv::CreateWritingStream(album / "pages/1.html"), nullptr);
}

TEST(CopyFileReplacing, CopiesIntoNewFoldersAndReplacesAnOldCopy) {
    TempFolder temp;
    std::string picture(300000, '\0');
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 7);
    WriteFile(temp / "photos/a.jpg", picture);
    WriteFile(temp / "album/images/a.jpg", "an older copy");
    EXPECT_EQ(qv::CopyFileReplacing(temp / "photos/a.jpg", temp / "album/images/a.jpg"), QV_OK);
    EXPECT_EQ(ReadFile(temp / "album/images/a.jpg"), picture);
    EXPECT_EQ(qv::CopyFileReplacing(temp / "photos/a.jpg", temp / "album/big/new/a.png"), QV_OK);
    EXPECT_EQ(ReadFile(temp / "album/big/new/a.png"), picture);
}

TEST(CopyFileReplacing, AMissingSourceLeavesTheTargetAlone) {
    TempFolder temp;
    WriteFile(temp / "album/a.jpg", "kept");
    EXPECT_EQ(qv::CopyFileReplacing(temp / "missing.jpg", temp / "album/a.jpg"), QV_E_CREATE_FILE);
    EXPECT_EQ(ReadFile(temp / "album/a.jpg"), "kept");
    EXPECT_EQ(qv::CopyFileReplacing(temp / "album", temp / "copy"), QV_E_CREATE_FILE) << "a folder is no file";
    EXPECT_EQ(ListTree(temp.path()), (std::vector<std::string>{"album/", "album/a.jpg"}));
}

TEST(PictureExtension, ComesFromTheFileNameOnly) {
    struct Case {
        const char* path;
        const char* extension;
    } cases[] = {
        {"/photos/a.PNG", "PNG"},         {"/photos/archive.tar.gz", "gz"}, {"/photos/2005.06/scan", "jpg"},
        {"/photos/no-extension", "jpg"},  {"/photos/trailing.", ""},        {"", "jpg"},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::PictureExtension(c.path), c.extension) << c.path;
}

std::string Fingerprint(const std::string& bytes) {
    StreamRef stream(CreateMemoryStream(std::vector<uint8_t>(bytes.begin(), bytes.end())));
    return qv::ContentFingerprint(stream.get());
}

std::string Repeat(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

TEST(ContentFingerprint, FoldsBlocksIntoUnpaddedHexadecimal) {
    std::string sixtyFour(64, '\0');
    for (int i = 0; i < 64; ++i) sixtyFour[i] = static_cast<char>(i);
    EXPECT_EQ(Fingerprint(sixtyFour), "v1" + Repeat("20", 32));  // byte i folded with byte i + 32

    EXPECT_EQ(Fingerprint(""), "v1" + Repeat("0", 32));

    // A short last block folds only the bytes it holds.
    EXPECT_EQ(Fingerprint(std::string(32, '\0') + "\x0a\x05"), "v1a5" + Repeat("0", 30));
    // Exactly one block: the second read is empty and folds nothing.
    EXPECT_EQ(Fingerprint(std::string(32, '\xff')), "v1" + Repeat("ff", 32));
}

TEST(ContentFingerprint, ReadsNoFurtherThanTheBlockThatPasses30000Bytes) {
    std::string base(40000, 'x');
    std::string lateChange = base;
    lateChange[30016] = 'y';
    std::string lastCountedChange = base;
    lastCountedChange[30015] = 'y';
    EXPECT_EQ(Fingerprint(base), Fingerprint(lateChange));
    EXPECT_NE(Fingerprint(base), Fingerprint(lastCountedChange));
    EXPECT_EQ(qv::ContentFingerprint(nullptr), "error_creating_id");
}

}  // namespace

#include "target_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "module.h"
#include "paths.h"
#include "test_support.h"

namespace qv::wizard {
namespace {

namespace fs = std::filesystem;

TEST(TargetFolderTest, TitlesBecomeSafeFileNames) {
    const struct {
        const char *title, *name;
    } cases[] = {
        {"Summer in Provence: 2024.", "Summer_in_Provence__2024_"},
        {"../../.ssh/authorized_keys", "_______ssh_authorized_keys"},
        {"a/b\\c", "a_b_c"},
        {"line\nbreak\ttab", "line_break_tab"},
        {"what?*<>", "what____"},
        {"", "Album"},
        {"Été à Nice", "Été_à_Nice"},
    };
    for (const auto& entry : cases) EXPECT_EQ(MakeSafeFileName(entry.title), entry.name) << entry.title;
    std::string longTitle(150, 'x');
    longTitle += "éééééééééééééééééééééééééééééééééééééééééééééééééé";
    std::string name = MakeSafeFileName(longTitle);
    EXPECT_LE(name.size(), 200u);
    EXPECT_EQ(qv::FileName(name), name);
    EXPECT_NE(static_cast<unsigned char>(name.back()), 0xC3) << "no character is cut in half";
}

TEST(TargetFolderTest, TheProposedFolderIsTheResultPathAndTheSafeTitle) {
    EXPECT_EQ(ProposedAlbumFolder("/home/ann/Albums", "My trip"), "/home/ann/Albums/My_trip");
    EXPECT_EQ(ProposedAlbumFolder("/home/ann/Albums/", "My trip"), "/home/ann/Albums/My_trip");
    EXPECT_EQ(ProposedAlbumFolder("", "My trip"), "My_trip");
}

TEST(TargetFolderTest, TheProgramsFolderIsRecognisedWithAnySeparator) {
    std::string program = qv::ProgramFolder();
    EXPECT_TRUE(IsProgramFolder(program));
    EXPECT_TRUE(IsProgramFolder(program + "/"));
    EXPECT_FALSE(IsProgramFolder(program + "/sub"));
    EXPECT_FALSE(IsProgramFolder("/nowhere"));
}

TEST(TargetFolderTest, FoldersHoldingOrAboveWhatTheUserKeepsAreProtected) {
    qvtest::TempFolder temp;
    qvtest::ScopedVariable home("HOME", temp / "home");
    std::string pictures = temp / "home/Pictures/2024";
    std::string projects = temp / "home/projects/";
    qv::CreateFolders(pictures);
    qv::CreateFolders(projects);
    qv::CreateFolders(temp / "home/Albums/Summer");
    fs::create_symlink(temp / "home", temp / "link-to-home");
    fs::create_symlink(pictures, temp / "home/Albums/pictures-link");
    std::vector<std::string> album = {pictures + "/lake.jpg"};
    const struct {
        std::string folder;
        bool kept;
    } cases[] = {
        {temp / "home/Albums/Summer", false},
        {temp / "home/Albums/Summer/", false},
        {temp / "home/Albums", false},
        {pictures, true},
        {temp / "home/Pictures", true},
        {projects, true},
        {temp / "home", true},
        {temp / "home/", true},
        {temp.path(), true},
        {"/", true},
        {temp / "link-to-home", true},
        {temp / "home/Albums/pictures-link", true},
        {temp / "home/Albums/../Pictures/2024", true},
        {qv::ProgramFolder(), true},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(IsProtectedFolder(entry.folder, album, projects), entry.kept) << entry.folder;
}

TEST(TargetFolderTest, OnlyEntriesWithoutALeadingDotCount) {
    qvtest::TempFolder temp;
    EXPECT_FALSE(HasVisibleEntries(temp.path()));
    qvtest::WriteFile(temp / ".DS_Store", "x");
    qv::CreateFolders(temp / ".thumbnails");
    EXPECT_FALSE(HasVisibleEntries(temp.path()));
    qvtest::WriteFile(temp / "index.html", "x");
    EXPECT_TRUE(HasVisibleEntries(temp.path()));
    EXPECT_FALSE(HasVisibleEntries(temp / "missing"));
}

class EmptyingTest : public ::testing::Test {
protected:
    EmptyingTest() {
        qvtest::WriteFile(temp / "album/index.html", "page");
        qvtest::WriteFile(temp / "album/.hidden", "page");
        qvtest::WriteFile(temp / "album/pictures/a.jpg", "jpeg");
        qvtest::WriteFile(temp / "album/pictures/deep/b.jpg", "jpeg");
        qvtest::WriteFile(temp / "outside/keep.jpg", "precious");
        fs::create_symlink(temp / "outside", temp / "album/linked-folder");
        fs::create_symlink(temp / "outside/keep.jpg", temp / "album/pictures/linked-file.jpg");
    }

    qvtest::TempFolder temp;
    qvtest::ScopedVariable dataHome{"XDG_DATA_HOME", temp / "data"};
};

TEST_F(EmptyingTest, DeletingAtOnceRemovesLinksButNeverWhatTheyPointTo) {
    EXPECT_TRUE(DeleteFolderContents(temp / "album/", false));
    EXPECT_TRUE(qvtest::ListTree(temp / "album").empty()) << qvtest::ListTree(temp / "album").front();
    EXPECT_EQ(qvtest::ReadFile(temp / "outside/keep.jpg"), "precious");
    EXPECT_TRUE(qvtest::Exists(temp / "album"));
}

TEST_F(EmptyingTest, AReadOnlyFileStaysAndSoDoesItsFolder) {
    ::chmod((temp / "album/pictures/deep/b.jpg").c_str(), 0444);
    EXPECT_TRUE(DeleteFolderContents(temp / "album", false));
    EXPECT_EQ(qvtest::ListTree(temp / "album"),
              (std::vector<std::string>{"pictures/", "pictures/deep/", "pictures/deep/b.jpg"}));
}

TEST_F(EmptyingTest, RecyclingMovesEverythingToTheTrash) {
    qv::CreateFolders(temp / "data");
    EXPECT_TRUE(DeleteFolderContents(temp / "album", true));
    EXPECT_TRUE(qvtest::ListTree(temp / "album").empty());
    EXPECT_EQ(qvtest::ReadFile(temp / "outside/keep.jpg"), "precious");
    std::vector<std::string> trashed = qvtest::ListTree(temp / "data/Trash/files");
    EXPECT_NE(std::find(trashed.begin(), trashed.end(), "index.html"), trashed.end());
    EXPECT_NE(std::find(trashed.begin(), trashed.end(), "pictures/deep/b.jpg"), trashed.end());
}

TEST_F(EmptyingTest, AMissingFolderCannotBeEmptied) {
    EXPECT_FALSE(DeleteFolderContents(temp / "missing", false));
    EXPECT_FALSE(DeleteFolderContents(temp / "missing", true));
}

TEST(FavoritesTest, TheLinkOpensTheAlbumAndItsNameComesFromTheSafeTitle) {
    qvtest::TempFolder temp;
    qvtest::ScopedVariable dataHome("XDG_DATA_HOME", temp.path());
    std::string link = FavoriteLinkPath("Marbrook Albums", "Trip: day 1\nInjected=1");
    EXPECT_EQ(link, temp / "quivera/Favorites/Marbrook Albums/Trip__day_1_Injected_1.desktop");
    ASSERT_EQ(CreateShortcut("/albums/trip/index.html", link, "/albums/trip", "Marbrook Album", "Trip: day 1\nInjected=1"), 0);
    std::vector<std::string> lines = qvtest::Lines(qvtest::ReadFile(link));
    EXPECT_EQ(lines, (std::vector<std::string>{"[Desktop Entry]", "Type=Link", "Name=Trip: day 1\\nInjected=1",
                                               "Comment=Marbrook Album", "URL=file:///albums/trip/index.html",
                                               "Path=/albums/trip", "Icon=quivera"}));
    EXPECT_EQ(qvtest::ListTree(temp / "quivera/Favorites/Marbrook Albums"),
              std::vector<std::string>{"Trip__day_1_Injected_1.desktop"})
        << "no temporary file is left beside it";
    ASSERT_EQ(CreateShortcut("/albums/trip2/index.html", link, "/albums/trip2", "Marbrook Album", "Trip"), 0);
    EXPECT_NE(qvtest::ReadFile(link).find("trip2"), std::string::npos) << "a link of that name is replaced";
}

}  // namespace
}  // namespace qv::wizard

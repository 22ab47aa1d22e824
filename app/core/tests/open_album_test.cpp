// The open-album page's list, its loader and its operations on real projects saved by the album
// object with the album probe plug-in, in a real hive. The loader runs on its own thread: this
// program runs under ThreadSanitizer as well.
#include "open_album.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <chrono>
#include <filesystem>
#include <thread>

#include "album_test_support.h"
#include "folders.h"
#include "paths.h"
#include "registry.h"
#include "save_page.h"
#include "scoped_hive.h"
#include "settings.h"
#include "string_table.h"
#include "target_folder.h"
#include "test_support.h"
#include "text.h"
#include "thumbnail.h"

namespace qv::wizard {
namespace {

class CoreApplication : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "open-album-tests";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { application_.reset(); }

private:
    std::unique_ptr<QCoreApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const kApplication =
    ::testing::AddGlobalTestEnvironment(new CoreApplication);

// A saved project as the test makes it.
struct ProjectSpec {
    std::string file;    // in the projects folder, without ".qvp"
    std::string title;
    int picturesCount = 1;
    int ageSeconds = 0;  // how long ago it was last written
    std::string folder;  // the album's output folder
    std::string favorite;
};

class OpenAlbumTest : public ::testing::Test {
protected:
    OpenAlbumTest() {
        qvtest::InstallPlugin(QV_ALBUM_PROBE_PATH);
        settings.profile().WriteProfileString("Paths", "ProjectPath", projects + "/");
        CreateFolders(projects);
        QImage photo(640, 480, QImage::Format_RGB32);
        photo.fill(QColor(40, 120, 200));
        photo.save(QString::fromStdString(picture), "JPEG");
    }

    std::string Save(const std::string& file, const std::string& title, int picturesCount = 1, int ageSeconds = 0,
                     const std::string& folder = "", const std::string& favorite = "") {
        return Save(ProjectSpec{file, title, picturesCount, ageSeconds, folder, favorite});
    }

    // The album probe's first template with the test's picture added a number of times.
    void Compose(CQuiveraImpl& album, const std::string& title, int picturesCount) {
        EXPECT_TRUE(album.InitPlugins());
        album.PluginIndex = 0;
        album.TemplateId = 1;
        album.GetTemplateParams(nullptr);
        for (int n = 0; n < picturesCount; ++n) qvtest::AddPicture(album, picture, "Photo " + std::to_string(n));
        album.AlbumName = title.c_str();
    }

    std::string Save(const ProjectSpec& spec) {
        CQuiveraImpl album;
        Compose(album, spec.title, spec.picturesCount);
        album.AlbumPath = spec.folder.c_str();
        album.Favorite = spec.favorite.c_str();
        album.Generated = true;
        std::string path = JoinPath(projects, spec.file + ".qvp");
        EXPECT_EQ(album.SaveProject(path), QV_OK);
        Age(path, spec.ageSeconds);
        return path;
    }

    static void Age(const std::string& path, int seconds) {
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::seconds(seconds));
    }

    static void WaitForLoader(AlbumListModel& list) {
        for (int turn = 0; turn < 20000 && list.loader().Running(); ++turn) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        QCoreApplication::processEvents();
    }

    static std::vector<std::string> Texts(const AlbumListModel& list) {
        std::vector<std::string> texts;
        for (int row = 0; row < list.rowCount(); ++row) texts.push_back(list.Entry(row).text);
        return texts;
    }

    qvtest::ScopedHive hive;
    qvtest::TempFolder temp;
    qvtest::ScopedVariable dataHome{"XDG_DATA_HOME", temp / "data"};
    qvtest::InstalledPrompt prompt;  // records anything asked: nothing may be
    WizardSettings settings;
    std::string projects = temp / "projects";
    std::string picture = temp / "photo.jpg";
};

TEST_F(OpenAlbumTest, TheListShowsFileNamesNewestFirstAtOnceAndAlbumNamesOnceRead) {
    Save("old", "Winter in Oslo", 3, 300);
    Save("new", "Summer in Provence", 2, 10);
    Save("bare", "No pictures", 0, 100);
    AlbumListModel list(settings);
    EXPECT_EQ(list.Fill(), 0);
    // Nothing the loader read is applied before the interface thread turns.
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"new", "bare", "old"}));
    WaitForLoader(list);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Summer in Provence", "No pictures", "Winter in Oslo"}));
    ASSERT_TRUE(list.Entry(0).summary);
    EXPECT_EQ(list.Entry(0).summary->ImageCount, 2);
    EXPECT_EQ(list.Entry(0).summary->Thumbnail.size(), QSize(kAlbumIconSize, kAlbumIconSize));
    EXPECT_TRUE(list.Entry(1).summary->Thumbnail.isNull()) << "an album without pictures has no icon";
    EXPECT_EQ(list.InfoTip(2), "Album \"Winter in Oslo\"\nContains 3 images.\nTemplate: \"Classic\"");
    EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(OpenAlbumTest, TheRememberedProjectIsSelectedWhileItExists) {
    std::string older = Save("older", "A", 1, 50);
    Save("newer", "B", 1, 5);
    struct Case {
        std::string lastOpen;
        int row;
    };
    for (const Case& entry : {Case{older, 1}, Case{"/gone/project.qvp", 0}, Case{"", 0}}) {
        settings.Set(setting::LastAlbumOpen, entry.lastOpen);
        AlbumListModel list(settings);
        EXPECT_EQ(list.Fill(), entry.row) << entry.lastOpen;
    }
    std::filesystem::remove_all(projects);
    CreateFolders(projects);
    AlbumListModel list(settings);
    EXPECT_EQ(list.Fill(), -1);
    EXPECT_EQ(list.rowCount(), 0);
}

TEST_F(OpenAlbumTest, AProjectThatCannotBeReadVanishesWhenTheLoaderReachesIt) {
    Save("good", "Good", 1, 30);
    qvtest::WriteFile(JoinPath(projects, "broken.qvp"), "<project Version=\"1.0\"><images");
    qvtest::WriteFile(JoinPath(projects, "empty.qvp"), "");
    AlbumListModel list(settings);
    list.Fill();
    EXPECT_EQ(list.rowCount(), 3);
    WaitForLoader(list);
    EXPECT_EQ(Texts(list), std::vector<std::string>{"Good"});
}

TEST_F(OpenAlbumTest, TheLoadersSummaryIsTheOneTheAlbumObjectGives) {
    const ProjectSpec specs[] = {
        {"full", "Full", 2, 0, temp / "albums/full", "Full"},
        {"plain", "Plain", 0, 0, "", ""},
    };
    for (const ProjectSpec& spec : specs) {
        std::string path = Save(spec);
        CQuiveraImpl album;
        ASSERT_EQ(album.OpenProject(path, false), QV_OK);
        AlbumFileInfo expected;
        album.GetAlbumFileInfo(expected);
        LoadedAlbum loaded = ReadAlbumSummary(path);
        ASSERT_TRUE(loaded.opened) << spec.file;
        EXPECT_EQ(loaded.info.ProjectFile.str(), path);
        EXPECT_EQ(loaded.info.AlbumName.str(), expected.AlbumName.str());
        EXPECT_EQ(loaded.info.TemplateName.str(), expected.TemplateName.str());
        EXPECT_EQ(loaded.info.PluginId.str(), expected.PluginId.str());
        EXPECT_EQ(loaded.info.ImageCount, expected.ImageCount);
        EXPECT_EQ(loaded.info.AlbumPath.str(), expected.AlbumPath.str());
        EXPECT_EQ(loaded.info.Favorite.str(), expected.Favorite.str());
        EXPECT_EQ(loaded.info.Thumbnail.isNull(), expected.Thumbnail.isNull());
        EXPECT_EQ(loaded.info.Thumbnail.size(), expected.Thumbnail.size());
    }
    EXPECT_FALSE(ReadAlbumSummary(temp / "missing.qvp").opened);
}

TEST_F(OpenAlbumTest, OpeningARowOpensTheProjectIntoTheWizardsAlbum) {
    std::string path = Save("trip", "Trip", 2);
    qvtest::WriteFile(JoinPath(projects, "broken.qvp"), "broken");
    Age(JoinPath(projects, "broken.qvp"), 100);
    CQuiveraImpl album;
    album.InitPlugins();
    CWizardSession session(album);
    AlbumListModel list(settings);
    OpenAlbumController page(session, list, settings);
    list.Fill();
    EXPECT_EQ(page.OpenEntry(-1), text::kSelectAlbumFirst);
    EXPECT_EQ(page.OpenEntry(1), text::kOpenAlbumFailed);
    EXPECT_EQ(page.OpenEntry(0), 0);
    EXPECT_EQ(album.ProjectPath.str(), path);
    EXPECT_EQ(album.Images.size(), 2u);
    EXPECT_FALSE(album.NewAlbum);
    EXPECT_EQ(settings.Get(setting::LastAlbumOpen), path);
    EXPECT_EQ(page.OpenFile(path), 0);
    EXPECT_EQ(settings.Get(setting::LastProjectPath), path);
    EXPECT_EQ(page.FindStartFolder(), path);
}

TEST_F(OpenAlbumTest, RenamingKeepsEveryParameterTheUserSet) {
    std::string path;
    qv_vector<QVParamInfo> before;
    {
        CQuiveraImpl album;
        album.InitPlugins();
        album.PluginIndex = 0;
        album.TemplateId = 1;
        album.GetTemplateParams(nullptr);
        qvtest::AddPicture(album, picture, "Photo");
        qvtest::SetUserValue(album, "Title", "My own title");
        qvtest::SetUserValue(album, "Columns", "", 7);
        qvtest::SetUserValue(album, "Layout", "Strip");
        qvtest::SetUserValue(album, "Background", "", 0x123456);
        qvtest::SetUserValue(album, "Caption", "by Anna");
        qvtest::SetUserValue(album, "ShowDates", "", 0);
        qvtest::SetUserValue(album, "Sharpness", "", 90);
        album.AlbumName = "Before";
        path = JoinPath(projects, "album.qvp");
        ASSERT_EQ(album.SaveProject(path), QV_OK);
        before = album.ParamCache;
    }
    CQuiveraImpl album;
    CWizardSession session(album);
    AlbumListModel list(settings);
    OpenAlbumController page(session, list, settings);
    list.Fill();
    EXPECT_EQ(page.Rename(0, ""), QV_E_INVALID_PARAMETER);
    EXPECT_EQ(page.Rename(0, "After"), QV_OK);
    EXPECT_EQ(list.Entry(0).text, "After");
    WaitForLoader(list);
    EXPECT_EQ(list.Entry(0).text, "After") << "what the loader read before does not undo the rename";

    CQuiveraImpl reopened;
    ASSERT_EQ(reopened.OpenProject(path, false), QV_OK);
    EXPECT_EQ(reopened.FileInfo.AlbumName.str(), "After");
    ASSERT_EQ(reopened.ParamCache.Count, before.Count);
    for (int n = 0; n < before.Count; ++n) {
        const QVParamInfo& was = before[n];
        const QVParamInfo& is = reopened.ParamCache[n];
        EXPECT_EQ(is.InternalName.str(), was.InternalName.str());
        ASSERT_EQ(is.Values.Count, was.Values.Count) << was.InternalName.str();
        for (int v = 0; v < was.Values.Count; ++v) {
            EXPECT_EQ(is.Values[v].Kind, was.Values[v].Kind) << was.InternalName.str();
            EXPECT_EQ(is.Values[v].String.str(), was.Values[v].String.str()) << was.InternalName.str();
            EXPECT_EQ(is.Values[v].Number, was.Values[v].Number) << was.InternalName.str();
        }
    }
    EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(OpenAlbumTest, RenamingMovesTheFavouritesShortcutTheSavePageMade) {
    {
        CQuiveraImpl album;
        Compose(album, "Trip: day 1", 1);
        album.ProjectPath = JoinPath(projects, "trip.qvp").c_str();
        CWizardSession session(album);
        SavePageController savePage(session, settings);
        ASSERT_EQ(savePage.GenerateInto(temp / "albums/trip", true, true), QV_OK);
        EXPECT_EQ(album.Favorite.str(), "Trip: day 1");
    }
    std::string made = FavoriteLinkPath(settings.Get(setting::FavoritesPath), "Trip: day 1");
    ASSERT_TRUE(qvtest::Exists(made)) << made;
    std::string folder = FavoritesFolder(settings.Get(setting::FavoritesPath));
    EXPECT_EQ(FileName(folder), "Marbrook Albums");

    CQuiveraImpl album;
    CWizardSession session(album);
    AlbumListModel list(settings);
    OpenAlbumController page(session, list, settings);
    list.Fill();
    ASSERT_EQ(page.Rename(0, "Trip: day 2/../3"), QV_OK);
    std::string moved = FavoriteLinkPath(settings.Get(setting::FavoritesPath), "Trip: day 2/../3");
    EXPECT_EQ(qvtest::ListTree(folder), std::vector<std::string>{FileName(moved)})
        << "the shortcut moved and stays inside the Favourites folder";
    EXPECT_NE(qvtest::ReadFile(moved).find("URL=file://" + temp / "albums/trip/index.html"), std::string::npos);
    AlbumFileInfo saved = ReadAlbumSummary(list.Entry(0).projectFile).info;
    EXPECT_EQ(saved.Favorite.str(), "Trip: day 2/../3") << "the project names the moved shortcut";
    EXPECT_EQ(saved.AlbumName.str(), "Trip: day 2/../3");

    std::filesystem::remove(moved);
    EXPECT_EQ(page.Rename(0, "Found"), QV_OK) << "a shortcut the user deleted renames the project only";
    saved = ReadAlbumSummary(list.Entry(0).projectFile).info;
    EXPECT_EQ(saved.Favorite.str(), "Trip: day 2/../3");
    EXPECT_EQ(saved.AlbumName.str(), "Found");
    EXPECT_TRUE(qvtest::ListTree(folder).empty());
}

TEST_F(OpenAlbumTest, DeletingRemovesTheProjectAndItsRowAndSaysWhenItCouldNot) {
    std::string path = Save("gone", "Gone", 1, 10);
    std::string other = Save("other", "Other", 1, 20);
    CQuiveraImpl album;
    CWizardSession session(album);
    AlbumListModel list(settings);
    OpenAlbumController page(session, list, settings);
    list.Fill();
    EXPECT_EQ(page.Delete(0), "");
    EXPECT_FALSE(qvtest::Exists(path));
    EXPECT_FALSE(qvtest::Exists(path + ".jpg"));
    std::filesystem::remove(other);
    EXPECT_EQ(page.Delete(0), FillPlaceholder(LoadString(text::kDeleteFailed), other));
    EXPECT_EQ(list.rowCount(), 0);
}

TEST_F(OpenAlbumTest, TheLoaderKeepsUpWhileTheUserDeletesAndRenames) {
    constexpr int kProjects = 60;
    for (int n = 0; n < kProjects; ++n) Save("p" + std::to_string(n), "Album " + std::to_string(n), 1, n);
    CQuiveraImpl album;
    CWizardSession session(album);
    AlbumListModel list(settings);
    OpenAlbumController page(session, list, settings);
    for (int pass = 0; pass < 2; ++pass) {
        list.Fill();  // the second fill stops and joins the first run
        EXPECT_EQ(list.rowCount(), kProjects - pass * 10);
        for (int step = 0; step < 5; ++step) {
            QCoreApplication::processEvents();
            EXPECT_EQ(page.Delete(list.rowCount() - 1), "");
            EXPECT_EQ(page.Delete(step), "");
            int row = list.rowCount() / 2;
            std::string file = list.Entry(row).projectFile;
            EXPECT_EQ(page.Rename(row, "Renamed " + std::to_string(pass) + std::to_string(step)), QV_OK);
            EXPECT_EQ(ReadAlbumSummary(file).info.AlbumName.str(), "Renamed " + std::to_string(pass) + std::to_string(step));
        }
    }
    WaitForLoader(list);
    ASSERT_EQ(list.rowCount(), kProjects - 20);
    for (int row = 0; row < list.rowCount(); ++row) {
        ASSERT_TRUE(list.Entry(row).summary) << row;
        EXPECT_EQ(list.Entry(row).text, ReadAlbumSummary(list.Entry(row).projectFile).info.AlbumName.str());
    }
    list.Fill();
    list.Clear();  // stops a loader in the middle of its run
    EXPECT_FALSE(list.loader().Running());
    EXPECT_EQ(list.rowCount(), 0);
}

TEST_F(OpenAlbumTest, PrintingHandsOmbrelAListFileOfThePictures) {
    std::string project = Save("print", "Print me", 2);
    std::string ombrel = temp / "ombrel-folder";
    qvtest::WriteFile(JoinPath(ombrel, "ombrel"),
                      "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\"; cat \"$2\" > \"$0.list.tmp\"\n"
                      "mv \"$0.list.tmp\" \"$0.list\"; mv \"$0.args.tmp\" \"$0.args\"\n");
    std::filesystem::permissions(JoinPath(ombrel, "ombrel"), std::filesystem::perms::owner_all);
    CQuiveraImpl album;
    CWizardSession session(album);
    AlbumListModel list(settings);
    OpenAlbumController page(session, list, settings);
    list.Fill();
    page.FindSiblingPrograms();
    EXPECT_FALSE(page.printer().found);
    ScopedKey key;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Marbrook\\Ombrel", KEY_ALL_ACCESS, key.out()), ERROR_SUCCESS);
    ASSERT_EQ(RegSetString(key.get(), "Program path", ombrel), ERROR_SUCCESS);
    page.FindSiblingPrograms();
    ASSERT_TRUE(page.printer().found);
    EXPECT_EQ(page.printer().folder, ombrel);
    ASSERT_TRUE(page.Print(0));
    std::string args = JoinPath(ombrel, "ombrel.args");
    for (int wait = 0; wait < 5000 && !qvtest::Exists(args); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::vector<std::string> words = qvtest::Lines(qvtest::ReadFile(args));
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0], "\\b");
    std::string listFile = words[1];
    // The title of an album without a folder is its Title parameter.
    EXPECT_EQ(FileName(listFile), "jx_Probe_album");
    EXPECT_EQ(std::filesystem::status(ParentFolder(listFile)).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all) << "the list file lies in a private folder";
    EXPECT_EQ(qvtest::Lines(qvtest::ReadFile(JoinPath(ombrel, "ombrel.list"))),
              (std::vector<std::string>{picture, picture}));
    std::filesystem::remove_all(ParentFolder(listFile));
}

}  // namespace
}  // namespace qv::wizard

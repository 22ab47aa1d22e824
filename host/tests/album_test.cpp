#include "album.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdio>

#include "album_fixture.h"
#include "album_folder.h"
#include "app_profile.h"
#include "exif_side_file.h"
#include "registry.h"

namespace {

using qvtest::AddPicture;
using qvtest::AlbumFixture;
using qvtest::Lines;
using qvtest::ListTree;
using qvtest::ReadFile;
using qvtest::SetUserValue;

using AlbumTest = AlbumFixture;

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void WriteSetting(const char* name, int value) {
    qv::AppProfile("Marbrook", "Quivera").WriteProfileInt("Settings", name, value);
}

TEST_F(AlbumTest, BindsTheInstalledPluginsAndReloadsThemOnReset) {
    qvtest::InstallPlugin(QV_PROBE_PLUGIN_PATH);
    ClearProbeLog();
    CQuiveraImpl album;
    ASSERT_TRUE(album.InitPlugins());
    ASSERT_EQ(album.Plugins.size(), 2u);
    EXPECT_STREQ(album.Plugins[0].GetID(), "AlbumProbe");
    EXPECT_STREQ(album.Plugins[0].GetName(), "Album probe themes");
    EXPECT_EQ(album.Plugins[0].Version, 160);
    EXPECT_NE(album.Plugins[0].Manager, nullptr);
    EXPECT_STREQ(album.Plugins[1].GetID(), "Probe");
    EXPECT_TRUE(album.NewAlbum);
    EXPECT_EQ(album.SelectedPlugin(), nullptr);

    album.PluginIndex = 0;
    album.TemplateId = 1;
    album.AlbumName = "Trip";
    album.AlbumPath = "/albums/trip";
    album.ProjectPath = "/p/trip.qvp";
    album.Generated = true;
    AddPicture(album, "/photos/a.jpg", "A");
    album.ResetAlbum();
    EXPECT_EQ(album.PluginIndex, -1);
    EXPECT_EQ(album.TemplateId, -1);
    EXPECT_TRUE(album.Images.empty());
    EXPECT_TRUE(album.AlbumName.IsEmpty());
    EXPECT_TRUE(album.AlbumPath.IsEmpty());
    EXPECT_TRUE(album.ProjectPath.IsEmpty());
    EXPECT_FALSE(album.Generated);
    EXPECT_FALSE(album.Modified);
    ASSERT_EQ(album.Plugins.size(), 2u);

    album.ReleaseAlbum();
    EXPECT_TRUE(album.Plugins.empty());
    std::vector<std::string> log = ProbeLog();
    // Loaded, released by the reset, loaded again, released at the end.
    EXPECT_EQ(std::count(log.begin(), log.end(), "AlbumProbe CreateTemplateManager"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "AlbumProbe Release"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Probe Release"), 2);
}

TEST_F(AlbumTest, APluginWithoutIdentityFailsTheStart) {
    qvtest::InstallPlugin(QV_PROBE_PLUGIN_PATH);
    // Registered by hand: the plug-in manager would not install it.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Marbrook\\Quivera\\Plugins\\NoInfo", KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetString(key, "Path", QV_PROBE_WITHOUT_INFO_PATH), ERROR_SUCCESS);
    RegCloseKey(key);
    CQuiveraImpl album;
    EXPECT_FALSE(album.InitPlugins());
    ASSERT_EQ(album.Plugins.size(), 1u) << "the plug-in listed before it stays";
    EXPECT_STREQ(album.Plugins[0].GetID(), "AlbumProbe");
}

TEST_F(AlbumTest, TheParameterCacheEndsWithTheTwoBuiltIns) {
    WriteSetting("JPEGQuality", 85);
    WriteSetting("InterpolationMode", 6);
    CQuiveraImpl album;
    ASSERT_TRUE(album.InitPlugins());
    qv_vector<QVParamInfo> params;
    params.PushBack(QVParamInfo());
    EXPECT_EQ(album.GetTemplateParams(&params), QV_FAILED) << "nothing selected";
    EXPECT_EQ(params.size(), 1) << "the caller's vector is left alone";

    SelectProbeTemplate(album, 1);
    ASSERT_EQ(album.GetTemplateParams(&params), QV_OK);
    ASSERT_EQ(params.size(), 17);
    EXPECT_EQ(params[0].InternalName.str(), "Title");
    const QVParamInfo& quality = params[15];
    EXPECT_EQ(quality.InternalName.str(), "JPEGQuality");
    EXPECT_EQ(quality.FriendlyName.str(), "JPEG Quality (%)");
    EXPECT_EQ(quality.Id, 15);
    EXPECT_EQ(quality.Type, QV_INT_RANGE);
    ASSERT_EQ(quality.Values.size(), 3);
    EXPECT_EQ(quality.Values[0].Kind, QV_VALUE_MIN);
    EXPECT_EQ(quality.Values[0].Number, 1);
    EXPECT_EQ(quality.Values[1].Number, 100);
    EXPECT_EQ(quality.Values[2].Kind, QV_VALUE_DEFAULT);
    EXPECT_EQ(quality.Values[2].Number, 85);

    const QVParamInfo& method = params[16];
    EXPECT_EQ(method.InternalName.str(), "InterpolationMode");
    EXPECT_EQ(method.FriendlyName.str(), "Resize method");
    EXPECT_EQ(method.Id, 16);
    EXPECT_EQ(method.Type, QV_COMBOBOX);
    ASSERT_EQ(method.Values.size(), 3);
    const std::pair<const char*, int> entries[] = {{"Nearest Neighbor", 5}, {"Bilinear", 6}, {"Bicubic", 7}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(method.Values[i].String.str(), entries[i].first);
        EXPECT_EQ(method.Values[i].Number, entries[i].second) << "the mode the plug-ins apply";
        EXPECT_EQ(method.Values[i].Kind, i == 1 ? QV_VALUE_DEFAULT : QV_VALUE_ENUM);
    }

    // The cache is filled once: the plug-in is not asked again.
    EXPECT_EQ(album.GetTemplateParams(nullptr), QV_OK);
    std::vector<std::string> log = ProbeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "AlbumProbe GetTemplateParams 1"), 1);
}

TEST_F(AlbumTest, AnInterpolationModeOutsideTheListChoosesNone) {
    WriteSetting("InterpolationMode", 4);
    CQuiveraImpl album;
    album.AddBuiltinParams();
    ASSERT_EQ(album.ParamCache.size(), 2);
    for (const QVParamValueInfo& entry : album.ParamCache[1].Values) EXPECT_EQ(entry.Kind, QV_VALUE_ENUM);
    EXPECT_EQ(album.ParamCache[0].Values[2].Number, 75) << "the default quality";
}

TEST_F(AlbumTest, TheTitleComesFromTheNameTheTitleParameterOrTheTemplate) {
    CQuiveraImpl album;
    SelectProbeTemplate(album, 2);
    EXPECT_EQ(album.GetAlbumTitle().str(), "Folders") << "the template's name, with no parameters yet";
    EXPECT_EQ(album.AlbumName.str(), "Folders");

    SetUserValue(album, "Title", "Lakes");
    EXPECT_EQ(album.GetAlbumTitle().str(), "Lakes");
    SetUserValue(album, "Title", "");
    EXPECT_EQ(album.GetAlbumTitle().str(), "") << "a title the user emptied";

    album.AlbumName = "Named";
    album.AlbumPath = temp / "album";
    EXPECT_EQ(album.GetAlbumTitle().str(), "Named") << "an album with a folder keeps its name";
    album.AlbumPath.Clear();
    album.Generated = true;
    EXPECT_EQ(album.GetAlbumTitle().str(), "Named") << "a generated album keeps its name";

    CQuiveraImpl none;
    ASSERT_TRUE(none.InitPlugins());
    EXPECT_EQ(none.GetAlbumTitle().str(), "");
    EXPECT_FALSE(none.SetAlbumName(""));
    EXPECT_TRUE(none.SetAlbumName("Given"));
    EXPECT_EQ(none.AlbumName.str(), "Given");
}

TEST_F(AlbumTest, ProjectPathsAreMadeFromTheTitle) {
    CQuiveraImpl album;
    SelectProbeTemplate(album, 1);
    album.AlbumName = "My Trip: 2005/06";
    album.Generated = true;
    prompt.texts.push_back("My Trip: 2005/06");
    ASSERT_TRUE(album.MakeProjectPath());
    EXPECT_EQ(prompt.textPresets, std::vector<std::string>{"My Trip: 2005/06"}) << "asked with the current title";
    EXPECT_EQ(album.ProjectPath.str(), projects + "My_Trip__2005_06.qvp");

    qvtest::WriteFile(projects + "My_Trip__2005_06.qvp", "taken");
    qvtest::WriteFile(projects + "My_Trip__2005_060.qvp", "taken");
    album.ProjectPath.Clear();
    ASSERT_TRUE(album.MakeProjectPath());
    EXPECT_EQ(album.ProjectPath.str(), projects + "My_Trip__2005_061.qvp");

    // The name given in the dialog names the album and the file.
    album.ProjectPath.Clear();
    prompt.texts.push_back("Summer");
    ASSERT_TRUE(album.MakeProjectPath());
    EXPECT_EQ(album.AlbumName.str(), "Summer");
    EXPECT_EQ(album.ProjectPath.str(), projects + "Summer.qvp");

    // No title and no name given: no project path.
    CQuiveraImpl unnamed;
    ASSERT_TRUE(unnamed.InitPlugins());
    EXPECT_FALSE(unnamed.MakeProjectPath());
    EXPECT_TRUE(unnamed.ProjectPath.IsEmpty());
}

TEST(ProjectFileName, ReplacesWhatFileNamesAndAddressesTripOver) {
    EXPECT_EQ(qv::ProjectFileName(" ;:$\"'.,\\/&^@#!~`()-=|"), std::string(22, '_'));
    EXPECT_EQ(qv::ProjectFileName("Été_2005+Ä*?"), "Été_2005+Ä*?");
}

TEST(MakeRelativePath, FromOneFileToAnother) {
    struct Case {
        const char* from;
        const char* to;
        const char* relative;  // null: none
    } cases[] = {
        {"/home/u/projects/Trip.qvp", "/home/u/photos/a.jpg", "../photos/a.jpg"},
        {"/home/u/projects/Trip.qvp", "/home/u/projects/a.jpg", "./a.jpg"},
        {"/home/u/projects/Trip.qvp", "/home/u/projects/day1/a.jpg", "./day1/a.jpg"},
        {"/home/u/projects/Trip.qvp", "/mnt/card/DCIM/a.jpg", "../../../mnt/card/DCIM/a.jpg"},
        {"C:\\Albums\\Trip.qvp", "C:\\Photos\\a.jpg", "../Photos/a.jpg"},
        {"/home/u/Trip.qvp", "photos/a.jpg", nullptr},
        {"", "/a.jpg", nullptr},
    };
    for (const Case& c : cases) {
        qv_string relative = "unchanged";
        bool made = CQuiveraImpl::MakeRelativePath(c.from, c.to, relative);
        EXPECT_EQ(made, c.relative != nullptr) << c.from << " -> " << c.to;
        EXPECT_EQ(relative.str(), c.relative ? c.relative : "unchanged") << c.from << " -> " << c.to;
    }
}

class GenerationTest : public AlbumFixture {
protected:
    GenerationTest() {
        WritePicture(temp / "photos/day one/lake.jpg", 60, 40, "jpg");
        WritePicture(temp / "photos/2005.06/boat.png", 30, 20, "png");
        EXPECT_EQ(qv::WriteSideFile(temp / "photos/day one/lake.jpg", {6, std::nullopt}), QV_OK);
        SelectProbeTemplate(album, 2);
        AddPicture(album, temp / "photos/day one/lake.jpg", "Lake", "At the lake", "day1");
        AddPicture(album, temp / "photos/2005.06/boat.png", "Boat");
        album.AlbumPath = (temp / "album").c_str();
        album.SetProgressDisplay(&progress);
    }

    std::vector<std::string> Report() { return Lines(ReadFile(temp / "album/report.txt")); }

    CQuiveraImpl album;
};

TEST_F(GenerationTest, OutputPathsStayInsideTheAlbumAndTheEmptyNameIsTheAlbumFolder) {
    const std::string folder = temp / "album";
    const struct {
        const char* name;
        std::optional<std::string> path;
    } cases[] = {
        {"", folder + "/"},
        {"index.html", folder + "/index.html"},
        {"images\\1.jpg", folder + "/images/1.jpg"},
        {"../outside.html", std::nullopt},
        {"/etc/passwd", std::nullopt},
    };
    for (const auto& c : cases) {
        qv_string* path = album.GetOutputPath(qv_string(c.name));
        EXPECT_EQ(path ? std::optional<std::string>(path->str()) : std::nullopt, c.path) << c.name;
    }
    album.AlbumPath.Clear();
    EXPECT_EQ(album.GetOutputPath(qv_string("")), nullptr) << "no album folder, no output";
}

TEST_F(GenerationTest, APluginGeneratesThroughTheHost) {
    SetUserValue(album, "Title", "Lakes & boats");
    SetUserValue(album, "Layout", "Strip");
    ASSERT_EQ(album.Generate(), QV_OK);
    EXPECT_TRUE(album.Generated);

    std::vector<std::string> report = Report();
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report[0], "template 2");
    EXPECT_TRUE(Contains(report, "params 0"));
    EXPECT_TRUE(Contains(report, "param Title type=2 4:0:Lakes & boats"));
    EXPECT_TRUE(Contains(report, "param Layout type=3 3:0:Grid 3:0:List 4:0:Strip"));
    EXPECT_TRUE(Contains(report, "param CaptionFont type=8 0:0::Verdana/-13/400"));
    EXPECT_TRUE(Contains(report, "param JPEGQuality type=1 1:1: 2:100: 0:75:"));
    EXPECT_TRUE(Contains(report, "param InterpolationMode type=3 0:5:Nearest Neighbor 3:6:Bilinear 3:7:Bicubic"));

    StreamRef lake(OpenFileStream(temp / "photos/day one/lake.jpg", FileMode::Read));
    StreamRef boat(OpenFileStream(temp / "photos/2005.06/boat.png", FileMode::Read));
    EXPECT_TRUE(Contains(report, "image 0 name=Lake desc=At the lake album=day1 ext=jpg id=" +
                                     qv::ContentFingerprint(lake.get()) + " path=" + temp / "photos/day one/lake.jpg" +
                                     " copy=day1/0.jpg:0"));
    EXPECT_TRUE(Contains(report, "image 1 name=Boat desc= album= ext=png id=" + qv::ContentFingerprint(boat.get()) +
                                     " path=" + temp / "photos/2005.06/boat.png" + " copy=images/1.png:0"));
    EXPECT_EQ(ReadFile(temp / "album/day1/0.jpg"), ReadFile(temp / "photos/day one/lake.jpg"));
    EXPECT_EQ(ReadFile(temp / "album/images/1.png"), ReadFile(temp / "photos/2005.06/boat.png"));
    EXPECT_EQ(ReadFile(temp / "album/index.html"), "<html><body><p>Lake</p><p>Boat</p></body></html>");
    EXPECT_TRUE(Contains(report, "page yes"));
    EXPECT_TRUE(Contains(report, "output " + temp / "album/index.html"));

    // The side file turned the picture: 60 x 40 is loaded as 40 x 60, and shrunk to 27 x 40.
    EXPECT_TRUE(Contains(report, "picture 40x60 thumb=yes"));
    QImage thumb = QImage::fromData(QByteArray::fromStdString(ReadFile(temp / "album/thumbs/0.jpg")));
    EXPECT_EQ(thumb.height(), 40);
    EXPECT_LT(thumb.width(), thumb.height());

    EXPECT_EQ(progress.titles, std::vector<std::string>{"Generating album..."});
    EXPECT_EQ(progress.steps, (std::vector<std::string>{"25 Page 1", "50 Page 2", "75 Page 3", "100 Page 4"}));
    EXPECT_EQ(progress.hidden, 1);
    EXPECT_TRUE(Contains(report, "finished"));
}

TEST_F(GenerationTest, NamesThatLeaveTheAlbumFolderAreRefused) {
    ASSERT_EQ(album.Generate(), QV_OK);
    std::vector<std::string> report = Report();
    EXPECT_TRUE(Contains(report, "escape-stream no"));
    EXPECT_TRUE(Contains(report, "escape-path no"));
    EXPECT_TRUE(Contains(report, "escape-copy -1002"));
    EXPECT_TRUE(Contains(report, "escape-file -1002"));
    EXPECT_TRUE(Contains(report, "missing-image -1002 error_creating_id negative_image_id"));
    for (const std::string& entry : ListTree(temp.path()))
        EXPECT_TRUE(entry.rfind("album/", 0) == 0 || entry.rfind("photos/", 0) == 0 || entry.rfind("projects/", 0) == 0 ||
                    entry == "probe.log")
            << entry;
}

TEST_F(GenerationTest, CancellingStopsTheGeneration) {
    progress.cancelAtPump = 2;
    EXPECT_EQ(album.Generate(), QV_FAILED);
    EXPECT_FALSE(album.Generated);
    EXPECT_TRUE(Contains(Report(), "cancelled 2"));
    EXPECT_EQ(progress.hidden, 1);

    // Without a progress display nothing reports a cancel.
    album.SetProgressDisplay(nullptr);
    EXPECT_FALSE(album.SetProgress(50, "x"));
    ASSERT_EQ(album.Generate(), QV_OK);
    EXPECT_TRUE(Contains(Report(), "finished"));
}

TEST_F(GenerationTest, WithoutASelectionNothingIsCalled) {
    album.PluginIndex = 7;
    EXPECT_EQ(album.Generate(), QV_FAILED);
    EXPECT_EQ(album.ShowAlbum(), QV_FAILED);
    qv_string url;
    EXPECT_EQ(album.GetAlbumEntryFile(url), QV_FAILED);
    EXPECT_FALSE(album.QueryTemplateOption());
    qv_vector<TemplateInfo> templates;
    EXPECT_EQ(album.ListTemplates(templates), QV_E_PLUGIN_ID);
    EXPECT_FALSE(qvtest::Exists(temp / "album"));
}

TEST_F(GenerationTest, TheAlbumIsShownThroughItsPlugin) {
    EXPECT_EQ(album.ShowAlbum(), QV_OK);
    qv_string url;
    EXPECT_EQ(album.GetAlbumEntryFile(url), QV_OK);
    EXPECT_EQ(url.str(), temp / "album/index.html");
    EXPECT_TRUE(album.QueryTemplateOption());
    EXPECT_TRUE(Contains(ProbeLog(), "AlbumProbe LaunchAlbum 2 " + temp / "album"));
}

TEST_F(GenerationTest, PicturesOutsideTheListGiveEmptyAnswers) {
    for (int index : {-1, 2, 1000}) {
        qv_string extension = "kept", path = "kept";
        EXPECT_EQ(album.OpenAlbumImage(index, &extension, &path), nullptr);
        EXPECT_EQ(extension.str(), "kept");
        EXPECT_EQ(album.GetImagePath(index)->str(), "");
        EXPECT_EQ(album.GetImageExtension(index)->str(), "jpg");
    }
    // A picture whose file went away has no path, but keeps its extension.
    qvtest::WriteFile(temp / "photos/gone.gif", "x");
    AddPicture(album, temp / "photos/gone.gif", "Gone");
    std::remove((temp / "photos/gone.gif").c_str());
    EXPECT_EQ(album.GetImagePath(2)->str(), "");
    EXPECT_EQ(album.GetImageExtension(2)->str(), "gif");
    qv_string extension, path;
    StreamRef picture(album.OpenAlbumImage(1, &extension, &path));
    EXPECT_TRUE(picture);
    EXPECT_EQ(extension.str(), "png");
    EXPECT_EQ(path.str(), temp / "photos/2005.06/boat.png");
}

}  // namespace

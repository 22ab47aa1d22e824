#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <sstream>

#include "album.h"
#include "album_fixture.h"
#include "app_profile.h"
#include "exif_side_file.h"
#include "legacy_file_builder.h"
#include "paths.h"
#include "picture_fixtures.h"
#include "project_xml.h"
#include "text.h"
#include "thumbnail.h"

namespace {

using qvtest::AddPicture;
using qvtest::AlbumFixture;
using qvtest::LegacyFileBuilder;
using qvtest::ReadFile;
using qvtest::SetUserValue;
using qvtest::WriteFile;

// Every value the album keeps of a parameter list, one line a parameter.
std::string Values(const qv_vector<QVParamInfo>& params) {
    std::ostringstream out;
    for (const QVParamInfo& param : params) {
        out << param.Id << " " << param.InternalName.str() << " " << param.Type << ":";
        for (const QVParamValueInfo& value : param.Values) {
            out << " [" << value.Kind << " " << value.Number << " '" << value.String.str() << "'";
            if (const QVFontBlock* f = value.FontBlock.get())
                out << " font " << f->lfFaceName << " " << f->lfHeight << " " << f->lfWeight << " " << int(f->lfItalic)
                    << " " << f->rgbColors << " " << f->iPointSize << " " << f->Flags;
            out << "]";
        }
        out << "\n";
    }
    return out.str();
}

std::string Pictures(const std::vector<AlbumImage>& images) {
    std::ostringstream out;
    for (const AlbumImage& image : images)
        out << image.Index << " " << image.Name.str() << " | " << image.Description.str() << " | " << image.Album.str()
            << " | " << image.Path.str() << "\n";
    return out.str();
}

std::vector<std::string> WrittenSettings(const std::string& projectFile) {
    qv::ProjectDocument project;
    EXPECT_TRUE(qv::ParseProjectXml(ReadFile(projectFile), &project));
    std::vector<std::string> names;
    for (const qv::ProjectSetting& setting : project.Settings) names.push_back(setting.InternalName);
    return names;
}

class ProjectTest : public AlbumFixture {
protected:
    // An album with pictures in several folders and a value of every kind of parameter set.
    void MakeAlbum(CQuiveraImpl& album) {
        WritePicture(temp / "photos/lakes/lake.jpg", 300, 200, "jpg");
        WritePicture(temp / "photos/2005.06/boat.png", 30, 40, "png");
        WritePicture(temp / "photos/deep/er/sign.gif", 10, 10, "gif");
        EXPECT_EQ(qv::WriteSideFile(temp / "photos/2005.06/boat.png", {6, std::nullopt}), QV_OK);
        SelectProbeTemplate(album, 1);
        AddPicture(album, temp / "photos/lakes/lake.jpg", "Lake", "At the lake", "day1");
        AddPicture(album, temp / "photos/2005.06/boat.png", "Tom & \"Jerry\" <2>", "it's 'quoted'", "day2");
        AddPicture(album, temp / "photos/deep/er/sign.gif", "Sign");
        album.AlbumName = "Lakes";
        album.AlbumPath = (temp / "album").c_str();
        album.Favorite = "Lakes 2005";
        SetUserValue(album, "Title", "Lakes & more");
        SetUserValue(album, "Columns", "", 7);
        SetUserValue(album, "Layout", "List");
        SetUserValue(album, "Background", "", 0x123456);
        SetUserValue(album, "HomePage", "http://example.invalid/a?b=1&c=2");
        SetUserValue(album, "Sharpness", "", 55);
        SetUserValue(album, "Extras", temp / "extras");
        SetUserValue(album, "Spacing", "", -2);
        SetUserValue(album, "Logo", temp / "photos/logo.png");
        SetUserValue(album, "Watermark", temp / "photos/mark.png");
        SetUserValue(album, "Music", temp / "music/tune.mp3");
        SetUserValue(album, "ShowDates", "", 0);
        SetUserValue(album, "Caption", "©2005 Ünal");
        SetUserValue(album, "JPEGQuality", "", 90);
        SetUserValue(album, "InterpolationMode", "Bicubic");
        for (QVParamInfo& param : album.ParamCache) {
            if (param.Type != QV_FONT) continue;
            auto font = QVFontBlockRef(*param.Values[0].FontBlock);
            font->lfFaceName = "DejaVu Sans";
            font->lfHeight = -20;
            font->lfWeight = 700;
            font->lfItalic = 1;
            font->rgbColors = 0x0000FF;
            font->iPointSize = 150;
            param.Values[0].Kind = QV_VALUE_INPUTED;
            param.Values[0].FontBlock = font;
        }
        album.Modified = true;
    }

    std::string SaveAlbum(CQuiveraImpl& album, const std::string& name = "Lakes.qvp") {
        std::string path = projects + name;
        EXPECT_EQ(album.SaveProject(path), QV_OK);
        return path;
    }
};

TEST_F(ProjectTest, ASavedProjectReadsBackWithEveryField) {
    CQuiveraImpl album;
    MakeAlbum(album);
    std::string path = SaveAlbum(album);
    EXPECT_FALSE(album.Modified);
    QImage thumbnail = QImage::fromData(QByteArray::fromStdString(ReadFile(path + ".jpg")));
    EXPECT_EQ(thumbnail.size(), QSize(128, 85));

    CQuiveraImpl read;
    ASSERT_EQ(read.OpenProject(path, false), QV_OK);
    EXPECT_EQ(read.AlbumName.str(), "Lakes");
    EXPECT_EQ(read.AlbumPath.str(), temp / "album");
    EXPECT_EQ(read.Favorite.str(), "Lakes 2005");
    EXPECT_EQ(Pictures(read.Images), Pictures(album.Images));
    ASSERT_NE(read.SelectedPlugin(), nullptr);
    EXPECT_STREQ(read.SelectedPlugin()->GetID(), "AlbumProbe");
    EXPECT_EQ(read.TemplateId, 1);
    EXPECT_EQ(Values(read.ParamCache), Values(album.ParamCache));
    EXPECT_EQ(read.ProjectPath.str(), path);
    EXPECT_FALSE(read.Modified);

    AlbumFileInfo info;
    read.GetAlbumFileInfo(info);
    EXPECT_EQ(info.ProjectFile.str(), path);
    EXPECT_EQ(info.PluginId.str(), "AlbumProbe");
    EXPECT_EQ(info.TemplateName.str(), "Classic");
    EXPECT_EQ(info.ImageCount, 3);
    EXPECT_EQ(info.AlbumName.str(), "Lakes");
    EXPECT_EQ(info.AlbumPath.str(), temp / "album");
    EXPECT_EQ(info.Favorite.str(), "Lakes 2005");
    EXPECT_EQ(info.Thumbnail.size(), QSize(128, 128));

    qv::ProjectDocument written;
    ASSERT_TRUE(qv::ParseProjectXml(ReadFile(path), &written));
    EXPECT_EQ(written.Pictures[0].RelativePath, "../photos/lakes/lake.jpg");
    EXPECT_EQ(written.PluginFile, ALBUM_PROBE_PATH);
    EXPECT_EQ(written.PluginVersion, 160);
    EXPECT_EQ(written.ParameterCount, 17);

    // Saving right after opening, as renaming an album does, keeps every value.
    std::string before = ReadFile(path);
    read.Modified = true;
    EXPECT_EQ(read.SaveProject(path), QV_OK);
    EXPECT_EQ(ReadFile(path), before);
}

TEST_F(ProjectTest, NamesThatAreNotUtf8ReadBackUnchanged) {
    // Linux file names may hold any bytes; one such picture must not change the others.
    const std::string odd = temp / "photos/caf\xE9 \xFF.jpg";
    const std::string accented = temp / "photos/\xC3\x9Cnal/\xE2\x82\xAC.png";
    WritePicture(odd, 20, 10, "jpg");
    WritePicture(accented, 20, 10, "png");
    CQuiveraImpl album;
    SelectProbeTemplate(album, 1);
    AddPicture(album, odd, "Caf\xE9", "seen at \xFF", "day\xE9");
    AddPicture(album, accented, "\xC3\x9Cnal", "Z\xC3\xBCrich");
    album.AlbumPath = (temp / "album \xE9").c_str();
    SetUserValue(album, "Title", "Caf\xE9 \xC3\xA9t\xC3\xA9");
    std::string path = SaveAlbum(album, "Caf\xE9.qvp");
    EXPECT_TRUE(qv::IsValidUtf8(ReadFile(path)));

    CQuiveraImpl read;
    ASSERT_EQ(read.OpenProject(path, true), QV_OK);
    EXPECT_TRUE(prompt.asked.empty()) << "every picture is found";
    EXPECT_EQ(Pictures(read.Images), Pictures(album.Images));
    EXPECT_EQ(read.AlbumPath.str(), album.AlbumPath.str());
    EXPECT_EQ(Values(read.ParamCache), Values(album.ParamCache));
}

TEST_F(ProjectTest, OnlyValuesTheUserChangedAreWritten) {
    CQuiveraImpl album;
    SelectProbeTemplate(album, 1);
    ASSERT_EQ(album.GetTemplateParams(nullptr), QV_OK);
    WriteFile(projects + "Lakes.qvp.jpg", "the thumbnail of an older save");
    std::string path = SaveAlbum(album);
    std::string text = ReadFile(path);
    // Logo and Music hold their destination names as the template's own kind-4 entries.
    EXPECT_EQ(WrittenSettings(path), std::vector<std::string>{});
    EXPECT_NE(text.find("Quantity=\"17\""), std::string::npos) << "the parameters are counted all the same";
    EXPECT_NE(text.find("<images Quantity=\"0\" />"), std::string::npos);
    EXPECT_EQ(text.find("<thumbnail"), std::string::npos) << "no pictures, no thumbnail";
    EXPECT_FALSE(qvtest::Exists(path + ".jpg")) << "an older thumbnail goes";

    SetUserValue(album, "Columns", "", 3);         // the template's own default
    SetUserValue(album, "Layout", "Grid");         // the template's own choice
    SetUserValue(album, "Sharpness", "", 41);      // changed
    for (QVParamInfo& param : album.ParamCache) {  // a value given after the template's entries
        if (param.InternalName.str() != "HomePage") continue;
        param.Values[0].Kind = QV_VALUE_ENUM;
        QVParamValueInfo appended;
        appended.Kind = QV_VALUE_INPUTED;
        appended.String = "index.html";
        param.Values.PushBack(appended);
    }
    SaveAlbum(album);
    EXPECT_EQ(WrittenSettings(path), (std::vector<std::string>{"HomePage", "Sharpness"}));
}

TEST_F(ProjectTest, AFailedOrCancelledSaveKeepsTheOldFile) {
    CQuiveraImpl album;
    MakeAlbum(album);
    std::string path = projects + "Lakes.qvp";
    WriteFile(path, "the old project");
    album.SetProgressDisplay(&progress);

    EXPECT_EQ(album.SaveProject(temp / "missing/Lakes.qvp"), QV_E_CREATE_FILE);
    EXPECT_TRUE(album.Modified);
    EXPECT_FALSE(qvtest::Exists(temp / "missing"));

    // The save command shows the display that saving reports through.
    album.ProjectPath = path.c_str();
    struct Case {
        int cancelAtPump;
        std::vector<std::string> steps;
    } cases[] = {{1, {"0"}}, {3, {"0", "10", "30"}}, {5, {"0", "10", "30", "40", "90"}}};
    for (const Case& c : cases) {
        progress.steps.clear();
        progress.pumps = 0;
        progress.cancelAtPump = c.cancelAtPump;
        EXPECT_EQ(album.SaveProjectCommand(), QV_SAVE_CANCELLED) << c.cancelAtPump;
        EXPECT_EQ(progress.steps, c.steps);
        EXPECT_EQ(ReadFile(path), "the old project");
        EXPECT_FALSE(qvtest::Exists(path + ".jpg")) << "an older thumbnail goes";
        EXPECT_TRUE(album.Modified);
    }

    progress.cancelAtPump = 0;
    album.PluginIndex = -1;
    EXPECT_EQ(album.SaveProject(path), QV_E_NOT_FOUND) << "no plug-in to record";
    EXPECT_EQ(ReadFile(path), "the old project");
}

TEST_F(ProjectTest, TheSaveCommandChoosesWhereToSave) {
    CQuiveraImpl album;
    MakeAlbum(album);
    album.SetProgressDisplay(&progress);
    album.Generated = true;
    prompt.texts.push_back("Lakes");
    EXPECT_EQ(album.SaveProjectCommand(), QV_OK);
    EXPECT_EQ(album.ProjectPath.str(), projects + "Lakes.qvp");
    EXPECT_TRUE(qvtest::Exists(projects + "Lakes.qvp"));
    EXPECT_EQ(progress.titles, std::vector<std::string>{"Saving..."});
    EXPECT_EQ(progress.hidden, 1);

    // Without a name for the projects folder the user may choose a file.
    CQuiveraImpl unnamed;
    SelectProbeTemplate(unnamed, 1);
    SetUserValue(unnamed, "Title", "");
    prompt.answers = {PromptAnswer::No};
    EXPECT_EQ(unnamed.SaveProjectCommand(), QV_OK);
    EXPECT_TRUE(unnamed.ProjectPath.IsEmpty());

    qv::CreateFolders(temp / "elsewhere");
    prompt.answers = {PromptAnswer::Yes};
    prompt.chosenFiles = {temp / "elsewhere/mine"};
    EXPECT_EQ(unnamed.SaveProjectCommand(), QV_OK);
    EXPECT_EQ(unnamed.ProjectPath.str(), temp / "elsewhere/mine.qvp");
    EXPECT_TRUE(qvtest::Exists(temp / "elsewhere/mine.qvp"));
    EXPECT_EQ(qv::AppProfile("Marbrook", "Quivera").GetProfileString("Paths", "LastProjectPath"),
              temp / "elsewhere/mine.qvp");
}

TEST_F(ProjectTest, AMissingPluginOrTemplateIsAskedAbout) {
    qvtest::InstallPlugin(QV_PROBE_PLUGIN_PATH);
    WriteFile(projects + "old.qvp",
              "<PROJECT><Images/><QVSETTINGS AlbumName=\"Old\"/>"
              "<qvplugin Name=\"GonePlugin\"><template Name=\"Gone\"/></qvplugin></PROJECT>");
    CQuiveraImpl album;
    prompt.answers = {PromptAnswer::No};
    EXPECT_EQ(album.OpenProject(projects + "old.qvp", true), QV_E_CORRUPTED) << "refused, then read as an older file";
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_NE(prompt.asked[0].find("\"GonePlugin\""), std::string::npos);

    prompt.asked.clear();
    prompt.answers = {PromptAnswer::Yes, PromptAnswer::Yes};
    ASSERT_EQ(album.OpenProject(projects + "old.qvp", true), QV_OK);
    ASSERT_EQ(prompt.asked.size(), 2u);
    EXPECT_EQ(prompt.asked[1], "Template with the name \"Gone\" is not installed.\nContinue opening album?");
    EXPECT_STREQ(album.SelectedPlugin()->GetID(), "Probe") << "the last plug-in";
    EXPECT_EQ(album.TemplateId, 12) << "its last template";
    EXPECT_EQ(album.AlbumName.str(), "Old");

    prompt.asked.clear();
    ASSERT_EQ(album.OpenProject(projects + "old.qvp", false), QV_OK);
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_EQ(album.SelectedPlugin(), nullptr);
    EXPECT_EQ(album.TemplateId, -1);
}

TEST_F(ProjectTest, ReadingMatchesNamesAndRestoresChoicesByText) {
    WriteFile(projects + "a.qvp",
              "<project><images/><qvsettings>"
              "<param InternalName=\"LAYOUT\"><value String=\"strip\"/></param>"
              "<param InternalName=\"title\"><value String=\"Kept\"/></param>"
              "<param InternalName=\"Columns\"><value Number=\"9\"/></param>"
              "<param InternalName=\"captionfont\"><value><font lfFaceName=\"Serif\" lfWeight=\"700\"/></value></param>"
              "<param InternalName=\"Unknown\"><value String=\"x\"/></param>"
              "</qvsettings><qvplugin Name=\"albumprobe\"><template Name=\"CLASSIC\"/></qvplugin></project>");
    CQuiveraImpl album;
    ASSERT_EQ(album.OpenProject(projects + "a.qvp", false), QV_OK);
    EXPECT_EQ(album.TemplateId, 1) << "the first template of that name in any case";
    std::string values = Values(album.ParamCache);
    EXPECT_NE(values.find("0 Title 2: [4 0 'Kept']"), std::string::npos) << values;
    EXPECT_NE(values.find("1 Columns 1: [1 1 ''] [2 10 ''] [4 9 '']"), std::string::npos) << values;
    EXPECT_NE(values.find("2 Layout 3: [3 0 'Grid'] [3 0 'List'] [4 0 'Strip']"), std::string::npos) << values;
    EXPECT_NE(values.find("[4 0 '' font Serif -13 700 0"), std::string::npos) << values;

    // A choice the template no longer offers leaves the template's own.
    WriteFile(projects + "b.qvp",
              "<project><images/><qvsettings><param InternalName=\"Layout\"><value String=\"Mosaic\"/></param>"
              "</qvsettings><qvplugin Name=\"AlbumProbe\"><template Name=\"Classic\"/></qvplugin></project>");
    ASSERT_EQ(album.OpenProject(projects + "b.qvp", false), QV_OK);
    EXPECT_NE(Values(album.ParamCache).find("2 Layout 3: [0 0 'Grid'] [3 0 'List'] [3 0 'Strip']"), std::string::npos);

    WriteFile(projects + "c.qvp", "<project><images/><qvplugin Name=\"AlbumProbe\"><template/></qvplugin></project>");
    EXPECT_EQ(album.OpenProject(projects + "c.qvp", false), QV_E_CORRUPTED) << "no qvsettings";
}

class MissingPictureTest : public ProjectTest {
protected:
    std::string ProjectListing(const std::vector<std::string>& paths) {
        std::string text = "<project><images>";
        for (const std::string& path : paths) text += "<image ImageName=\"" + qv::FileName(path) + "\" Path=\"" + path + "\"/>";
        text += "</images><qvsettings/><qvplugin Name=\"AlbumProbe\"><template Name=\"Classic\"/></qvplugin></project>";
        std::string file = projects + "listing" + std::to_string(++listings_) + ".qvp";
        WriteFile(file, text);
        return file;
    }
    std::vector<std::string> Paths(const CQuiveraImpl& album) {
        std::vector<std::string> paths;
        for (const AlbumImage& image : album.Images) paths.push_back(image.Path.str());
        return paths;
    }

private:
    int listings_ = 0;
};

TEST_F(MissingPictureTest, MissingPicturesAreLookedForInSearchFolders) {
    WriteFile(temp / "here/a.jpg", "a");
    WriteFile(temp / "moved/b.jpg", "b");
    std::string project = ProjectListing({temp / "here/a.jpg", "C:\\Photos\\b.jpg", temp / "gone/c.jpg"});
    CQuiveraImpl album;
    prompt.answers = {PromptAnswer::Yes, PromptAnswer::No};
    prompt.chosenFolders = {temp / "moved"};
    ASSERT_EQ(album.OpenProject(project, true), QV_OK);
    EXPECT_EQ(Paths(album), (std::vector<std::string>{temp / "here/a.jpg", temp / "moved/b.jpg"}));
    EXPECT_EQ(album.Images[1].Index, 1);
    EXPECT_EQ(album.FileInfo.ImageCount, 2);
    ASSERT_EQ(prompt.asked.size(), 2u);
    EXPECT_EQ(prompt.asked[0],
              "Could not access image file \"b.jpg\", listed in the album.\nDo you want to specify an additional search "
              "folder?");
    EXPECT_EQ(prompt.folderDialogs, std::vector<std::string>{"C:/Photos"});

    // The search folder is kept: the next project finds its picture there without asking.
    prompt.asked.clear();
    ASSERT_EQ(album.OpenProject(ProjectListing({temp / "old/b.jpg"}), true), QV_OK);
    EXPECT_EQ(Paths(album), std::vector<std::string>{temp / "moved/b.jpg"});
    EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(MissingPictureTest, CancellingTakesEveryLaterPictureAsItIs) {
    WriteFile(temp / "here/z.jpg", "z");
    std::vector<std::string> listed = {temp / "gone/x.jpg", temp / "gone/y.jpg", temp / "here/z.jpg"};
    std::string project = ProjectListing(listed);
    CQuiveraImpl album;
    prompt.answers = {PromptAnswer::Cancel};
    ASSERT_EQ(album.OpenProject(project, true), QV_OK);
    EXPECT_EQ(Paths(album), listed);
    EXPECT_EQ(prompt.asked.size(), 1u);

    prompt.asked.clear();
    ASSERT_EQ(album.OpenProject(project, false), QV_OK);
    EXPECT_EQ(Paths(album), listed) << "the loader thread takes every picture as it is";
    EXPECT_TRUE(prompt.asked.empty());
}

// An older binary project naming the probe, with two pictures of which the second is missing.
std::string LegacyProjectFile(const std::string& picture, const std::string& plugin, uint32_t pluginIndex,
                              const std::string& templateName) {
    LegacyFileBuilder file;
    file.Header(10, 2).Byte(0).Byte(0).U32(0).U32(pluginIndex).Line(plugin).Line("").Line("");
    file.U32(7).Line(templateName).U32(1);
    file.U32(0).Line("Title").Line("Title").Line("").U32(QV_EDIT).U32(1).U32(QV_VALUE_INPUTED).Tagged("Old title").U32(0);
    file.Line("Lake").Line(picture).Line("").Line("At the lake").Line("day1");
    file.Line("Gone").Line("/nowhere/gone.jpg").Line("").Line("").Line("");
    file.U32(215145).U32(2).U32(1).U32(0xFFFF0000).U32(0xFF00FF00);
    file.Line("C:\\Albums\\Old").Line("Old album");
    return file.bytes();
}

TEST_F(ProjectTest, AnOlderBinaryProjectOpens) {
    qvtest::InstallPlugin(QV_PROBE_PLUGIN_PATH);
    WritePicture(temp / "photos/lake.jpg", 20, 10, "jpg");
    std::string path = projects + "old.qvp";
    WriteFile(path, LegacyProjectFile(temp / "photos/lake.jpg", "ALBUMPROBE", 1, "classic"));
    CQuiveraImpl album;
    ASSERT_EQ(album.OpenProject(path, false), QV_OK);
    EXPECT_STREQ(album.SelectedPlugin()->GetID(), "AlbumProbe");
    EXPECT_EQ(album.TemplateId, 3) << "the template of exactly that name";
    EXPECT_EQ(album.AlbumName.str(), "classic") << "named after its template";
    EXPECT_EQ(Values(album.ParamCache), "0 Title 2: [4 0 'Old title']\n") << "the user's value";
    EXPECT_EQ(Pictures(album.Images), "0 Lake | At the lake | day1 | " + temp / "photos/lake.jpg" +
                                          "\n1 Gone |  |  | /nowhere/gone.jpg\n");
    EXPECT_EQ(album.AlbumPath.str(), "C:/Albums/Old");
    EXPECT_EQ(album.Favorite.str(), "Old album");
    EXPECT_EQ(album.ProjectPath.str(), path);
    EXPECT_EQ(album.FileInfo.ImageCount, 2);
    EXPECT_EQ(album.FileInfo.TemplateName.str(), "classic");
    EXPECT_EQ(album.FileInfo.Thumbnail.size(), QSize(128, 128));

    // Interactive: the missing picture that the user does not look for is left out.
    prompt.answers = {PromptAnswer::No};
    ASSERT_EQ(album.OpenProject(path, true), QV_OK);
    EXPECT_EQ(Pictures(album.Images), "0 Lake | At the lake | day1 | " + temp / "photos/lake.jpg" + "\n");
}

// What each named parameter holds for the album: its first entry of kind 4 or 0, one line each.
std::string ChosenValues(const qv_vector<QVParamInfo>& params) {
    std::ostringstream out;
    for (const QVParamInfo& param : params) {
        for (const QVParamValueInfo& value : param.Values) {
            if (value.Kind != QV_VALUE_INPUTED && value.Kind != QV_VALUE_DEFAULT) continue;
            out << param.InternalName.str() << "=" << value.String.str() << " " << value.Number;
            if (const QVFontBlock* f = value.FontBlock.get()) out << " font " << f->lfFaceName << " " << f->lfWeight;
            out << "\n";
            break;
        }
    }
    return out.str();
}

TEST_F(ProjectTest, AnOlderBinaryProjectSavedAgainKeepsEveryValue) {
    QVFontBlock font;
    font.lfFaceName = "DejaVu Sans";
    font.lfHeight = -20;
    font.lfWeight = 700;
    for (uint32_t version = 0; version <= 10; ++version) {  // every version the reader takes
        SCOPED_TRACE(version);
        LegacyFileBuilder file;
        file.Header(version, 0).Byte(0).Byte(0).U32(0).U32(0).Line("AlbumProbe").Line("");
        if (version > 2) file.Line("Lakes");
        file.U32(1).Line("Classic").U32(version >= 5 ? 6 : 5);
        // Values set on the parameters page are of kind 4; a value kept in the template's own
        // entry is of kind 0.
        file.U32(0).Line("Title").Line("Title").Line("").U32(QV_EDIT).U32(1).U32(QV_VALUE_INPUTED).Tagged("Lake trip").U32(0);
        file.U32(1).Line("Columns").Line("Columns").Line("").U32(QV_INT_RANGE).U32(3);
        file.U32(QV_VALUE_MIN).PlainValue(std::string("\x01\0\0\0", 4)).U32(QV_VALUE_MAX).Tagged("").U32(10);
        file.U32(QV_VALUE_DEFAULT).Tagged("").U32(7);
        file.U32(2).Line("Layout").Line("Layout").Line("").U32(QV_COMBOBOX).U32(3);
        file.U32(QV_VALUE_ENUM).Tagged("Grid").U32(0).U32(QV_VALUE_ENUM).Tagged("List").U32(0);
        file.U32(QV_VALUE_INPUTED).Tagged("Strip").U32(0);
        file.U32(10).Line("Logo").Line("Logo").Line("").U32(QV_LOCAL_FILE_PATH).U32(3);
        file.U32(QV_VALUE_INPUTED).Tagged("/photos/logo.png").U32(0).U32(QV_VALUE_INPUTED).Tagged("logo.png").U32(0);
        file.U32(QV_VALUE_ENUM).Tagged("Pictures|*.png;*.jpg||").U32(0);
        file.U32(9).Line("Spacing").Line("Spacing").Line("").U32(QV_INT).U32(1).U32(QV_VALUE_DEFAULT).Tagged("").U32(5);
        if (version >= 5) file.U32(4).Line("CaptionFont").Line("Font").Line("").U32(QV_FONT).U32(1).U32(QV_VALUE_INPUTED).FontValue(font);
        if (version >= 3) file.U32(215145).U32(0).U32(0);
        if (version >= 4) file.Line("");
        WriteFile(projects + "old.qvp", file.bytes());

        CQuiveraImpl album;
        ASSERT_EQ(album.OpenProject(projects + "old.qvp", false), QV_OK);
        std::string kept = ChosenValues(album.ParamCache);
        EXPECT_EQ(kept, std::string("Title=Lake trip 0\nColumns= 7\nLayout=Strip 0\nLogo=/photos/logo.png 0\nSpacing= 5\n") +
                            (version >= 5 ? "CaptionFont= 0 font DejaVu Sans 700\n" : ""));
        album.Modified = true;
        std::string saved = SaveAlbum(album, "saved.qvp");

        CQuiveraImpl reopened;
        ASSERT_EQ(reopened.OpenProject(saved, false), QV_OK);
        std::string values = ChosenValues(reopened.ParamCache);
        for (size_t start = 0, end; (end = kept.find('\n', start)) != std::string::npos; start = end + 1)
            EXPECT_NE(values.find(kept.substr(start, end - start + 1)), std::string::npos) << kept.substr(start, end - start);
    }
}

TEST_F(ProjectTest, AnOlderProjectFallsBackOnItsStoredPositions) {
    qvtest::InstallPlugin(QV_PROBE_PLUGIN_PATH);
    struct Case {
        uint32_t storedIndex;
        int selected;
    } cases[] = {{1, 1}, {0, 0}, {2, -1}, {0xFFFFFFFF, -1}};
    for (const Case& c : cases) {
        WriteFile(projects + "old.qvp", LegacyProjectFile(temp / "lake.jpg", "Elsewhere", c.storedIndex, "Missing"));
        CQuiveraImpl album;
        ASSERT_EQ(album.OpenProject(projects + "old.qvp", false), QV_OK);
        EXPECT_EQ(album.PluginIndex, c.selected) << c.storedIndex;
        EXPECT_EQ(album.TemplateId, 7) << "the stored template id";
    }
    CQuiveraImpl album;
    prompt.answers = {PromptAnswer::No};
    EXPECT_EQ(album.OpenProject(projects + "old.qvp", true), QV_E_READ_FILE);
}

TEST_F(ProjectTest, DamagedProjectsAreRefused) {
    std::string whole = LegacyProjectFile(temp / "lake.jpg", "AlbumProbe", 0, "Classic");
    struct Case {
        const char* what;
        std::string bytes;
        int result;
    } cases[] = {
        {"cut short", whole.substr(0, 60), QV_E_READ_FILE},
        {"a short header", whole.substr(0, 12), QV_E_CORRUPTED},
        {"marked as refused", LegacyFileBuilder().Header(4, 0).Byte(0).Byte(1).U32(0).U32(0).Line("P").Line("").bytes(),
         QV_E_NOT_IMPLEMENTED},
        {"broken XML", "<project><images>", QV_E_CORRUPTED},
    };
    for (const Case& c : cases) {
        WriteFile(projects + "bad.qvp", c.bytes);
        CQuiveraImpl album;
        EXPECT_EQ(album.OpenProject(projects + "bad.qvp", false), c.result) << c.what;
    }
    CQuiveraImpl album;
    EXPECT_EQ(album.OpenProject(projects + "none.qvp", false), QV_E_READ_FILE);
}

TEST_F(ProjectTest, AnAlbumGeneratesSavesAndReopensTheSame) {
    CQuiveraImpl album;
    MakeAlbum(album);
    ASSERT_EQ(album.Generate(), QV_OK);
    std::string report = ReadFile(temp / "album/report.txt");
    std::string path = SaveAlbum(album);

    CQuiveraImpl reopened;
    ASSERT_EQ(reopened.OpenProject(path, true), QV_OK);
    EXPECT_EQ(Values(reopened.ParamCache), Values(album.ParamCache));
    EXPECT_EQ(Pictures(reopened.Images), Pictures(album.Images));
    std::remove((temp / "album/report.txt").c_str());
    ASSERT_EQ(reopened.Generate(), QV_OK);
    EXPECT_EQ(ReadFile(temp / "album/report.txt"), report);
}

TEST(ProjectThumbnail, IsTheFirstPictureTurnedAndScaled) {
    qvtest::TempFolder temp;
    qvtest::WriteFile(temp / "wide.png",
                      pixtest::EncodeWithQt(pixtest::SolidBitmap(300, 200, 0xFF0000FF), "png").toStdString());
    ASSERT_TRUE(qv::WriteProjectThumbnail(temp / "wide.png", temp / "a.qvp.jpg"));
    QImage wide = QImage::fromData(QByteArray::fromStdString(ReadFile(temp / "a.qvp.jpg")));
    EXPECT_EQ(wide.size(), QSize(128, 85));
    EXPECT_LE(pixtest::ChannelDistance(pixtest::PixelAt(wide, 60, 40), 0xFF0000FF), 8);

    ASSERT_EQ(qv::WriteSideFile(temp / "wide.png", {8, std::nullopt}), QV_OK);
    ASSERT_TRUE(qv::WriteProjectThumbnail(temp / "wide.png", temp / "a.qvp.jpg"));
    EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(ReadFile(temp / "a.qvp.jpg"))).size(), QSize(85, 128));

    qvtest::WriteFile(temp / "broken.jpg", "not a picture");
    EXPECT_FALSE(qv::WriteProjectThumbnail(temp / "broken.jpg", temp / "b.qvp.jpg"));
    EXPECT_FALSE(qvtest::Exists(temp / "b.qvp.jpg"));
}

TEST(ProjectThumbnail, TheIconIsAFramedPictureOnAPile) {
    QImage wide = pixtest::SolidBitmap(300, 200, 0x0000FFFF);
    QImage icon = qv::MakeThumbnailIcon(wide, 128, 100);
    ASSERT_EQ(icon.size(), QSize(128, 128));
    EXPECT_EQ(pixtest::PixelAt(icon, 64, 64), 0x0000FFFFu) << "the picture in the middle";
    EXPECT_EQ(pixtest::PixelAt(icon, 64, 64 - 33 - 3), 0xFFFFFFFFu) << "its white frame";
    EXPECT_EQ(pixtest::PixelAt(icon, 1, 1), 0xFFFFFFFFu) << "the background";
    EXPECT_TRUE(qv::MakeThumbnailIcon(QImage(), 128, 100).isNull());
}

}  // namespace

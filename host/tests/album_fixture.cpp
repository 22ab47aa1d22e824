#include "album_fixture.h"

#include <cstdio>
#include <cstdlib>

#include "app_profile.h"
#include "paths.h"
#include "picture_fixtures.h"
#include "plugin_manager.h"
#include "probe_log.h"
#include "text.h"

namespace qvtest {

AlbumFixture::AlbumFixture() {
    setenv("QV_PROBE_LOG", (temp / "probe.log").c_str(), 1);
    projects = temp / "projects/";
    qv::CreateFolders(temp / "projects");
    qv::AppProfile("Marbrook", "Quivera").WriteProfileString("Paths", "ProjectPath", projects);
    int index = -1;
    CPluginManager manager;
    manager.Init(true);
    EXPECT_EQ(manager.InstallPlugin(ALBUM_PROBE_PATH, index, ""), QV_OK);
}

int AlbumFixture::Install(const std::string& module) {
    int index = -1;
    CPluginManager manager;
    manager.Init(true);
    EXPECT_EQ(manager.InstallPlugin(module, index, ""), QV_OK) << module;
    return index;
}

void AlbumFixture::SelectProbeTemplate(CQuiveraImpl& album, int templateId) {
    ASSERT_TRUE(album.InitPlugins());
    for (size_t i = 0; i < album.Plugins.size(); ++i)
        if (qv::AsciiEqualsNoCase(album.Plugins[i].GetID(), "AlbumProbe")) album.PluginIndex = static_cast<int>(i);
    ASSERT_GE(album.PluginIndex, 0);
    album.TemplateId = templateId;
    album.ParamCache.Clear();
}

void AlbumFixture::AddPicture(CQuiveraImpl& album, const std::string& path, const std::string& name,
                              const std::string& description, const std::string& subFolder) {
    AlbumImage image;
    image.Name = name.c_str();
    image.Description = description.c_str();
    image.Album = subFolder.c_str();
    image.Path = path.c_str();
    image.Index = static_cast<int>(album.Images.size());
    album.Images.push_back(image);
}

void AlbumFixture::SetUserValue(CQuiveraImpl& album, const std::string& name, const std::string& text, int number) {
    ASSERT_EQ(album.GetTemplateParams(nullptr), QV_OK);
    for (QVParamInfo& param : album.ParamCache) {
        if (!qv::AsciiEqualsNoCase(param.InternalName.view(), name)) continue;
        if (param.Type == QV_COMBOBOX) {
            for (QVParamValueInfo& entry : param.Values)
                entry.Kind = qv::AsciiEqualsNoCase(entry.String.view(), text) ? QV_VALUE_INPUTED : QV_VALUE_ENUM;
            return;
        }
        for (QVParamValueInfo& entry : param.Values) {
            if (entry.Kind != QV_VALUE_DEFAULT && entry.Kind != QV_VALUE_INPUTED) continue;
            entry.Kind = QV_VALUE_INPUTED;
            entry.String = text.c_str();
            entry.Number = number;
            return;
        }
    }
    ADD_FAILURE() << "no parameter " << name;
}

std::vector<std::string> AlbumFixture::ProbeLog() const {
    return ReadProbeLog(temp / "probe.log");
}

void AlbumFixture::ClearProbeLog() const {
    std::remove((temp / "probe.log").c_str());
}

void AlbumFixture::WritePicture(const std::string& path, int width, int height, const char* format, uint32_t rgba) {
    WriteFile(path, pixtest::EncodeWithQt(pixtest::SolidBitmap(width, height, rgba), format).toStdString());
}

}  // namespace qvtest

#include "album_fixture.h"

#include <cstdio>

#include "album_test_support.h"
#include "app_profile.h"
#include "paths.h"
#include "picture_fixtures.h"
#include "probe_log.h"
#include "text.h"

namespace qvtest {

AlbumFixture::AlbumFixture() {
    projects = temp / "projects/";
    qv::CreateFolders(temp / "projects");
    qv::AppProfile("Marbrook", "Quivera").WriteProfileString("Paths", "ProjectPath", projects);
    InstallPlugin(ALBUM_PROBE_PATH);
}

void AlbumFixture::SelectProbeTemplate(CQuiveraImpl& album, int templateId) {
    ASSERT_TRUE(album.InitPlugins());
    for (size_t i = 0; i < album.Plugins.size(); ++i)
        if (qv::AsciiEqualsNoCase(album.Plugins[i].GetID(), "AlbumProbe")) album.PluginIndex = static_cast<int>(i);
    ASSERT_GE(album.PluginIndex, 0);
    album.TemplateId = templateId;
    album.ParamCache.Clear();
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

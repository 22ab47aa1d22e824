#include "script_theme_fixture.h"

#include <QRegularExpression>

#include <filesystem>

#include "plugin_manager.h"
#include "result_codes.h"
#include "text.h"

namespace tessary_test {

std::vector<ImageTag> ImageTags(const std::string& page) {
    static const QRegularExpression tag(R"re(<img src="([^"]*)" width="(\d+)" height="(\d+)")re");
    std::vector<ImageTag> tags;
    for (const QRegularExpressionMatch& match : tag.globalMatch(QString::fromStdString(page))) {
        tags.push_back({match.captured(1).toStdString(), match.captured(2).toInt(), match.captured(3).toInt()});
    }
    return tags;
}

void ScriptThemeTest::SetUp() {
    namespace fs = std::filesystem;
    // A copy of the installed theme, so that the logs the runs leave stay in the test's folder.
    fs::copy(fs::path(QV_SCRIPT_THEME_FOLDER) / theme_, fs::path(templates.path()) / theme_,
             fs::copy_options::recursive);
    CPluginManager plugins;
    ASSERT_TRUE(plugins.Init(true));
    int index = -1;
    ASSERT_EQ(plugins.InstallPlugin(TESSARY_PATH, index, templates.path()), QV_OK);
    ASSERT_TRUE(album.InitPlugins());
    for (size_t i = 0; i < album.Plugins.size(); ++i) {
        if (qv::AsciiEqualsNoCase(album.Plugins[i].GetID(), "Advanced")) album.PluginIndex = static_cast<int>(i);
    }
    ASSERT_GE(album.PluginIndex, 0);
    qv_vector<TemplateInfo> themes;
    ASSERT_EQ(album.ListTemplates(themes), QV_OK);
    for (const TemplateInfo& theme : themes) {
        if (theme.Name.view() == theme_) {
            album.TemplateId = theme.Id;
            description = theme.Description.str();
        }
    }
    ASSERT_GE(album.TemplateId, 0);
    album.SetAlbumPath(output.path().c_str());
}

std::map<std::string, QVParamType> ScriptThemeTest::ParamTypes() {
    std::map<std::string, QVParamType> types;
    EXPECT_EQ(album.GetTemplateParams(nullptr), QV_OK);
    for (const QVParamInfo& param : album.ParamCache) types[param.InternalName.str()] = param.Type;
    return types;
}

}  // namespace tessary_test

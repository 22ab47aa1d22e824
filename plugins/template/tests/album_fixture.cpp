#include "album_fixture.h"

#include <gtest/gtest.h>

#include "plugin_fixture.h"

namespace tmpltest {

bool SelectWebloomTemplate(CPluginManager& manager, CQuiveraImpl& album, const std::string& templateFolder) {
    int webloom = -1;
    if (!manager.Init(true) || manager.InstallPlugin(WebloomPath(), webloom, "") != QV_OK ||
        manager.InstallTemplate(webloom, templateFolder) != QV_OK || !album.InitPlugins()) {
        ADD_FAILURE() << "Webloom and " << templateFolder << " are not installed";
        return false;
    }
    album.PluginIndex = webloom;
    qv_vector<TemplateInfo> templates;
    if (album.ListTemplates(templates) != QV_OK || templates.size() != 1) {
        ADD_FAILURE() << "Webloom lists " << templates.size() << " templates";
        return false;
    }
    album.TemplateId = templates[0].Id;
    return true;
}

}  // namespace tmpltest

// What the Themes page shows and does: the installed plug-ins with their templates, and
// installing and removing templates and plug-ins through a plug-in manager kept for the page's
// lifetime (not silent, so the plug-ins may ask their own questions).
#pragma once

#include <string>
#include <vector>

#include "plugin_manager.h"

namespace knobwell {

struct CatalogTemplate {
    std::string name;
    int id = 0;
};

struct CatalogPlugin {
    std::string name;
    int index = 0;  // position in the plug-in list
    std::vector<CatalogTemplate> templates;
};

class PluginCatalog {
public:
    PluginCatalog();

    // Every installed plug-in in registry order, each with its templates as it lists them.
    std::vector<CatalogPlugin> List();
    // The plug-in asks for the description file itself. Result codes; 0 when done.
    int InstallTemplate(int pluginIndex);
    int UninstallTemplate(int pluginIndex, int templateId);
    int InstallPlugin(const std::string& modulePath);
    int UninstallPlugin(int pluginIndex);

private:
    CPluginManager manager_;
    bool ready_ = false;
};

}  // namespace knobwell

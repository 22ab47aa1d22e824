#include "plugin_catalog.h"

#include "plugin_contract.h"
#include "result_codes.h"

namespace knobwell {

PluginCatalog::PluginCatalog() { ready_ = manager_.Init(false); }

std::vector<CatalogPlugin> PluginCatalog::List() {
    std::vector<CatalogPlugin> catalog;
    if (!ready_) return catalog;
    std::vector<CPluginInfo> plugins;
    manager_.EnumPlugins(plugins);
    for (size_t i = 0; i < plugins.size(); ++i) {
        CatalogPlugin plugin{plugins[i].GetName(), static_cast<int>(i), {}};
        qv_vector<TemplateInfo> templates;
        plugins[i].Manager->GetTemplates(&templates);
        for (const TemplateInfo& info : templates) plugin.templates.push_back({info.Name.str(), info.Id});
        catalog.push_back(std::move(plugin));
    }
    manager_.ReleasePlugins(plugins);
    return catalog;
}

int PluginCatalog::InstallTemplate(int pluginIndex) {
    return ready_ ? manager_.InstallTemplate(pluginIndex, "") : QV_E_LOAD_LIBRARY;
}

int PluginCatalog::UninstallTemplate(int pluginIndex, int templateId) {
    return ready_ ? manager_.UnInstallTemplate(pluginIndex, templateId) : QV_E_LOAD_LIBRARY;
}

int PluginCatalog::InstallPlugin(const std::string& modulePath) {
    int index = -1;
    return ready_ ? manager_.InstallPlugin(modulePath, index, "") : QV_E_LOAD_LIBRARY;
}

int PluginCatalog::UninstallPlugin(int pluginIndex) {
    return ready_ ? manager_.UnInstallPlugin(pluginIndex) : QV_E_LOAD_LIBRARY;
}

}  // namespace knobwell

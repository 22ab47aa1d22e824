#include "batch_install.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "paths.h"
#include "plugin_list.h"
#include "plugin_manager.h"
#include "result_codes.h"
#include "text.h"

namespace {

namespace fs = std::filesystem;

// Runs an operation with a fresh, initialised manager; nothing escapes.
template <typename Operation>
int WithManager(bool silent, Operation operation) {
    try {
        CPluginManager manager;
        if (!manager.Init(silent)) return QV_E_LOAD_LIBRARY;
        return operation(manager);
    } catch (...) {
        return QV_E_OUT_OF_RESOURCES;
    }
}

std::string Text(const char* text) {
    return text ? text : "";
}

int InstallWithTemplates(CPluginManager& manager, const std::string& pluginPath,
                         const std::vector<std::string>& templatePaths, const std::string& defaultFolder) {
    int index = -1;
    int installed = manager.InstallPlugin(pluginPath, index, defaultFolder);
    if (installed != QV_OK && installed != QV_E_PLUGIN_INSTALLED) return installed;
    PluginList list(manager);
    if (list.result() != QV_OK) return list.result();
    if (installed == QV_OK) {
        // Paths are compared exactly: two files whose names differ only in case are two files.
        auto found = std::find_if(list.plugins.begin(), list.plugins.end(),
                                  [&](const CPluginInfo& plugin) { return plugin.Path == pluginPath; });
        if (found == list.plugins.end()) return QV_E_PLUGIN_NOT_INSTALLED;
        index = static_cast<int>(found - list.plugins.begin());
    }
    for (const std::string& path : templatePaths) manager.InstallTemplate(index, path);
    return QV_OK;
}

// Appends every description file below folder, depth first, entries in name order. Linked
// folders are not entered, so a link back up the tree cannot make the scan endless; a folder
// that cannot be listed adds nothing.
void FindDescriptions(const std::string& folder, std::vector<std::string>* found) {
    // An empty folder names the root.
    const std::string base = folder.empty() ? "/" : folder;
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(base, error), end; !error && it != end; it.increment(error)) entries.push_back(*it);
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path().filename() < b.path().filename(); });
    for (const fs::directory_entry& entry : entries) {
        const std::string path = qv::JoinPath(base, entry.path().filename().string());
        if (entry.is_directory(error) && !entry.is_symlink(error)) {
            FindDescriptions(path, found);
        } else if (entry.is_regular_file(error) && qv::AsciiStartsWithNoCase(qv::FileExtension(path), "td")) {
            found->push_back(path);
        }
    }
}

}  // namespace

extern "C" {

int BatchInstall(const char* pluginPath, const char* const* templatePaths, const char* defaultTemplateFolder) {
    return WithManager(false, [&](CPluginManager& manager) {
        std::vector<std::string> paths;
        for (const char* const* path = templatePaths; path && *path && **path; ++path) paths.emplace_back(*path);
        return InstallWithTemplates(manager, Text(pluginPath), paths, Text(defaultTemplateFolder));
    });
}

int BatchInstallFolder(const char* pluginPath, const char* folder) {
    return WithManager(true, [&](CPluginManager& manager) {
        std::vector<std::string> paths;
        FindDescriptions(Text(folder), &paths);
        return InstallWithTemplates(manager, Text(pluginPath), paths, Text(folder));
    });
}

int BatchUnInstall() {
    return WithManager(false, [](CPluginManager& manager) {
        std::vector<CPluginInfo> registered;
        manager.EnumRegisteredPlugins(registered);
        for (const CPluginInfo& plugin : registered) {
            int removed = manager.UnInstallPluginEntry(plugin.GetID());
            if (removed != QV_OK) return removed;
        }
        return QV_OK;
    });
}

int InstallTemplate(int pluginIndex, const char* templatePath) {
    return WithManager(false, [&](CPluginManager& manager) { return manager.InstallTemplate(pluginIndex, Text(templatePath)); });
}

int UnInstallTemplate(int pluginIndex, int templateId) {
    return WithManager(false, [&](CPluginManager& manager) { return manager.UnInstallTemplate(pluginIndex, templateId); });
}

int UnInstallPlugin(int pluginIndex) {
    return WithManager(false, [&](CPluginManager& manager) { return manager.UnInstallPlugin(pluginIndex); });
}

bool ShowDialogs() {
    return true;
}

}  // extern "C"

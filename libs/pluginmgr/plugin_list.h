// Inside Mountwell: a manager's enumeration of the loaded plug-ins, released on every path out of
// a scope.
#pragma once

#include <vector>

#include "plugin_manager.h"

class PluginList {
public:
    explicit PluginList(CPluginManager& manager) : manager_(manager), result_(manager.EnumPlugins(plugins)) {}
    ~PluginList() { manager_.ReleasePlugins(plugins); }
    PluginList(const PluginList&) = delete;
    PluginList& operator=(const PluginList&) = delete;

    // What EnumPlugins answered; the records it loaded before a failure are in plugins.
    int result() const { return result_; }
    std::vector<CPluginInfo> plugins;

private:
    CPluginManager& manager_;
    int result_;
};

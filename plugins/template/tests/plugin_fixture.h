// What the tests of the template plug-in share: the real plug-in modules, template folders
// written on disk, and reading the hive.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "plugin_contract.h"
#include "test_support.h"

namespace tmpltest {

// One load of a plug-in module with its four entry points.
class LoadedPlugin {
public:
    explicit LoadedPlugin(const std::string& path);
    ~LoadedPlugin();
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    GetPluginInfoFn GetPluginInfo = nullptr;
    CreateTemplateManagerFn CreateTemplateManager = nullptr;
    InstallTemplateFn InstallTemplate = nullptr;
    UninstallTemplateFn UninstallTemplate = nullptr;

    // Unloads the module now.
    void Free();

private:
    QVModuleHandle module_ = nullptr;
};

const std::string& WebloomPath();
const std::string& CorvanePath();

// A template: its General values, its pages (file name -> content) and parameter sections.
struct TemplateSpec {
    std::string Name = "Blue";
    std::string PluginName = "HTML";
    std::string PluginVersion = "1.6";
    std::string Extra;  // more General lines, each ending in "\n"
    std::map<std::string, std::string> Pages = {{"index.htm", "<html><body><p>#TITLE#</p></body></html>\n"}};
    std::map<std::string, std::string> Extensions;  // a page's OutFileExtension; htm when absent
    std::string ParamSections;  // sections of page 1's parameters
    int NumParameters = 0;
};

// Writes the template into folder (created): info.td and its pages.
void WriteTemplate(const std::string& folder, const TemplateSpec& spec);

// A text value below HKEY_CURRENT_USER\Software\<path>, or nullopt.
std::optional<std::string> HiveText(const std::string& path, const std::string& value);
std::optional<uint32_t> HiveNumber(const std::string& path, const std::string& value);
bool HiveKeyExists(const std::string& path);

}  // namespace tmpltest

#include "plugin_fixture.h"

#include <sstream>
#include <stdexcept>

#include "module.h"
#include "paths.h"
#include "registry.h"
#include "scoped_hive.h"

namespace tmpltest {

LoadedPlugin::LoadedPlugin(const std::string& path) {
    std::string error;
    module_ = qv::LoadModule(path, &error);
    if (!module_) throw std::runtime_error("cannot load " + path + ": " + error);
    GetPluginInfo = qv::ModuleFunction<GetPluginInfoFn>(module_, kGetPluginInfoExport);
    CreateTemplateManager = qv::ModuleFunction<CreateTemplateManagerFn>(module_, kCreateTemplateManagerExport);
    InstallTemplate = qv::ModuleFunction<InstallTemplateFn>(module_, kInstallTemplateExport);
    UninstallTemplate = qv::ModuleFunction<UninstallTemplateFn>(module_, kUninstallTemplateExport);
}

LoadedPlugin::~LoadedPlugin() {
    Free();
}

void LoadedPlugin::Free() {
    if (module_) qv::FreeModule(module_);
    module_ = nullptr;
}

const std::string& WebloomPath() {
    static const std::string path = QV_WEBLOOM_MODULE;
    return path;
}

const std::string& CorvanePath() {
    static const std::string path = QV_CORVANE_MODULE;
    return path;
}

void WriteTemplate(const std::string& folder, const TemplateSpec& spec) {
    std::ostringstream info;
    info << "[General]\nName=" << spec.Name << "\nPluginName=" << spec.PluginName
         << "\nPluginVersion=" << spec.PluginVersion << "\n"
         << spec.Extra << "NumPages=" << spec.Pages.size() << "\n";
    int number = 1;
    for (const auto& [file, content] : spec.Pages) {
        auto extension = spec.Extensions.find(file);
        info << "[Page" << number << "]\nPath=" << file
             << "\nOutFileExtension=" << (extension == spec.Extensions.end() ? "htm" : extension->second)
             << "\nNumParameters=" << (number == 1 ? spec.NumParameters : 0) << "\n";
        qvtest::WriteFile(qv::JoinPath(folder, file), content);
        ++number;
    }
    info << spec.ParamSections;
    qvtest::WriteFile(qv::JoinPath(folder, "info.td"), info.str());
}

namespace {

std::optional<std::vector<uint8_t>> HiveValue(const std::string& path, const std::string& value) {
    HKEY key = nullptr;
    if (RegOpenKey(HKEY_CURRENT_USER, "Software\\" + path, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    std::vector<uint8_t> data;
    LSTATUS status = RegQueryValue(key, value, nullptr, &data);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return std::nullopt;
    return data;
}

}  // namespace

std::optional<std::string> HiveText(const std::string& path, const std::string& value) {
    std::optional<std::vector<uint8_t>> data = HiveValue(path, value);
    if (!data) return std::nullopt;
    return RegValueText(*data);
}

std::optional<uint32_t> HiveNumber(const std::string& path, const std::string& value) {
    std::optional<std::vector<uint8_t>> data = HiveValue(path, value);
    uint32_t number = 0;
    if (!data || !RegDwordFromBytes(*data, &number)) return std::nullopt;
    return number;
}

bool HiveKeyExists(const std::string& path) { return qvtest::UserKeyExists("Software\\" + path); }

}  // namespace tmpltest

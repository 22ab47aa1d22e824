#include "template_installation.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "folders.h"
#include "ini_profile.h"
#include "plugin_contract.h"
#include "plugin_manager.h"
#include "result_codes.h"
#include "text.h"

namespace knobwell {
namespace {

namespace fs = std::filesystem;

constexpr int kNoTemplate = -1;

// The installed plug-ins, loaded for the lifetime of the object.
class InstalledPlugins {
public:
    InstalledPlugins() {
        ready_ = manager_.Init(false);
        if (ready_) manager_.EnumPlugins(plugins_);
    }
    ~InstalledPlugins() { manager_.ReleasePlugins(plugins_); }
    InstalledPlugins(const InstalledPlugins&) = delete;
    InstalledPlugins& operator=(const InstalledPlugins&) = delete;

    bool ready() const { return ready_; }
    CPluginManager& manager() { return manager_; }
    const std::vector<CPluginInfo>& list() const { return plugins_; }

    // The ID of the plug-in's first template with that name; nullopt when it has none.
    std::optional<int> TemplateNamed(int index, const std::string& name) {
        qv_vector<TemplateInfo> templates;
        plugins_[index].Manager->GetTemplates(&templates);
        for (const TemplateInfo& info : templates) {
            if (qv::AsciiEqualsNoCase(info.Name.str(), name)) return info.Id;
        }
        return std::nullopt;
    }
    // Removes that template, unless its ID is the plug-in's "none".
    void RemoveTemplate(int index, std::optional<int> id) {
        if (id && *id != kNoTemplate) manager_.UnInstallTemplate(index, *id);
    }

private:
    CPluginManager manager_;
    std::vector<CPluginInfo> plugins_;
    bool ready_ = false;
};

// The first plug-in with the package's ID that may take it: its version is high enough, or the
// package's major is above 50 or its minor above 400. -1 when none.
int PluginForPackage(const InstalledPlugins& plugins, const qv::ThemePackageHeader& header) {
    const int required = RequiredVersion(header.Major, header.Minor);
    for (size_t i = 0; i < plugins.list().size(); ++i) {
        const CPluginInfo& plugin = plugins.list()[i];
        if (!qv::AsciiEqualsNoCase(plugin.GetID(), header.PluginName)) continue;
        if (plugin.Version >= required || header.Major > 50 || header.Minor > 400) return static_cast<int>(i);
    }
    return -1;
}

// Puts the unpacked folder where the template belongs. An older folder of that name is set aside
// and comes back when the move fails. False when nothing was moved.
bool MoveIntoPlace(const fs::path& unpacked, const fs::path& target, const fs::path& setAside) {
    std::error_code error;
    const bool hadOld = fs::exists(fs::symlink_status(target, error));
    if (hadOld) {
        fs::rename(target, setAside, error);
        if (error) return false;
    }
    fs::rename(unpacked, target, error);
    if (error) {
        if (hadOld) fs::rename(setAside, target, error);
        return false;
    }
    return true;
}

InstallResult Installed(int code) { return InstallResult{code, {}}; }

}  // namespace

int RequiredVersion(int major, int minor) { return major * 100 + minor * 10; }

InstallResult InstallTemplateInfoFile(const std::string& descriptionPath, bool overwrite) {
    InstalledPlugins plugins;
    if (!plugins.ready()) return Installed(QV_FAILED);

    qv::IniProfile description = qv::IniProfile::FromFile(descriptionPath);
    const std::string name = description.GetString("General", "Name", "Undefined", 63);
    const std::string pluginName = description.GetString("General", "PluginName", "Undefined", 63);
    InstallResult result;
    result.versionText = description.GetString("General", "PluginVersion", "1.0", 255);
    const qv::PluginVersion version = qv::ParsePluginVersion(result.versionText);

    int index = -1;
    for (size_t i = 0; i < plugins.list().size() && index < 0; ++i) {
        if (qv::AsciiEqualsNoCase(plugins.list()[i].GetID(), pluginName)) index = static_cast<int>(i);
    }
    if (index < 0) {
        result.code = QV_E_PLUGIN_FORMAT;
    } else if (plugins.list()[index].Version < RequiredVersion(version.Major, version.Minor)) {
        result.code = QV_E_PLUGIN_VERSION;
    } else if (std::optional<int> old = plugins.TemplateNamed(index, name); old && !overwrite) {
        result.code = QV_E_TEMPLATE_INSTALLED;
    } else {
        plugins.RemoveTemplate(index, old);
        result.code = plugins.manager().InstallTemplate(index, descriptionPath);
    }
    return result;
}

InstallResult InstallThemePackage(const std::string& packagePath, bool overwrite) {
    qv::CThemePackage package;
    if (!package.Open(packagePath)) return Installed(QV_FAILED);
    const qv::ThemePackageHeader& header = package.Header();
    InstallResult result;
    result.versionText = std::to_string(header.Major) + "." + std::to_string(header.Minor);

    InstalledPlugins plugins;
    if (!plugins.ready()) return Installed(QV_FAILED);
    const int index = PluginForPackage(plugins, header);
    if (index < 0) return Installed(overwrite ? QV_FAILED : QV_E_PLUGIN_FORMAT);
    const std::optional<int> old = plugins.TemplateNamed(index, header.Name);
    if (old && !overwrite) return Installed(QV_E_TEMPLATE_INSTALLED);

    const std::string& root = plugins.list()[index].DefaultTemplateFolder;
    std::error_code error;
    if (!qv::IsPlainPackageName(header.Name) || root.empty()) return Installed(QV_FAILED);
    fs::create_directories(root, error);
    const std::string staging = qv::folders::CreatePrivateFolder(".knobwell-", root);
    if (staging.empty()) return Installed(QV_FAILED);

    const fs::path unpacked = fs::path(staging) / header.Name;
    const fs::path target = fs::path(root) / header.Name;
    bool placed = package.Extract(unpacked.string());
    if (placed) {
        plugins.RemoveTemplate(index, old);
        placed = MoveIntoPlace(unpacked, target, fs::path(staging) / ".replaced");
    }
    fs::remove_all(staging, error);
    if (!placed) return Installed(QV_FAILED);

    const int installed = plugins.manager().InstallTemplate(index, target.string());
    // A plug-in that refused the template has told the user why; its code says what happened.
    result.code = installed >= 0 ? QV_OK : (installed == QV_E_PLUGIN_VERSION ? QV_E_PLUGIN_FORMAT : installed);
    return result;
}

}  // namespace knobwell

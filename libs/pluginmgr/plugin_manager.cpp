#include "plugin_manager.h"

#include <new>

#include "creg.h"
#include "module.h"
#include "plugin_contract.h"
#include "plugin_list.h"
#include "result_codes.h"
#include "text.h"

namespace {

constexpr const char* kCompany = "Marbrook";
constexpr const char* kProduct = "Quivera";
constexpr const char* kPluginsSection = "Plugins";

// Frees a module on every path out of a scope.
class LoadedModule {
public:
    explicit LoadedModule(QVModuleHandle module) : module_(module) {}
    ~LoadedModule() {
        if (module_) qv::FreeModule(module_);
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;
    QVModuleHandle get() const { return module_; }

private:
    QVModuleHandle module_;
};

std::string ValueText(HKEY key, const char* name) {
    std::vector<uint8_t> data;
    if (RegQueryValue(key, name, nullptr, &data) != ERROR_SUCCESS) return std::string();
    return RegValueText(data);
}

// A fresh record from the registration named id below the Plugins key.
bool ReadRegistration(HKEY plugins, const std::string& id, CPluginInfo* info) {
    ScopedKey key;
    if (RegOpenChild(plugins, id, KEY_READ, key.out()) != ERROR_SUCCESS) return false;
    *info = CPluginInfo();
    info->SetID(id.c_str());
    info->SetName(ValueText(key.get(), "Name").c_str());
    info->Path = ValueText(key.get(), "Path");
    info->SetDescription(ValueText(key.get(), "Description").c_str());
    info->SetCompany(ValueText(key.get(), "Company").c_str());
    info->DefaultTemplateFolder = ValueText(key.get(), "DefaultTemplateFolder");
    return true;
}

// The plug-in's identity, or false when it has none to give.
bool AskIdentity(QVModuleHandle module, QVPluginInfo* identity) {
    auto getPluginInfo = qv::ModuleFunction<GetPluginInfoFn>(module, kGetPluginInfoExport);
    return getPluginInfo && getPluginInfo(identity);
}

// The position of the listed plug-in with that ID (registrations are unique by ID), or -1.
int FindById(const std::vector<CPluginInfo>& plugins, const char* id) {
    for (size_t i = 0; i < plugins.size(); ++i) {
        if (qv::AsciiEqualsNoCase(plugins[i].GetID(), id)) return static_cast<int>(i);
    }
    return -1;
}

bool ValidIndex(const std::vector<CPluginInfo>& plugins, int index) {
    return index >= 0 && static_cast<size_t>(index) < plugins.size();
}

void ReleaseAll(std::vector<CPluginInfo>& plugins) {
    for (CPluginInfo& plugin : plugins) {
        if (plugin.Manager) {
            try {
                plugin.Manager->Release();
            } catch (...) {
                // A plug-in that throws out of Release is still freed.
            }
            plugin.Manager = nullptr;
        }
        if (plugin.Module) {
            qv::FreeModule(plugin.Module);
            plugin.Module = nullptr;
        }
    }
    plugins.clear();
}

// Records whose managers and modules are released on every path out of a scope.
class HeldPlugins {
public:
    HeldPlugins() = default;
    ~HeldPlugins() { ReleaseAll(plugins); }
    HeldPlugins(const HeldPlugins&) = delete;
    HeldPlugins& operator=(const HeldPlugins&) = delete;

    std::vector<CPluginInfo> plugins;
};

// Releases plugins, then calls visit with a fresh record of each registration in registry order
// until it answers anything but 0, which is the result.
template <typename Visit>
int ForEachRegistration(const CReg* reg, std::vector<CPluginInfo>& plugins, Visit visit) {
    try {
        ReleaseAll(plugins);
        // A section that cannot be opened holds no plug-in.
        ScopedKey section(reg ? reg->GetSectionKey(kPluginsSection) : nullptr);
        std::string id;
        for (uint32_t index = 0; section && RegEnumKey(section.get(), index, &id) == ERROR_SUCCESS; ++index) {
            HeldPlugins candidate;
            candidate.plugins.resize(1);
            if (!ReadRegistration(section.get(), id, &candidate.plugins[0])) continue;
            int result = visit(candidate.plugins[0]);
            if (result != QV_OK) return result;
        }
        return QV_OK;
    } catch (...) {
        return QV_E_OUT_OF_RESOURCES;
    }
}

}  // namespace

CPluginManager::CPluginManager() = default;

CPluginManager::CPluginManager(const CPluginManager& other)
    : reg(other.reg ? new CReg(*other.reg) : nullptr), silent(other.silent) {}

CPluginManager& CPluginManager::operator=(const CPluginManager& other) {
    if (this != &other) {
        reg.reset(other.reg ? new CReg(*other.reg) : nullptr);
        silent = other.silent;
    }
    return *this;
}

CPluginManager::~CPluginManager() = default;

bool CPluginManager::Init(bool silentFlag) {
    if (!reg) reg.reset(new (std::nothrow) CReg(kCompany, kProduct));
    silent = silentFlag;
    return reg != nullptr;
}

bool CPluginManager::QueryTemplateManager(CPluginInfo& info) {
    if (info.Manager) return true;
    if (info.Path.empty()) return false;
    info.Module = qv::LoadModule(info.Path);
    if (!info.Module) return false;
    auto create = qv::ModuleFunction<CreateTemplateManagerFn>(info.Module, kCreateTemplateManagerExport);
    IAlbumTemplateManager* manager = nullptr;
    if (create) create(&manager);
    if (!manager) {
        qv::FreeModule(info.Module);
        info.Module = nullptr;
        return false;
    }
    info.Manager = manager;
    return true;
}

int CPluginManager::EnumPlugins(std::vector<CPluginInfo>& plugins) {
    return ForEachRegistration(reg.get(), plugins, [&](CPluginInfo& plugin) {
        if (!QueryTemplateManager(plugin)) return QV_OK;
        QVPluginInfo identity;
        if (!AskIdentity(plugin.Module, &identity)) return QV_E_PLUGIN_FORMAT;
        plugin.Version = identity.Version;
        plugins.push_back(plugin);
        // The caller's list holds the manager and the module now.
        plugin.Manager = nullptr;
        plugin.Module = nullptr;
        return QV_OK;
    });
}

void CPluginManager::ReleasePlugins(std::vector<CPluginInfo>& plugins) {
    ReleaseAll(plugins);
}

int CPluginManager::InstallPlugin(std::string modulePath, int& index, std::string defaultTemplateFolder) {
    try {
        LoadedModule module(qv::LoadModule(modulePath));
        if (!module.get()) return QV_E_LOAD_LIBRARY;
        QVPluginInfo identity;
        // Without an ID the registration would land on the Plugins key itself.
        if (!AskIdentity(module.get(), &identity) || identity.ID.IsEmpty()) return QV_E_PLUGIN_FORMAT;
        {
            PluginList installed(*this);
            if (installed.result() != QV_OK) return installed.result();
            int registered = FindById(installed.plugins, identity.GetID());
            if (registered >= 0) {
                index = registered;
                return QV_E_PLUGIN_INSTALLED;
            }
        }
        {
            ScopedKey section(reg ? reg->GetSectionKey(kPluginsSection) : nullptr);
            if (!section.get()) return QV_E_PLUGIN_NOT_INSTALLED;
            const char* id = identity.GetID();
            reg->SetString(section.get(), id, "Name", identity.GetName());
            reg->SetString(section.get(), id, "Path", modulePath.c_str());
            reg->SetString(section.get(), id, "Description", identity.GetDescription());
            reg->SetString(section.get(), id, "Company", identity.GetCompany());
            if (!defaultTemplateFolder.empty()) {
                reg->SetString(section.get(), id, "DefaultTemplateFolder", defaultTemplateFolder.c_str());
            }
        }
        PluginList installed(*this);
        index = FindById(installed.plugins, identity.GetID());
        return index >= 0 ? QV_OK : QV_E_PLUGIN_NOT_INSTALLED;
    } catch (...) {
        return QV_E_OUT_OF_RESOURCES;
    }
}

int CPluginManager::RemovePlugin(CPluginInfo& info) {
    if (info.Manager && info.Module) {
        auto uninstall = qv::ModuleFunction<UninstallTemplateFn>(info.Module, kUninstallTemplateExport);
        if (uninstall) {
            qv_vector<TemplateInfo> templates;
            info.Manager->GetTemplates(&templates);
            for (const TemplateInfo& item : templates) uninstall(item.Id, silent);
        }
    }
    // Refused by CReg when the company is empty, so software\<ID> is never taken for it.
    CReg(info.GetCompany(), info.GetID()).DeletePluginKey();
    ScopedKey section(reg ? reg->GetSectionKey(kPluginsSection) : nullptr);
    if (!section.get() || RegDeleteChild(section.get(), info.GetID()) != ERROR_SUCCESS) return QV_E_REGISTRY;
    return QV_OK;
}

int CPluginManager::UnInstallPlugin(int index) {
    try {
        PluginList installed(*this);
        // A broken module later in the registry still leaves the plug-ins before it removable.
        if (!ValidIndex(installed.plugins, index)) {
            return installed.result() != QV_OK ? QV_E_PLUGIN_NOT_INSTALLED : QV_E_PLUGIN_ID;
        }
        CPluginInfo& plugin = installed.plugins[index];
        if (!plugin.Module) return QV_E_PLUGIN_NOT_INSTALLED;
        if (!plugin.Manager || !qv::ModuleSymbol(plugin.Module, kUninstallTemplateExport)) return QV_E_PLUGIN_FORMAT;
        return RemovePlugin(plugin);
    } catch (...) {
        return QV_E_OUT_OF_RESOURCES;
    }
}

int CPluginManager::InstallTemplate(int index, std::string templatePath) {
    try {
        PluginList installed(*this);
        if (installed.result() != QV_OK) return installed.result();
        if (!ValidIndex(installed.plugins, index)) return QV_E_PLUGIN_ID;
        auto install =
            qv::ModuleFunction<InstallTemplateFn>(installed.plugins[index].Module, kInstallTemplateExport);
        if (!install) return QV_E_PLUGIN_FORMAT;
        return install(templatePath.c_str(), silent);
    } catch (...) {
        return QV_E_OUT_OF_RESOURCES;
    }
}

int CPluginManager::UnInstallTemplate(int index, int templateId) {
    try {
        PluginList installed(*this);
        if (installed.result() != QV_OK) return installed.result();
        if (!ValidIndex(installed.plugins, index)) return QV_E_PLUGIN_ID;
        QVModuleHandle module = installed.plugins[index].Module;
        if (!module) return QV_E_PLUGIN_NOT_INSTALLED;
        auto uninstall = qv::ModuleFunction<UninstallTemplateFn>(module, kUninstallTemplateExport);
        if (!uninstall) return QV_E_PLUGIN_FORMAT;
        return uninstall(templateId, silent);
    } catch (...) {
        return QV_E_OUT_OF_RESOURCES;
    }
}

int CPluginManager::EnumTemplates(int index, qv_vector<TemplateInfo>& templates) {
    try {
        PluginList installed(*this);
        if (installed.result() != QV_OK) return installed.result();
        if (!ValidIndex(installed.plugins, index)) return QV_E_PLUGIN_ID;
        return installed.plugins[index].Manager->GetTemplates(&templates);
    } catch (...) {
        return QV_E_OUT_OF_RESOURCES;
    }
}

int CPluginManager::dummy() {
    return QV_OK;
}

int CPluginManager::EnumRegisteredPlugins(std::vector<CPluginInfo>& plugins) {
    return ForEachRegistration(reg.get(), plugins, [&](CPluginInfo& registration) {
        plugins.push_back(registration);
        return QV_OK;
    });
}

int CPluginManager::UnInstallPluginEntry(const std::string& id) {
    try {
        HeldPlugins entry;
        entry.plugins.resize(1);
        {
            ScopedKey section(reg ? reg->GetSectionKey(kPluginsSection) : nullptr);
            if (!section.get()) return QV_E_REGISTRY;
            if (id.empty() || !ReadRegistration(section.get(), id, &entry.plugins[0])) return QV_E_PLUGIN_ID;
        }
        QueryTemplateManager(entry.plugins[0]);
        return RemovePlugin(entry.plugins[0]);
    } catch (...) {
        return QV_E_OUT_OF_RESOURCES;
    }
}

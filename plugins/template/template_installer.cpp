#include "template_installer.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <new>
#include <optional>

#include "app_profile.h"
#include "creg.h"
#include "guarded.h"
#include "paths.h"
#include "registry.h"
#include "result_codes.h"
#include "process.h"
#include "template_page.h"
#include "text.h"
#include "user_prompt.h"
#include "xml_document.h"

namespace qv::tmpl {

namespace {

constexpr const char* kTemplatesSection = "Templates";
constexpr size_t kMaxGeneralValue = 259;
constexpr size_t kMaxVersionText = 19;
constexpr size_t kMaxKeyName = 255;  // the hive's limit on one key name
// The main program and the configuration tool both keep their settings under
// Software\Marbrook\Quivera; the description-file dialog remembers its folder there.
constexpr const char* kCallerApplication = "Quivera";

constexpr REGSAM kAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

std::optional<std::string> ReadText(HKEY key, const char* valueName) {
    std::vector<uint8_t> data;
    if (RegQueryValue(key, valueName, nullptr, &data) != ERROR_SUCCESS) return std::nullopt;
    return RegValueText(data);
}

// Up to four bytes of a value, whatever its type, as a little-endian integer.
int ReadNumber(HKEY key, const char* valueName, int defaultValue) {
    std::vector<uint8_t> data;
    if (RegQueryValue(key, valueName, nullptr, &data) != ERROR_SUCCESS || data.size() > 4) return defaultValue;
    uint32_t value = 0;
    for (size_t i = 0; i < data.size(); ++i) value |= static_cast<uint32_t>(data[i]) << (8 * i);
    return static_cast<int>(value);
}

// Calls visit(key, keyName) for every template key in the hive's order until it answers true.
template <typename Visit>
void VisitTemplateKeys(const CReg& reg, Visit visit) {
    ScopedKey templates(reg.GetSectionKey(kTemplatesSection));
    if (!templates) return;
    std::string keyName;
    for (uint32_t index = 0; RegEnumKey(templates.get(), index, &keyName) == ERROR_SUCCESS; ++index) {
        ScopedKey key;
        if (RegOpenChild(templates.get(), keyName, kAccess, key.out()) != ERROR_SUCCESS) continue;
        if (visit(key.get(), keyName)) return;
    }
}

// One value of a template key, kept to put an updated template back when its successor cannot
// be written.
struct SavedValue {
    std::string Name;
    uint32_t Type = REG_NONE;
    std::vector<uint8_t> Data;
};

std::vector<SavedValue> SaveValues(HKEY key) {
    std::vector<SavedValue> values;
    SavedValue value;
    for (uint32_t index = 0; RegEnumValue(key, index, &value.Name, &value.Type, &value.Data) == ERROR_SUCCESS; ++index) {
        values.push_back(value);
    }
    return values;
}

void RestoreValues(HKEY parent, const std::string& keyName, const std::vector<SavedValue>& values) {
    ScopedKey key;
    if (RegCreateChild(parent, keyName, kAccess, key.out()) != ERROR_SUCCESS) return;
    for (const SavedValue& value : values) RegSetValue(key.get(), value.Name, value.Type, value.Data.data(), value.Data.size());
}

bool IsReadableFile(const std::string& path) {
    if (path.empty() || FolderExists(path)) return false;
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

// A path names a folder when it is one, or when its last component has no name or no extension.
bool NamesFolder(const std::string& path) {
    return FileName(path).empty() || FileExtension(path).empty() || FolderExists(path);
}

// A Name becomes the name of the template's key: one plain component the hive can hold.
bool IsUsableTemplateName(std::string_view name) {
    return name != "." && name != ".." && name.size() <= kMaxKeyName &&
           name.find_first_of(std::string_view("\\/\0", 3)) == std::string_view::npos;
}

struct InstalledTemplate {
    std::string KeyName;
    int Id = -1;
    std::string Name;
};

}  // namespace

CTemplateInstaller::CTemplateInstaller(const PluginFlavour& flavour, bool silent)
    : flavour_(flavour), silent_(silent), reg_(std::make_unique<CReg>(kPluginCompany, flavour.Id)) {}

CTemplateInstaller::~CTemplateInstaller() = default;

int CTemplateInstaller::GetTemplates(qv_vector<TemplateInfo>* templates) const {
    if (!templates) return QV_E_INVALID_PARAMETER;
    return Guarded(QV_E_OUT_OF_RESOURCES, [&] {
        VisitTemplateKeys(*reg_, [&](HKEY key, const std::string& keyName) {
            TemplateInfo info;
            info.Id = ReadNumber(key, "ID", -1);
            info.Name = ReadText(key, "Name").value_or(keyName);
            info.Description = ReadText(key, "Description").value_or(keyName);
            templates->PushBack(info);
            return false;
        });
        return QV_OK;
    });
}

std::string CTemplateInstaller::TemplateValue(int templateId, const char* valueName) const {
    return Guarded(std::string(), [&] {
        std::string text;
        VisitTemplateKeys(*reg_, [&](HKEY key, const std::string&) {
            if (ReadNumber(key, "ID", -1) != templateId) return false;
            text = ReadText(key, valueName).value_or(std::string());
            return true;
        });
        return text;
    });
}

std::string CTemplateInstaller::TemplateFolder(int templateId) const {
    return TemplateValue(templateId, "Path");
}

std::string CTemplateInstaller::StartPage(int templateId) const {
    return TemplateValue(templateId, "StartPage");
}

std::string CTemplateInstaller::EmptyPhoto(int templateId) const {
    return TemplateValue(templateId, "EmptyPhoto");
}

bool CTemplateInstaller::HasFolderSupport(int templateId) const {
    return AsciiEqualsNoCase(TemplateValue(templateId, "FolderSupport"), "Yes");
}

std::string CTemplateInstaller::DescriptionPath(int templateId) const {
    std::string folder = TemplateFolder(templateId);
    if (folder.empty()) return folder;
    return JoinPath(folder, TemplateValue(templateId, "InfoFile"));
}

std::vector<TemplatePage> CTemplateInstaller::ReadPages(int templateId) const {
    return Guarded(std::vector<TemplatePage>(), [&] { return TemplateDescription(DescriptionPath(templateId)).Pages(); });
}

std::vector<HTMLQVParamInfo> CTemplateInstaller::ReadParams(int templateId) const {
    return Guarded(std::vector<HTMLQVParamInfo>(), [&] { return TemplateDescription(DescriptionPath(templateId)).Params(); });
}

bool CTemplateInstaller::CheckPluginVersion(std::string_view versionText) {
    while (!versionText.empty() && AsciiIsSpace(versionText.front())) {
        versionText.remove_prefix(1);
    }
    if (!versionText.empty() && versionText.front() == '+') versionText.remove_prefix(1);
    double number = 0;
    std::from_chars(versionText.data(), versionText.data() + versionText.size(), number);
    float scaled = static_cast<float>(number) * 100.0f;
    if (std::isnan(scaled)) return false;
    if (scaled <= static_cast<float>(INT_MIN)) return true;
    if (scaled >= static_cast<float>(INT_MAX)) return false;
    int version = static_cast<int>(scaled);
    return version != 0 && version <= kPluginVersion;
}

std::string CTemplateInstaller::BrowseInfoFile(const std::string& startFolder) const {
    return Guarded(std::string(), [&] {
        std::string chosen;
        if (!UserPrompt().ChooseOpenFile("Open", "Info files (*.td)|*.td||", startFolder, &chosen)) return std::string();
        AppProfile(kPluginCompany, kCallerApplication).WriteProfileString("Paths", "TemplatePath", chosen);
        return chosen;
    });
}

void CTemplateInstaller::Tell(const std::string& text) const {
    if (!silent_) UserPrompt().Ask(text, PromptButtons::Ok, PromptIcon::Error);
}

int CTemplateInstaller::InstallFromInfoFile(const std::string& path) {
    try {
        return Install(path);
    } catch (const std::bad_alloc&) {
        return QV_E_OUT_OF_RESOURCES;
    } catch (...) {
        return QV_FAILED;
    }
}

// Answers 0 when installed; QV_E_INVALID_PARAMETER for a description without a usable plug-in
// name, template name or version (after a message); QV_E_NOT_FOUND when no description was
// chosen, QV_E_FILE_NOT_FOUND for an unreadable one when silent; QV_E_PLUGIN_VERSION after the
// download page was opened, or silently for a version this plug-in lacks; QV_E_TEMPLATE_INSTALLED
// when a template of that name stays installed (silent, or the user declined the update);
// QV_E_TEMPLATE_INVALID when a page does not parse; QV_E_REGISTRY when the hive refuses.
int CTemplateInstaller::Install(const std::string& path) {
    std::string infoPath = NormaliseSeparators(path);
    if (!infoPath.empty() && NamesFolder(infoPath)) {
        infoPath = JoinPath(infoPath, "info.td");
    }
    if (!IsReadableFile(infoPath)) {
        if (silent_) return path.empty() ? QV_E_NOT_FOUND : QV_E_FILE_NOT_FOUND;
        infoPath = NormaliseSeparators(BrowseInfoFile(path));
        if (infoPath.empty()) return QV_E_NOT_FOUND;
    }

    TemplateDescription description(infoPath);
    const std::string name = description.General("Name", "", kMaxGeneralValue);
    const std::string pluginName = description.General("PluginName", "", kMaxGeneralValue);
    const std::string version = description.General("PluginVersion", "", kMaxVersionText);
    if (pluginName.empty()) {
        Tell("Plugin name is not specified");
        return QV_E_INVALID_PARAMETER;
    }
    if (!AsciiEqualsNoCase(pluginName, flavour_.Id)) {
        Tell(std::string("Plugin name mismatch: ") + flavour_.Id + " plugin can not install template for " + pluginName);
        return QV_E_INVALID_PARAMETER;
    }
    if (name.empty()) {
        Tell("Template name id not specified");
        return QV_E_INVALID_PARAMETER;
    }
    if (!IsUsableTemplateName(name)) {
        Tell("Template name \"" + name + "\" is not valid");
        return QV_E_INVALID_PARAMETER;
    }
    if (!CheckPluginVersion(version)) {
        if (silent_) return QV_E_PLUGIN_VERSION;
        std::string question = FillPlaceholder(GetErrorText(QV_E_PLUGIN_VERSION), version.empty() ? "(empty)" : version);
        if (UserPrompt().Ask(question, PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes) {
            return QV_E_INVALID_PARAMETER;
        }
        ShellOpen(QV_DOWNLOAD_PAGE);
        return QV_E_PLUGIN_VERSION;
    }

    // A replaced template keeps its ID; a new one gets the larger of the template count and one
    // more than the highest ID seen.
    std::vector<InstalledTemplate> installed;
    VisitTemplateKeys(*reg_, [&](HKEY key, const std::string& keyName) {
        installed.push_back({keyName, ReadNumber(key, "ID", -1), ReadText(key, "Name").value_or(keyName)});
        return false;
    });
    int64_t newId = static_cast<int64_t>(installed.size());
    std::optional<std::string> replacedKey;
    for (const InstalledTemplate& other : installed) {
        if (AsciiEqualsNoCase(other.Name, name)) {
            if (silent_) return QV_E_TEMPLATE_INSTALLED;
            std::string question = "Template \"" + name + "\" is already installed.\r\n\r\nWould you like to update it?";
            if (UserPrompt().Ask(question, PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes) {
                return QV_E_TEMPLATE_INSTALLED;
            }
            newId = other.Id;
            replacedKey = other.KeyName;
            break;
        }
        if (other.Id >= newId) newId = int64_t{other.Id} + 1;
    }
    if (newId > INT_MAX) return QV_E_OUT_OF_RESOURCES;

    // Prove the template before anything installed is touched.
    for (const TemplatePage& page : description.Pages()) {
        TiXmlDocument document;
        std::string message;
        if (!LoadTemplatePage(description.Folder(), page, flavour_, &document, &message)) {
            Tell(message);
            return QV_E_TEMPLATE_INVALID;
        }
    }

    ScopedKey templates(reg_->GetSectionKey(kTemplatesSection));
    if (!templates) return QV_E_REGISTRY;
    std::vector<SavedValue> replaced;
    if (replacedKey) {
        ScopedKey old;
        if (RegOpenChild(templates.get(), *replacedKey, kAccess, old.out()) == ERROR_SUCCESS) replaced = SaveValues(old.get());
        if (RegDeleteChild(templates.get(), *replacedKey) != ERROR_SUCCESS) return QV_E_REGISTRY;
    }
    auto set = [&](const char* valueName, const std::string& text) {
        return reg_->SetString(templates.get(), name.c_str(), valueName, text.c_str());
    };
    bool written = set("Name", name) && set("Path", description.Folder()) && set("InfoFile", FileName(infoPath)) &&
                   set("StartPage", description.General("StartPage", "default.htm", kMaxGeneralValue)) &&
                   set("EmptyPhoto", description.General("EmptyPhoto", "", kMaxGeneralValue)) &&
                   set("FolderSupport", description.General("FolderSupport", "", kMaxGeneralValue)) &&
                   reg_->SetInt(templates.get(), name.c_str(), "ID", static_cast<int>(newId));
    if (!written) {
        RegDeleteChild(templates.get(), name);
        if (replacedKey) RestoreValues(templates.get(), *replacedKey, replaced);
        return QV_E_REGISTRY;
    }
    return QV_OK;
}

int CTemplateInstaller::UninstallById(int templateId) {
    return Guarded(QV_FAILED, [&] {
        std::optional<std::string> keyName;
        VisitTemplateKeys(*reg_, [&](HKEY key, const std::string& name) {
            if (ReadNumber(key, "ID", -1) != templateId) return false;
            keyName = name;
            return true;
        });
        if (!keyName) {
            Tell("Error while accessing templates data");
            return QV_E_INVALID_PARAMETER;
        }
        std::string templatesPath = std::string("Software\\") + kPluginCompany + "\\" + flavour_.Id + "\\" + kTemplatesSection;
        ScopedKey templates;
        if (RegOpenKey(HKEY_CURRENT_USER, templatesPath, kAccess, templates.out()) != ERROR_SUCCESS) return QV_FAILED;
        return RegDeleteChild(templates.get(), *keyName) == ERROR_SUCCESS ? QV_OK : QV_FAILED;
    });
}

}  // namespace qv::tmpl

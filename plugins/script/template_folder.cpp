#include "template_folder.h"

#include <vector>

#include "paths.h"
#include "registry.h"

namespace tessary {

namespace {

constexpr const char* kOwnKey = "Software\\Marbrook\\Quivera\\Plugins\\Advanced";
constexpr const char* kHtmlKey = "Software\\Marbrook\\Quivera\\Plugins\\HTML";
constexpr const char* kFolderValue = "DefaultTemplateFolder";

// The folder value of the key at path under the current user, else the machine; nullopt when
// neither key opens, an empty text when the key that opened holds no folder.
std::optional<std::string> ReadFolder(const char* path) {
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        HKEY key = nullptr;
        if (RegOpenKey(root, path, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) continue;
        std::vector<uint8_t> data;
        LSTATUS status = RegQueryValue(key, kFolderValue, nullptr, &data);
        RegCloseKey(key);
        return status == ERROR_SUCCESS ? qv::NormaliseSeparators(RegValueText(data)) : std::string();
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FindTemplateFolder() {
    std::optional<std::string> own = ReadFolder(kOwnKey);
    if (own) return own->empty() ? std::nullopt : own;
    std::optional<std::string> html = ReadFolder(kHtmlKey);
    if (!html || html->empty()) return std::nullopt;
    while (html->size() > 1 && html->back() == '/') html->pop_back();
    html->resize(html->size() >= 4 ? html->size() - 4 : 0);
    return *html + "Advanced";
}

}  // namespace tessary

// Settings as the programs read them back from a hive that holds anything: the input is a list
// of values stored below HKEY_CURRENT_USER\Software\Marbrook, each a record of
//   path length, path ('\'-separated), name length, name, type, data length, data
// (lengths one byte each). The plug-in manager then lists its registrations, the template
// plug-in its installed templates with their settings, the font setting is read as a font block,
// and the whole tree is copied as Keyferry copies it: the copy must hold exactly what the
// original holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "creg.h"
#include "folders.h"
#include "font_block.h"
#include "keyferry.h"
#include "paths.h"
#include "plugin_manager.h"
#include "registry.h"
#include "template_installer.h"

namespace {

constexpr const char* kArea = "Software\\Marbrook";
constexpr const char* kCopy = "Software\\Copied";

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string Bytes() {
        size_t length = Byte();
        size_t taken = std::min(length, size_ - std::min(at_, size_));
        std::string text(reinterpret_cast<const char*>(data_) + at_, taken);
        at_ += taken;
        return text;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Every value below key, by its '\' path and name: type and data.
using Tree = std::map<std::string, std::pair<uint32_t, std::vector<uint8_t>>>;

void Collect(HKEY key, const std::string& path, Tree& tree) {
    std::string name;
    uint32_t type = 0;
    std::vector<uint8_t> data;
    for (uint32_t index = 0; RegEnumValue(key, index, &name, &type, &data) == ERROR_SUCCESS; ++index)
        tree[path + "|" + name] = {type, data};
    std::vector<std::string> children;
    for (uint32_t index = 0; RegEnumKey(key, index, &name) == ERROR_SUCCESS; ++index) children.push_back(name);
    for (const std::string& child : children) {
        HKEY sub = nullptr;
        if (RegOpenChild(key, child, KEY_READ, &sub) != ERROR_SUCCESS) abort();
        tree[path + "\\" + child];
        Collect(sub, path + "\\" + child, tree);
        RegCloseKey(sub);
    }
}

Tree TreeAt(const char* path) {
    Tree tree;
    HKEY key = nullptr;
    if (RegOpenKey(HKEY_CURRENT_USER, path, KEY_READ, &key) != ERROR_SUCCESS) return tree;
    Collect(key, "", tree);
    RegCloseKey(key);
    return tree;
}

void ReadBack() {
    CPluginManager manager;
    if (manager.Init(true)) {
        std::vector<CPluginInfo> registered;
        manager.EnumRegisteredPlugins(registered);
    }

    qv::tmpl::CTemplateInstaller installer(qv::tmpl::kWebloom, true);
    qv_vector<TemplateInfo> templates;
    installer.GetTemplates(&templates);
    for (const TemplateInfo& info : templates) {
        installer.TemplateFolder(info.Id);
        installer.StartPage(info.Id);
        installer.EmptyPhoto(info.Id);
        installer.HasFolderSupport(info.Id);
    }

    CReg settings("Marbrook", "Quivera");
    uint8_t* bytes = nullptr;
    unsigned count = 0;
    // Both stored forms: raw bytes, and text of two letters a byte.
    for (const char* raw : {"", static_cast<const char*>(nullptr)}) {
        if (!settings.GetProfileBinary("Settings", "Font", &bytes, &count, raw)) continue;
        if (count == QVFontBlock::kBinarySize) {
            uint8_t block[QVFontBlock::kBinarySize];
            std::copy(bytes, bytes + count, block);
            QVFontBlock::FromBinary(block);
        }
        delete[] bytes;
        bytes = nullptr;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every input rewrites the hive: in memory when the machine has a memory file system.
    std::string folder = qv::folders::CreatePrivateFolder("qv-stored-values-fuzz-", qv::FolderExists("/dev/shm") ? "/dev/shm" : "");
    if (folder.empty()) abort();
    setenv("QUIVERA_HIVE_DIR", folder.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RegDeleteTree(HKEY_CURRENT_USER, "Software");
    Input in(data, size);
    while (!in.Empty()) {
        std::string path = in.Bytes();
        std::string name = in.Bytes();
        uint32_t type = in.Byte() % 12;
        std::string value = in.Bytes();
        HKEY key = nullptr;
        std::string full = path.empty() ? kArea : std::string(kArea) + "\\" + path;
        if (RegCreateKey(HKEY_CURRENT_USER, full, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) continue;
        RegSetValue(key, name, type, value.data(), value.size());
        RegCloseKey(key);
    }
    ReadBack();

    const char* arguments[] = {"HKEY_CURRENT_USER\\Software\\Marbrook", "HKEY_CURRENT_USER\\Software\\Copied"};
    std::optional<keyferry::CopyRequest> request = keyferry::ParseArguments(2, arguments);
    if (!request) abort();
    Tree original = TreeAt(kArea);
    if (!original.empty() && keyferry::CopyKey(*request).empty() && TreeAt(kCopy) != original) abort();
    return 0;
}

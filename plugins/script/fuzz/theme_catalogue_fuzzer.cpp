// The scan of the script plug-in's theme folder over a folder that holds anything: the input is
// a list of files, each a record of name length (one byte), name ('/' makes sub-folders; names
// that would leave the folder are skipped), a form byte, content length (two bytes,
// little-endian) and content. A file whose name the scan takes for a script gets a script that
// describes itself with the content (cut at its first NUL into name and description) in one of
// several forms, as themes in the wild do; a script's own language is the album-script harness's
// work, and a scan cannot stop a script that never ends. Every script found runs its
// GetTemplateDescription; the ids of the listed templates must lead back to their scripts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "folders.h"
#include "paths.h"
#include "text.h"
#include "template_catalog.h"

namespace {

std::string root;

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    std::string Bytes(size_t length) {
        size_t taken = std::min(length, size_ - std::min(at_, size_));
        std::string text(reinterpret_cast<const char*>(data_) + at_, taken);
        at_ += taken;
        return text;
    }
    size_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A Lua string literal holding any bytes.
std::string Literal(std::string_view bytes) {
    std::string text = "\"";
    for (unsigned char c : bytes) {
        char escaped[8];
        snprintf(escaped, sizeof escaped, "\\%03u", c);
        text += escaped;
    }
    return text + "\"";
}

std::string DescribingScript(int form, const std::string& content) {
    size_t cut = content.find('\0');
    std::string name = Literal(content.substr(0, cut));
    std::string description = Literal(cut == std::string::npos ? "" : content.substr(cut + 1));
    switch (form % 6) {
        case 0: return "function GetTemplateDescription() return " + name + ", " + description + " end";
        case 1: return "function GetTemplateDescription() return " + name + " end";
        case 2: return "function GetTemplateDescription() return 12, {} end";
        case 3: return "function GetTemplateDescription() error(" + name + ") end";
        case 4: return "GetTemplateDescription = " + name;
        default: return "function (" + content;  // a script that does not load
    }
}

bool IsScriptName(const std::string& name) {
    return name.size() > 4 && qv::AsciiEqualsNoCase(std::string_view(name).substr(name.size() - 4), ".lua");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    root = qv::folders::CreatePrivateFolder("qv-theme-catalogue-fuzz-");
    if (root.empty()) abort();
    // A log the scan shows would start the desktop's opener: an opener that does nothing.
    std::string bin = qv::JoinPath(root, "bin");
    std::filesystem::create_directory(bin);
    std::filesystem::create_symlink("/bin/true", qv::JoinPath(bin, "xdg-open"));
    setenv("PATH", bin.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string folder = qv::JoinPath(root, "themes");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directory(folder);
    Input in(data, size);
    for (int files = 0; !in.Empty() && files < 16; ++files) {
        std::string name = in.Bytes(in.Byte());
        int form = static_cast<int>(in.Byte());
        size_t length = in.Byte();
        length |= in.Byte() << 8;
        std::string content = in.Bytes(length);
        std::optional<std::string> path = qv::ConfineToFolder(folder, name);
        if (!path || name.find('\0') != std::string::npos) continue;
        std::filesystem::create_directories(qv::ParentFolder(*path), ignored);
        std::ofstream(*path, std::ios::binary) << (IsScriptName(name) ? DescribingScript(form, content) : content);
    }

    tessary::TemplateManagerMade();
    qv_vector<TemplateInfo> templates;
    tessary::ScanTemplates(folder, &templates);
    for (const TemplateInfo& info : templates) {
        std::string path = tessary::TemplatePath(info.Id);
        if (path.empty() || tessary::TemplatePathId(path) != info.Id) abort();
    }
    tessary::TemplateManagerReleased();
    return 0;
}

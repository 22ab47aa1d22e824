#include "file_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <unordered_map>
#include <vector>

#include "album_folder.h"
#include "paths.h"
#include "stream.h"
#include "text.h"

namespace qv::publish {

namespace {

constexpr int kMaxCompareDepth = 128;

bool IsPlainNameByte(unsigned char c, bool utf8) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_' || (utf8 && c >= 0x80);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string HexText(const unsigned char* bytes, size_t size) {
    std::string text;
    char digits[3];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        text += digits;
    }
    return text;
}

// The entries of a folder in listing order: names and whether each is a folder. Symbolic links,
// devices and the like are left out.
std::vector<std::pair<std::string, bool>> FolderEntries(const std::string& folder) {
    std::vector<std::pair<std::string, bool>> entries;
    DIR* listing = opendir(folder.c_str());
    if (!listing) return entries;
    while (const dirent* entry = readdir(listing)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info{};
        if (lstat(JoinPath(folder, name).c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode) || S_ISREG(info.st_mode)) entries.emplace_back(name, S_ISDIR(info.st_mode));
    }
    closedir(listing);
    return entries;
}

bool IsFolderElement(const TiXmlElement& element) {
    const char* type = element.Attribute("type");
    return type && AsciiEqualsNoCase(type, "folder");
}

bool IsFileElement(const TiXmlElement& element) {
    const char* type = element.Attribute("type");
    return type && AsciiEqualsNoCase(type, "file");
}

bool SameAttribute(const TiXmlElement& a, const TiXmlElement& b, const char* name) {
    const char* x = a.Attribute(name);
    const char* y = b.Attribute(name);
    return x && y && AsciiEqualsNoCase(x, y);
}

void RemoveUnchangedAt(TiXmlElement* local, const TiXmlElement* remote, int depth) {
    if (!remote || depth > kMaxCompareDepth) return;
    std::unordered_map<std::string, const TiXmlElement*> exact;
    std::unordered_map<std::string, const TiXmlElement*> folded;
    for (const TiXmlElement* child = remote->FirstChildElement(); child; child = child->NextSiblingElement()) {
        exact.emplace(child->ValueStr(), child);
        folded.emplace(AsciiToLower(child->ValueStr()), child);
    }
    TiXmlElement* child = local->FirstChildElement();
    while (child) {
        TiXmlElement* next = child->NextSiblingElement();
        auto found = exact.find(child->ValueStr());
        const TiXmlElement* match = found != exact.end() ? found->second : nullptr;
        if (!match) {
            auto loose = folded.find(AsciiToLower(child->ValueStr()));
            match = loose != folded.end() ? loose->second : nullptr;
        }
        if (match && IsFolderElement(*child) && IsFolderElement(*match)) {
            RemoveUnchangedAt(child, match, depth + 1);
            if (!child->FirstChild()) local->RemoveChild(child);
        } else if (match && IsFileElement(*child) && IsFileElement(*match) && SameAttribute(*child, *match, "id") &&
                   SameAttribute(*child, *match, "size") && SameAttribute(*child, *match, "hash")) {
            local->RemoveChild(child);
        }
        child = next;
    }
}

}  // namespace

std::string EntryElementName(std::string_view fileName) {
    const bool utf8 = IsValidUtf8(fileName);
    std::string name = "f.";
    char escaped[4];
    for (char c : fileName) {
        auto byte = static_cast<unsigned char>(c);
        if (IsPlainNameByte(byte, utf8)) {
            name += c;
        } else {
            std::snprintf(escaped, sizeof escaped, ":%02X", byte);
            name += escaped;
        }
    }
    return name;
}

std::optional<std::string> EntryFileName(std::string_view elementName) {
    if (elementName.size() < 3 || elementName.substr(0, 2) != "f.") return std::nullopt;
    std::string name;
    for (size_t i = 2; i < elementName.size(); ++i) {
        if (elementName[i] != ':') {
            name += elementName[i];
            continue;
        }
        if (i + 2 >= elementName.size()) return std::nullopt;
        int high = HexValue(elementName[i + 1]);
        int low = HexValue(elementName[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        name += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (name == "." || name == ".." || name.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
        return std::nullopt;
    }
    return name;
}

std::optional<FileDigest> DigestFile(const std::string& path) {
    if (sodium_init() < 0) return std::nullopt;
    IStream* stream = OpenReadingStream(path);
    if (!stream) return std::nullopt;
    FileDigest digest;
    digest.fingerprint = ContentFingerprint(stream);
    stream->Release();
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES);
    std::vector<unsigned char> buffer(1 << 20);
    ssize_t count;
    while ((count = read(descriptor, buffer.data(), buffer.size())) > 0) {
        crypto_generichash_update(&state, buffer.data(), static_cast<unsigned long long>(count));
        digest.size += static_cast<uint64_t>(count);
    }
    close(descriptor);
    if (count < 0) return std::nullopt;
    unsigned char hash[crypto_generichash_BYTES];
    crypto_generichash_final(&state, hash, sizeof hash);
    digest.hash = HexText(hash, sizeof hash);
    return digest;
}

void BuildFileList(const std::string& folder, TiXmlElement* parent, bool top) {
    for (const auto& [name, isFolder] : FolderEntries(folder)) {
        if (top && !isFolder && name == kFileListName) continue;
        auto* element = new TiXmlElement(EntryElementName(name));
        const std::string path = JoinPath(folder, name);
        if (isFolder) {
            element->SetAttribute("type", "folder");
            BuildFileList(path, element, false);
        } else {
            element->SetAttribute("type", "file");
            std::optional<FileDigest> digest = DigestFile(path);
            element->SetAttribute("id", digest ? digest->fingerprint : "");
            if (digest) {
                element->SetAttribute("size", std::to_string(digest->size));
                element->SetAttribute("hash", digest->hash);
            }
        }
        parent->LinkEndChild(element);
    }
}

int CountFiles(const std::string& folder, bool top) {
    int count = 0;
    for (const auto& [name, isFolder] : FolderEntries(folder)) {
        if (isFolder) count += CountFiles(JoinPath(folder, name), false);
        else if (!top || name != kFileListName) ++count;
    }
    return count;
}

void RemoveUnchanged(TiXmlElement* local, const TiXmlElement* remote) { RemoveUnchangedAt(local, remote, 0); }

std::unique_ptr<TiXmlDocument> ReadFileList(std::string_view text, std::string* problem) {
    if (text.size() > kMaxFileListBytes) {
        *problem = "the file list is too large";
        return nullptr;
    }
    auto document = std::make_unique<TiXmlDocument>();
    if (!document->Parse(text)) {
        *problem = std::string("the file list does not parse: ") + document->ErrorDesc();
        return nullptr;
    }
    if (!document->FirstChildElement("FileList")) {
        *problem = "the file list has no FileList element";
        return nullptr;
    }
    return document;
}

}  // namespace qv::publish

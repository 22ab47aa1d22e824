#include "file_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <cstdio>
#include <thread>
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

// An entry of a local folder.
struct LocalEntry {
    std::string name;
    bool folder = false;
    uint64_t size = 0;
    int64_t modifiedNs = 0;
};

int64_t Nanoseconds(const timespec& time) { return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec; }

// The entries of a folder in listing order. Symbolic links, devices and the like are left out.
// A folder that cannot be listed or an entry that cannot be looked at ends the listing in *failure.
std::vector<LocalEntry> FolderEntries(const std::string& folder, std::optional<ReadFailure>* failure) {
    std::vector<LocalEntry> entries;
    DIR* listing = opendir(folder.c_str());
    if (!listing) {
        *failure = ReadFailure{folder, errno};
        return entries;
    }
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(listing);
        if (!entry) {
            if (errno != 0) *failure = ReadFailure{folder, errno};
            break;
        }
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = JoinPath(folder, name);
        struct stat info{};
        if (lstat(path.c_str(), &info) != 0) {
            *failure = ReadFailure{path, errno};
            break;
        }
        if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) continue;
        entries.push_back({name, S_ISDIR(info.st_mode), static_cast<uint64_t>(info.st_size), Nanoseconds(info.st_mtim)});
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

// A file element waiting for its digest.
struct PendingDigest {
    TiXmlElement* element;
    std::string path;
    int64_t modifiedNs;
    std::optional<FileDigest> digest;
};

void SetDigest(TiXmlElement* element, const std::optional<FileDigest>& digest, int64_t modifiedNs) {
    element->SetAttribute("id", digest ? digest->fingerprint : "");
    if (!digest) return;
    element->SetAttribute("size", std::to_string(digest->size));
    element->SetAttribute("hash", digest->hash);
    element->SetAttribute("mtime", std::to_string(modifiedNs));
}

// The digest recorded for a file by the last list built, when the file cannot have changed since:
// same size and modification time, and that time before the list was written. Both times come from
// the same file system clock, so a file changed again within the tick of its recorded time, after
// the list was written, shows a time no earlier than the list's and is read again.
std::optional<FileDigest> RecordedDigest(const TiXmlElement* previous, const LocalEntry& entry, int64_t listWrittenNs) {
    if (!previous || entry.modifiedNs >= listWrittenNs) return std::nullopt;
    const char* id = previous->Attribute("id");
    const char* size = previous->Attribute("size");
    const char* hash = previous->Attribute("hash");
    const char* modified = previous->Attribute("mtime");
    if (!id || !*id || !size || !hash || !modified || size != std::to_string(entry.size) ||
        modified != std::to_string(entry.modifiedNs)) {
        return std::nullopt;
    }
    return FileDigest{id, entry.size, hash};
}

// Builds the elements of a folder's entries; file elements without a recorded digest get theirs
// later. Stops at the first folder or entry that cannot be read, in *failure.
void ListEntries(const std::string& folder, TiXmlElement* parent, const TiXmlElement* previous, int64_t listWrittenNs,
                 bool top, std::vector<PendingDigest>* pending, std::optional<ReadFailure>* failure) {
    const std::vector<LocalEntry> entries = FolderEntries(folder, failure);
    if (*failure) return;
    for (const LocalEntry& entry : entries) {
        if (top && !entry.folder && entry.name == kFileListName) continue;
        const std::string elementName = EntryElementName(entry.name);
        auto* element = new TiXmlElement(elementName);
        const TiXmlElement* before = previous ? previous->FirstChildElement(elementName) : nullptr;
        if (before && before->ValueStr() != elementName) before = nullptr;
        const std::string path = JoinPath(folder, entry.name);
        element->SetAttribute("type", entry.folder ? "folder" : "file");
        parent->LinkEndChild(element);
        if (entry.folder) {
            ListEntries(path, element, before, listWrittenNs, false, pending, failure);
            if (*failure) return;
        } else if (std::optional<FileDigest> recorded = RecordedDigest(before, entry, listWrittenNs)) {
            SetDigest(element, recorded, entry.modifiedNs);
        } else {
            pending->push_back({element, path, entry.modifiedNs, std::nullopt});
        }
    }
}

int CountFilesBelow(const std::string& folder, bool top) {
    int count = 0;
    std::optional<ReadFailure> unread;
    for (const LocalEntry& entry : FolderEntries(folder, &unread)) {
        if (entry.folder) count += CountFilesBelow(JoinPath(folder, entry.name), false);
        else if (!top || entry.name != kFileListName) ++count;
    }
    return count;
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
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    FileDigest digest;
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES);
    // Each chunk is filled to the end unless the file ends, so the first one holds every byte
    // the fingerprint looks at.
    std::vector<unsigned char> buffer(1 << 20);
    bool first = true;
    for (;;) {
        size_t filled = 0;
        while (filled < buffer.size()) {
            ssize_t count = read(descriptor, buffer.data() + filled, buffer.size() - filled);
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) {
                close(descriptor);
                return std::nullopt;
            }
            if (count == 0) break;
            filled += static_cast<size_t>(count);
        }
        if (first) {
            StreamRef head(CreateMemoryStream({buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(filled)}));
            digest.fingerprint = ContentFingerprint(head.get());
            first = false;
        }
        crypto_generichash_update(&state, buffer.data(), static_cast<unsigned long long>(filled));
        digest.size += filled;
        if (filled < buffer.size()) break;
    }
    close(descriptor);
    unsigned char hash[crypto_generichash_BYTES];
    crypto_generichash_final(&state, hash, sizeof hash);
    char hex[sizeof hash * 2 + 1];
    digest.hash = sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    return digest;
}

std::optional<ReadFailure> BuildFileList(const std::string& folder, TiXmlElement* parent,
                                         const TiXmlDocument* previous) {
    const TiXmlElement* previousRoot = previous ? previous->FirstChildElement("FileList") : nullptr;
    int64_t listWrittenNs = 0;
    struct stat info{};
    if (previousRoot && stat(previous->Value(), &info) == 0) listWrittenNs = Nanoseconds(info.st_mtim);
    std::vector<PendingDigest> pending;
    std::optional<ReadFailure> failure;
    ListEntries(folder, parent, previousRoot, listWrittenNs, true, &pending, &failure);
    if (failure) return failure;
    // Reading every file is most of the work of a re-publish: spread it over threads.
    std::atomic<size_t> next{0};
    auto digestSome = [&] {
        for (size_t i; (i = next++) < pending.size();) pending[i].digest = DigestFile(pending[i].path);
    };
    const size_t threads = std::min<size_t>({std::max(1u, std::thread::hardware_concurrency()), 8, pending.size()});
    std::vector<std::thread> workers;
    for (size_t i = 1; i < threads; ++i) workers.emplace_back(digestSome);
    digestSome();
    for (std::thread& worker : workers) worker.join();
    for (const PendingDigest& file : pending) SetDigest(file.element, file.digest, file.modifiedNs);
    return std::nullopt;
}

int CountFiles(const std::string& folder) { return CountFilesBelow(folder, true); }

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

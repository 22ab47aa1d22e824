#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <filesystem>

#include "ini_profile.h"
#include "package_records.h"
#include "paths.h"
#include "result_codes.h"
#include "text.h"
#include "theme_package.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

constexpr uint8_t kPadByte = 0xFF;

// One record to write, decided before the package exists so that its temporary file is never
// listed.
struct PackItem {
    enum class Kind { File, FolderStart, FolderEnd };
    Kind kind;
    std::string name;      // the record's name
    std::string source;    // a file's path
    std::string relative;  // the file's path below the template folder, for messages
};

std::string Skipped(const std::string& relative, const char* reason) {
    return "Skipped \"" + relative + "\": " + reason;
}

// Programs and packages, the one being written among them, are never packed.
bool IsExcludedFile(const std::string& name) {
    std::string extension = FileExtension(name);
    return !extension.empty() && (AsciiEqualsNoCase(extension, "exe") || AsciiEqualsNoCase(extension, "thm"));
}

// Names the reader takes as a single component and that fit the record; else the reason.
const char* NameProblem(const std::string& name) {
    if (name.size() >= kThemePackageTextField) return "the name is longer than 63 bytes";
    if (!IsPlainPackageName(name)) return "the name holds '\\' or ':'";
    return nullptr;
}

std::vector<std::string> SortedNames(const std::string& folder, bool* listed) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    *listed = !error;
    if (error) names.clear();
    std::sort(names.begin(), names.end());
    return names;
}

class PackagePlanner {
public:
    explicit PackagePlanner(std::vector<std::string>& warnings) : warnings_(warnings) {}

    // The records of folder's entries and its end record.
    void PlanFolder(const std::string& folder, const std::string& relativeFolder) {
        bool listed = false;
        for (const std::string& name : SortedNames(folder, &listed)) {
            PlanEntry(JoinPath(folder, name), name, JoinPath(relativeFolder, name));
        }
        if (!listed) {
            warnings_.push_back(Skipped(relativeFolder.empty() ? folder : relativeFolder,
                                        "the folder cannot be read; it is packed empty"));
        }
        items_.push_back({PackItem::Kind::FolderEnd, ".", {}, {}});
    }

    std::vector<PackItem> TakeItems() { return std::move(items_); }

private:
    void PlanEntry(const std::string& path, const std::string& name, const std::string& relative) {
        struct stat link {}, target {};
        if (lstat(path.c_str(), &link) != 0 || stat(path.c_str(), &target) != 0) {
            warnings_.push_back(Skipped(relative, "the file cannot be read"));
            return;
        }
        if (S_ISDIR(target.st_mode)) {
            if (name.starts_with('.')) return;
            if (S_ISLNK(link.st_mode)) {
                warnings_.push_back(Skipped(relative, "links to folders are not followed"));
            } else if (const char* problem = NameProblem(name)) {
                warnings_.push_back(Skipped(relative, problem));
            } else {
                items_.push_back({PackItem::Kind::FolderStart, name, {}, relative});
                PlanFolder(path, relative);
            }
        } else if (!S_ISREG(target.st_mode)) {
            warnings_.push_back(Skipped(relative, "it is neither a file nor a folder"));
        } else if (!IsExcludedFile(name)) {
            if (const char* problem = NameProblem(name)) {
                warnings_.push_back(Skipped(relative, problem));
            } else {
                items_.push_back({PackItem::Kind::File, name, path, relative});
            }
        }
    }

    std::vector<std::string>& warnings_;
    std::vector<PackItem> items_;
};

class PackageWriter {
public:
    PackageWriter(IStream* package, std::vector<std::string>& warnings) : package_(package), warnings_(warnings) {}

    int Write(const ThemePackageHeader& header, const std::vector<PackItem>& items) {
        std::optional<HeaderBytes> headerBytes = EncodeHeader(header);
        if (!headerBytes) return QV_E_INVALID_PARAMETER;
        if (!Put(headerBytes->data(), headerBytes->size())) return QV_E_WRITE_FILE;
        for (const PackItem& item : items) {
            int result = item.kind == PackItem::Kind::File ? WriteFile(item) : WriteRecord(0, item.name);
            if (result != QV_OK) return result;
        }
        return QV_OK;
    }

private:
    bool Put(const void* bytes, size_t size) { return Succeeded(package_->Write(bytes, size, nullptr)); }

    int WriteRecord(uint32_t size, const std::string& name) {
        std::optional<EntryBytes> bytes = EncodeEntry({size, name});
        if (!bytes) return QV_E_INVALID_PARAMETER;
        return Put(bytes->data(), bytes->size()) ? QV_OK : QV_E_WRITE_FILE;
    }

    // The format has no room for empty files (a size-0 record opens a folder) nor for files of
    // 4 GB and more; those are skipped before their record is written.
    int WriteFile(const PackItem& item) {
        StreamRef source(OpenFileStream(item.source, FileMode::Read));
        uint64_t size = 0;
        if (!source || Failed(source->GetSize(&size))) {
            warnings_.push_back(Skipped(item.relative, "the file cannot be read"));
            return QV_OK;
        }
        if (size == 0) {
            warnings_.push_back(Skipped(item.relative, "the file is empty"));
            return QV_OK;
        }
        if (size > UINT32_MAX) {
            warnings_.push_back(Skipped(item.relative, "the file is 4 GB or larger"));
            return QV_OK;
        }
        int result = WriteRecord(static_cast<uint32_t>(size), item.name);
        if (result != QV_OK) return result;
        CopyResult copied = CopyBytes(source.get(), package_, size);
        if (copied == CopyResult::SourceEnded) {
            warnings_.push_back("\"" + item.relative + "\" could not be read to its end");
            return QV_E_READ_FILE;
        }
        if (copied == CopyResult::WriteFailed) return QV_E_WRITE_FILE;
        return Put(&kPadByte, 1) ? QV_OK : QV_E_WRITE_FILE;
    }

    IStream* package_;
    std::vector<std::string>& warnings_;
};

}  // namespace

ThemePackageHeader ReadThemePackageHeader(const std::string& descriptionPath) {
    IniProfile description = IniProfile::FromFile(descriptionPath);
    constexpr size_t kLongest = kThemePackageTextField - 1;
    ThemePackageHeader header;
    header.Name = description.GetString("General", "Name", "Undefined", kLongest);
    header.PluginName = description.GetString("General", "PluginName", "Undefined", kLongest);
    header.Description = description.GetString("General", "Description", "Undefined", kLongest);
    PluginVersion version = ParsePluginVersion(description.GetString("General", "PluginVersion", "1.0"));
    header.Major = version.Major;
    header.Minor = version.Minor;
    return header;
}

int WriteThemePackage(const std::string& folder, const ThemePackageHeader& header, const std::string& packagePath,
                      std::vector<std::string>& warnings) {
    try {
        PackagePlanner planner(warnings);
        planner.PlanFolder(folder, "");
        StreamRef package(OpenFileStream(packagePath, FileMode::Create));
        if (!package) return QV_E_CREATE_FILE;
        int result = PackageWriter(package.get(), warnings).Write(header, planner.TakeItems());
        if (result != QV_OK) {
            DiscardFileStream(package.get());
            return result;
        }
        return Succeeded(package->Commit()) ? QV_OK : QV_E_WRITE_FILE;
    } catch (const std::exception&) {
        return QV_E_OUT_OF_RESOURCES;
    }
}

}  // namespace qv

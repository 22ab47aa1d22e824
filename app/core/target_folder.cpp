#include "target_folder.h"

#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "album.h"
#include "folders.h"
#include "module.h"
#include "paths.h"
#include "text.h"

namespace qv::wizard {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxFileName = 200;  // bytes, leaving room for an extension under NAME_MAX
constexpr size_t kMaxPath = 4096;

// The path with its symbolic links resolved as far as it exists.
fs::path Resolved(const std::string& path) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(fs::absolute(NormaliseSeparators(path), error), error);
    return error ? fs::path(NormaliseSeparators(path)).lexically_normal() : resolved;
}

// True when ancestor is the same folder as path or one of its parents.
bool Contains(const fs::path& ancestor, const fs::path& path) {
    auto a = ancestor.begin();
    auto p = path.begin();
    for (; a != ancestor.end() && !a->empty(); ++a, ++p)
        if (p == path.end() || *a != *p) return false;
    return true;
}

// Desktop entry values keep their line breaks and backslashes escaped.
std::string DesktopValue(std::string_view value) {
    std::string escaped;
    for (char c : value) {
        if (c == '\n') escaped += "\\n";
        else if (c == '\r') escaped += "\\r";
        else if (c == '\t') escaped += "\\t";
        else if (c == '\\') escaped += "\\\\";
        else escaped += c;
    }
    return escaped;
}

bool DeleteEntry(const fs::directory_entry& entry);

bool EmptyNow(const fs::path& folder) {
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return false;
    for (const fs::directory_entry& entry : entries)
        if (!DeleteEntry(entry)) return false;
    return true;
}

bool DeleteEntry(const fs::directory_entry& entry) {
    std::error_code error;
    fs::file_status status = entry.symlink_status(error);
    if (error) return false;
    if (fs::is_directory(status)) {
        // An inner folder that held nothing is removed all the same.
        if (!fs::is_empty(entry.path(), error) && !EmptyNow(entry.path())) return false;
        fs::remove(entry.path(), error);  // a folder that kept a read-only file stays
        return true;
    }
    if (!fs::is_symlink(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none)
        return true;  // read-only files are left where they are
    return fs::remove(entry.path(), error) && !error;
}

bool MoveToTrash(const fs::path& folder) {
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return false;
    std::vector<fs::path> paths;
    for (const fs::directory_entry& entry : entries) paths.push_back(entry.path());
    bool moved = true;
    for (const fs::path& path : paths) moved = QFile::moveToTrash(QString::fromStdString(path.string())) && moved;
    return moved;
}

}  // namespace

std::string MakeSafeFileName(std::string_view title) {
    std::string name = qv::ProjectFileName(title);
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == '*' || c == '?' || c == '<' || c == '>') c = '_';
    if (name.size() > kMaxFileName) {
        name.resize(kMaxFileName);
        while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) name.pop_back();
        if (!name.empty() && static_cast<unsigned char>(name.back()) >= 0xC0) name.pop_back();
    }
    return name.empty() ? "Album" : name;
}

std::string WithSeparator(std::string path) {
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    return path;
}

std::string ProposedAlbumFolder(std::string_view resultPath, std::string_view title) {
    return WithSeparator(std::string(resultPath)) + MakeSafeFileName(title);
}

bool IsProgramFolder(std::string_view path) {
    auto normal = [](std::string_view text) { return WithSeparator(NormaliseSeparators(text)); };
    return AsciiEqualsNoCase(normal(std::string(path)), normal(ProgramFolder()));
}

bool IsProtectedFolder(const std::string& folder, const std::vector<std::string>& pictures,
                       const std::string& projectsFolder) {
    fs::path target = Resolved(folder);
    std::vector<std::string> kept = {ProgramFolder(), projectsFolder, "/"};
    if (const char* home = std::getenv("HOME"); home && *home) kept.push_back(home);
    for (const std::string& picture : pictures) kept.push_back(fs::path(NormaliseSeparators(picture)).parent_path());
    for (const std::string& path : kept) {
        if (path.empty()) continue;
        if (Contains(target, Resolved(path))) return true;
    }
    return false;
}

bool HasVisibleEntries(const std::string& folder) {
    std::error_code error;
    for (fs::directory_iterator entries(NormaliseSeparators(folder), error), end; !error && entries != end;
         entries.increment(error))
        if (!entries->path().filename().string().starts_with('.')) return true;
    return false;
}

bool DeleteFolderContents(const std::string& folder, bool recycle) {
    fs::path resolved = Resolved(folder);
    return recycle ? MoveToTrash(resolved) : EmptyNow(resolved);
}

std::string FavoritesFolder(std::string_view subFolder) {
    std::string favorites = folders::ProgramFolderOf(folders::UserFolder::Data, "Favorites");
    if (favorites.empty() || subFolder.empty()) return favorites;
    return ConfineToFolder(favorites, subFolder).value_or(favorites);
}

std::string FavoriteLinkPath(std::string_view subFolder, std::string_view title) {
    std::string folder = FavoritesFolder(subFolder);
    if (folder.empty()) return {};
    std::string path = JoinPath(folder, MakeSafeFileName(title) + ".desktop");
    return path.size() < kMaxPath ? path : std::string();
}

int CreateShortcut(const std::string& target, const std::string& linkFile, const std::string& workingFolder,
                   const std::string& description, const std::string& name) {
    std::string folder = fs::path(linkFile).parent_path();
    if (!CreateFolders(folder)) return errno ? errno : EIO;
    std::optional<folders::PrivateFile> file = folders::PrivateFile::Create(folder, ".link-");
    if (!file) return errno ? errno : EIO;
    std::string url = target.find("://") == std::string::npos ? "file://" + target : target;
    std::string text = "[Desktop Entry]\nType=Link\nName=" + DesktopValue(name) + "\nComment=" + DesktopValue(description) +
                       "\nURL=" + DesktopValue(url) + "\nPath=" + DesktopValue(workingFolder) + "\nIcon=quivera\n";
    int descriptor = file->TakeDescriptor();
    bool written = ::write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    written = ::fchmod(descriptor, 0644) == 0 && written;
    written = ::close(descriptor) == 0 && written;
    int result = written && std::rename(file->path().c_str(), linkFile.c_str()) == 0 ? 0 : (errno ? errno : EIO);
    if (result != 0) file->Remove();
    return result;
}

}  // namespace qv::wizard

#include "paths.h"

#include <sys/stat.h>

#include <cerrno>

namespace qv {

std::string NormaliseSeparators(std::string_view path) {
    std::string result(path);
    for (char& c : result) {
        if (c == '\\') c = '/';
    }
    return result;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    while (!folder.empty() && folder.back() == '/' && folder.size() > 1) folder.remove_suffix(1);
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    if (folder.empty()) return std::string(name);
    std::string result(folder);
    if (result.back() != '/' && !name.empty()) result += '/';
    result += name;
    return result;
}

std::string FileName(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ParentFolder(std::string_view path) {
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return std::string();
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string FileExtension(std::string_view path) {
    std::string name = FileName(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string RemoveExtension(std::string_view path) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::string(path);
    return std::string(path.substr(0, dot));
}

std::optional<std::string> RelativePath(std::string_view folder, std::string_view path) {
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    if (path.size() <= folder.size() || path.substr(0, folder.size()) != folder) return std::nullopt;
    if (folder != "/" && path[folder.size()] != '/') return std::nullopt;
    std::string_view rest = path.substr(folder.size());
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    if (rest.empty()) return std::nullopt;
    return std::string(rest);
}

std::optional<std::string> ConfinedName(std::string_view name) {
    std::string normal = NormaliseSeparators(name);
    if (normal.empty() || normal.front() == '/') return std::nullopt;
    // a drive letter ("C:") makes a Windows path absolute
    if (normal.size() >= 2 && normal[1] == ':') return std::nullopt;
    std::string result;
    size_t start = 0;
    while (start <= normal.size()) {
        size_t slash = normal.find('/', start);
        if (slash == std::string::npos) slash = normal.size();
        std::string_view segment(normal.data() + start, slash - start);
        if (segment == "..") return std::nullopt;
        if (!segment.empty() && segment != ".") {
            if (!result.empty()) result += '/';
            result += segment;
        }
        start = slash + 1;
    }
    if (result.empty()) return std::nullopt;
    return result;
}

std::optional<std::string> ConfineToFolder(std::string_view folder, std::string_view name) {
    std::optional<std::string> confined = ConfinedName(name);
    if (!confined) return std::nullopt;
    return JoinPath(folder, *confined);
}

bool CreateFolders(const std::string& folder) {
    if (folder.empty()) return false;
    if (FolderExists(folder)) return true;
    std::string parent = ParentFolder(folder);
    if (!parent.empty() && parent != folder && !CreateFolders(parent)) return false;
    return mkdir(folder.c_str(), 0777) == 0 || (errno == EEXIST && FolderExists(folder));
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FolderExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace qv

// The retoucher Lumivo and the printing program Ombrel, started on the add-images page's
// pictures. Each is found through the "Program Path" value (its folder) under
// Software\Marbrook\Lumivo and Software\Marbrook\Ombrel of the current user, started from an
// argument vector (never through a shell) and not waited for. The pictures reach them in a list
// file: one full path a line, made exclusively and readable only by the user.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv::wizard {

// The folders of the two programs; nullopt for one that is not installed.
struct SiblingPrograms {
    std::optional<std::string> ombrelFolder;
    std::optional<std::string> lumivoFolder;
};
SiblingPrograms ReadSiblingPaths();

// The executables inside those folders.
inline constexpr const char* kLumivoExecutable = "lumivo";
inline constexpr const char* kOmbrelExecutable = "ombrel";

// Writes the paths, in order, to a new list file "jx_<album title>..." in the temporary folder;
// its path, or "" when it cannot be made (a title that holds '/' names no file).
std::string WriteListFile(const std::string& albumTitle, const std::vector<std::string>& paths);

// Lumivo alone, or with "\b<list file>" and "\w<receiver>" (the process that wants to hear of
// every save, see image_saved.h). False when nothing was started.
bool StartLumivo(const std::string& folder, const std::vector<std::string>& selected, const std::string& albumTitle,
                 int64_t receiverProcessId);

// Ombrel with "\b" and a list file of the selected pictures; with none selected, on the picture
// at the list's selection mark as its name and its folder ending in '/'; alone when the list is
// empty. False when nothing was started.
bool StartOmbrel(const std::string& folder, const std::vector<std::string>& selected, bool listEmpty,
                 const std::string& markPath, const std::string& albumTitle);

}  // namespace qv::wizard

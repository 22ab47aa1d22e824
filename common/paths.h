// Path helpers. Paths use '/'; paths read from project files, templates and scripts may use
// '\' and are normalised on reading.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// Turns every '\' into '/'.
std::string NormaliseSeparators(std::string_view path);

// Joins a folder and a name with exactly one '/' between them.
std::string JoinPath(std::string_view folder, std::string_view name);

// The part after the last '/'.
std::string FileName(std::string_view path);

// The part before the last '/', without it; "" when there is none ("/" for a top-level file).
std::string ParentFolder(std::string_view path);

// The extension of the file-name part without the dot; a dot in a folder name does not count.
std::string FileExtension(std::string_view path);

// The path with the file-name part's extension (and its dot) removed.
std::string RemoveExtension(std::string_view path);

// path relative to folder when path lies inside it (compared case-sensitively), else nullopt.
std::optional<std::string> RelativePath(std::string_view folder, std::string_view path);

// A name that stays inside its folder: separators normalised, no leading '/', no "." or ".."
// segments, no empty segments. nullopt for a name that is empty, absolute or climbs out.
std::optional<std::string> ConfinedName(std::string_view name);

// folder joined with ConfinedName(name), or nullopt when the name is refused.
std::optional<std::string> ConfineToFolder(std::string_view folder, std::string_view name);

// Creates the folder and its missing parents; true when it exists afterwards.
bool CreateFolders(const std::string& folder);

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);

}  // namespace qv

// The album's target folder as the save page prepares it: the proposed name, the folders that
// are never emptied, emptying into the Trash or at once, and the Favourites link of a generated
// album. Nothing here shows a window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv::wizard {

// A title as a file name: blanks and punctuation become underscores, a name cut to what a file
// name holds; "Album" for an empty title.
std::string MakeSafeFileName(std::string_view title);

// path with a separator at its end; "" stays "".
std::string WithSeparator(std::string path);

// The folder proposed for a new album: resultPath (with a separator added when it has none)
// followed by the title's safe name.
std::string ProposedAlbumFolder(std::string_view resultPath, std::string_view title);

// True when path names the program's own folder (case-insensitive, separators ignored at the end).
bool IsProgramFolder(std::string_view path);

// True when folder is, or lies above, a folder that must never be emptied: the program's folder,
// a folder of one of the pictures, the projects folder, the home folder or "/". Symbolic links in
// either path are resolved first.
bool IsProtectedFolder(const std::string& folder, const std::vector<std::string>& pictures,
                       const std::string& projectsFolder);

// True when the folder holds an entry whose name does not start with a dot.
bool HasVisibleEntries(const std::string& folder);

// Empties a folder: into the Trash when recycle is set, else deleted at once. Symbolic links are
// removed as links, never followed; files without write permission stay, and so does their
// folder. False when the folder cannot be read or something could not be moved or deleted.
bool DeleteFolderContents(const std::string& folder, bool recycle);

// The folder of the album shortcuts: Favorites in the user's data folder joined with subFolder,
// which stays inside it (Favorites itself for a sub-folder that would leave it); "" when there
// is no Favorites folder.
std::string FavoritesFolder(std::string_view subFolder);
// The Favourites link file of an album title in that folder; "" when there is no Favorites
// folder or the path would be too long.
std::string FavoriteLinkPath(std::string_view subFolder, std::string_view title);

// Writes a link file that opens target, replacing one of that name; 0 when written, else the
// system's error number.
int CreateShortcut(const std::string& target, const std::string& linkFile, const std::string& workingFolder,
                   const std::string& description, const std::string& name);

}  // namespace qv::wizard

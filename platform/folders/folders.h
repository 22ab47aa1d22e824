// The user's folders and private temporary files (the stand-in for the special-folder lookups and
// GetTempFileName).
//
// The base folders follow the XDG base-directory rules: a variable that is set to an absolute
// path wins; otherwise the default below $HOME (from the password database when HOME is unset).
// A relative value is ignored, as the rules say, so nothing ever lands relative to the folder the
// program happens to run in. Quivera's own folders are a "quivera" folder inside each base.
//
// The runtime folder is $XDG_RUNTIME_DIR when it is absolute, owned by the user and closed to
// everybody else; otherwise a private folder of the user's own under the temporary folder, made
// once and checked the same way.
//
// Temporary files and folders are created exclusively (O_EXCL, mkdtemp) with an unpredictable
// name and readable only by the user, so nobody else can read them, make them first or point
// them elsewhere. Nothing here links Qt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv::folders {

enum class UserFolder {
    Data,     // $XDG_DATA_HOME, ~/.local/share: projects and what the user makes
    State,    // $XDG_STATE_HOME, ~/.local/state: logs and history
    Config,   // $XDG_CONFIG_HOME, ~/.config: settings
    Cache,    // $XDG_CACHE_HOME, ~/.cache: what can be made again
    Runtime,  // $XDG_RUNTIME_DIR, or a private folder under the temporary folder: sockets
};

// The user's base folder of that kind, without a trailing '/'; "" when none can be found.
std::string BaseFolder(UserFolder kind);

// Quivera's folder inside the base folder of that kind (joined with sub, when given), created
// with its missing parents; "" when there is no base folder or it cannot be created.
std::string ProgramFolderOf(UserFolder kind, std::string_view sub = {});

// $TMPDIR when it is absolute, else /tmp.
std::string TemporaryFolder();

// A new folder only the user can enter: parent joined with prefix and six random characters
// (TemporaryFolder() when parent is empty); "" when it cannot be made.
std::string CreatePrivateFolder(std::string_view prefix, std::string_view parent = {});

// A new file opened for reading and writing, made exclusively and readable only by the user.
// Closing the object closes the file and leaves it in place; Remove() deletes it.
class PrivateFile {
public:
    // A file named prefix, random characters and suffix in folder (TemporaryFolder() when
    // empty); nullopt when it cannot be made.
    static std::optional<PrivateFile> Create(std::string_view folder, std::string_view prefix,
                                             std::string_view suffix = {});

    PrivateFile(PrivateFile&& other) noexcept;
    PrivateFile& operator=(PrivateFile&& other) noexcept;
    PrivateFile(const PrivateFile&) = delete;
    PrivateFile& operator=(const PrivateFile&) = delete;
    ~PrivateFile();

    const std::string& path() const { return path_; }
    int descriptor() const { return fd_; }
    // Hands the open descriptor to the caller, who closes it.
    int TakeDescriptor();
    // Closes the file and deletes it.
    void Remove();

private:
    PrivateFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    void Close();

    int fd_ = -1;
    std::string path_;
};

}  // namespace qv::folders

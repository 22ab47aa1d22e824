// The private copies behind "Undo previous": before a picture file or its side file is first
// changed on a page visit, Keep puts a copy (a second link when it can, since files are only
// replaced by renaming) into a folder only the user can enter, or notes that the file did not
// exist yet. Restore puts every kept file back as it was, removing files that
// did not exist, and forgets the copies; Discard forgets them without restoring.
#pragma once

#include <string>
#include <vector>

namespace qv::wizard {

class PictureBackups {
public:
    // Copies go into a private folder made inside parent (the user's cache folder when empty) on
    // the first Keep.
    explicit PictureBackups(std::string parent = {});
    ~PictureBackups();
    PictureBackups(const PictureBackups&) = delete;
    PictureBackups& operator=(const PictureBackups&) = delete;

    // Keeps the file as it is now, unless it was kept already since the last Restore or Discard.
    // False when the copy cannot be made: the caller must then leave the file alone.
    bool Keep(const std::string& path);
    bool Empty() const { return items_.empty(); }
    // Puts every kept file back; answers the paths that could not be restored.
    std::vector<std::string> Restore();
    void Discard();

private:
    struct BackUpItem {
        std::string backupPath;  // empty: the file did not exist
        std::string picturePath;
    };

    std::string parent_;
    std::string folder_;
    std::vector<BackUpItem> items_;
};

// Replaces the file's content by the bytes through a temporary file beside it, renamed into place
// only after a complete write: 0, -1002 when it cannot be created, -1003 when it cannot be written.
int ReplaceFileContent(const std::string& path, const std::vector<uint8_t>& bytes);
// The whole file; false when it cannot be read.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace qv::wizard

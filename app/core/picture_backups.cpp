#include "picture_backups.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "folders.h"
#include "paths.h"
#include "result_codes.h"
#include "stream.h"

namespace qv::wizard {

int ReplaceFileContent(const std::string& path, const std::vector<uint8_t>& bytes) {
    StreamRef stream(OpenFileStream(path, FileMode::Create));
    if (!stream) return QV_E_CREATE_FILE;
    size_t written = 0;
    if (Failed(stream->Write(bytes.data(), bytes.size(), &written))) {
        DiscardFileStream(stream.get());
        return QV_E_WRITE_FILE;
    }
    return Succeeded(stream->Commit()) ? 0 : QV_E_WRITE_FILE;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    StreamRef stream(OpenFileStream(path, FileMode::Read));
    return stream && ReadAll(stream.get(), bytes);
}

PictureBackups::PictureBackups(std::string parent) : parent_(std::move(parent)) {}

PictureBackups::~PictureBackups() { Discard(); }

bool PictureBackups::Keep(const std::string& path) {
    if (std::any_of(items_.begin(), items_.end(), [&](const BackUpItem& item) { return item.picturePath == path; }))
        return true;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        items_.push_back({{}, path});
        return true;
    }
    if (status.type() != std::filesystem::file_type::regular) return false;
    if (folder_.empty()) {
        const std::string parent = parent_.empty() ? folders::ProgramFolderOf(folders::UserFolder::Cache) : parent_;
        if (parent.empty() || !CreateFolders(parent)) return false;
        folder_ = folders::CreatePrivateFolder("backups-", parent);
        if (folder_.empty()) return false;
    }
    const std::string backup = JoinPath(folder_, std::to_string(items_.size()) + "-" + FileName(path));
    // Pictures are only ever replaced by renaming a new file over them, so the file as it is now
    // lives on under a second name; a copy only when the folders lie on different file systems.
    if (link(path.c_str(), backup.c_str()) != 0) {
        std::vector<uint8_t> bytes;
        if (!ReadFileBytes(path, bytes) || ReplaceFileContent(backup, bytes) != 0) return false;
    }
    items_.push_back({backup, path});
    return true;
}

std::vector<std::string> PictureBackups::Restore() {
    std::vector<std::string> failed;
    for (const BackUpItem& item : items_) {
        if (item.backupPath.empty()) {
            std::error_code error;
            std::filesystem::remove(item.picturePath, error);
            if (error) failed.push_back(item.picturePath);
            continue;
        }
        std::vector<uint8_t> bytes;
        if (!ReadFileBytes(item.backupPath, bytes) || ReplaceFileContent(item.picturePath, bytes) != 0)
            failed.push_back(item.picturePath);
    }
    Discard();
    return failed;
}

void PictureBackups::Discard() {
    items_.clear();
    if (folder_.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
    folder_.clear();
}

}  // namespace qv::wizard

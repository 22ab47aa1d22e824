#include "file_tools.h"

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "paths.h"
#include "result_codes.h"
#include "stream.h"

namespace fs = std::filesystem;

namespace tessary {

namespace {

// The folder's identity on disk, so that a folder reached again through a link is noticed.
using FolderIdentity = std::pair<dev_t, ino_t>;

class TreeCopier {
public:
    explicit TreeCopier(bool overwrite) : overwrite_(overwrite) {}

    int Copy(const std::string& source, const std::string& target) {
        CopyFolder(source, target);
        return result_;
    }

private:
    void Fail(int code) {
        if (result_ == QV_OK) result_ = code;
    }

    void CopyFolder(const std::string& source, const std::string& target) {
        struct stat info {};
        if (stat(source.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return Fail(QV_E_PATH_NOT_FOUND);
        if (!visited_.insert({info.st_dev, info.st_ino}).second) return;
        std::error_code error;
        fs::create_directory(target, error);
        if (!qv::FolderExists(target)) return Fail(QV_E_CREATE_FOLDER);
        fs::directory_iterator entries(source, error);
        if (error) return Fail(QV_E_READ_FILE);
        for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
            std::string name = entries->path().filename().string();
            std::string from = qv::JoinPath(source, name);
            std::string to = qv::JoinPath(target, name);
            if (qv::FolderExists(from)) CopyFolder(from, to);
            else if (!CopyOneFile(from, to, overwrite_)) Fail(QV_E_CREATE_FILE);
        }
    }

    bool overwrite_;
    int result_ = QV_OK;
    std::set<FolderIdentity> visited_;
};

}  // namespace

bool ReadWholeFile(const std::string& path, std::string* content) {
    StreamRef stream(OpenFileStream(path, FileMode::Read));
    return ReadWholeStream(stream.get(), content);
}

bool ReadWholeStream(IStream* stream, std::string* content) {
    std::vector<uint8_t> bytes;
    if (!ReadAll(stream, bytes)) return false;
    content->assign(bytes.begin(), bytes.end());
    return true;
}

bool WriteAndCommit(IStream* output, const std::vector<uint8_t>& bytes) {
    return (bytes.empty() || Succeeded(output->Write(bytes.data(), bytes.size(), nullptr))) &&
           Succeeded(output->Commit());
}

bool CopyOneFile(const std::string& source, const std::string& target, bool overwrite) {
    if (!overwrite && qv::FileExists(target)) return true;
    // Read first: a stream being written commits when released, so a source that fails halfway
    // must not have replaced the target already.
    StreamRef from(OpenFileStream(source, FileMode::Read));
    std::vector<uint8_t> bytes;
    if (!ReadAll(from.get(), bytes)) return false;
    StreamRef to(OpenFileStream(target, FileMode::Create));
    return to && WriteAndCommit(to.get(), bytes);
}

int CopyFolderTree(const std::string& source, const std::string& target, bool overwrite) {
    std::error_code error;
    fs::path from = fs::weakly_canonical(source, error);
    if (error || !qv::FolderExists(source)) return QV_E_PATH_NOT_FOUND;
    fs::path to = fs::weakly_canonical(target, error);
    if (error) return QV_E_CREATE_FOLDER;
    if (to == from) return QV_OK;
    auto relative = qv::RelativePath(from.string(), to.string());
    if (relative) return QV_E_INVALID_PARAMETER;
    return TreeCopier(overwrite).Copy(source, target);
}

}  // namespace tessary

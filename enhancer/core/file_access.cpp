#include "file_access.h"

#include <sys/stat.h>

namespace lumivo {

FileState FileStateOf(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return FileState::Missing;
    return (status.st_mode & S_IWUSR) ? FileState::Writable : FileState::ReadOnly;
}

bool ClearReadOnly(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && chmod(path.c_str(), (status.st_mode & 07777) | S_IWUSR) == 0;
}

}  // namespace lumivo

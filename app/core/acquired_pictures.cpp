#include "acquired_pictures.h"

#include <unistd.h>

#include "folders.h"
#include "twain.h"

namespace qv::wizard {

std::string SaveAcquiredPicture(const std::vector<uint8_t>& bitmap) {
    const std::string folder = folders::ProgramFolderOf(folders::UserFolder::Data, "Acquired");
    if (folder.empty()) return {};
    std::optional<folders::PrivateFile> file = folders::PrivateFile::Create(folder, "ZR_", ".bmp");
    if (!file) return {};
    const int fd = file->TakeDescriptor();
    const bool written = twain::WriteBitmapFile(bitmap, fd);
    if (::close(fd) != 0 || !written) {
        file->Remove();
        return {};
    }
    return file->path();
}

}  // namespace qv::wizard

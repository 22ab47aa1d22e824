#include "album_folder.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "paths.h"
#include "result_codes.h"

namespace qv {

std::optional<std::string> AlbumOutputPath(std::string_view albumFolder, std::string_view name) {
    if (albumFolder.empty()) return std::nullopt;  // names would land in the current or root folder
    return ConfineToFolder(NormaliseSeparators(albumFolder), name);
}

IStream* OpenReadingStream(const std::string& path) {
    return OpenFileStream(path, FileMode::Read);
}

IStream* CreateWritingStream(const std::string& path) {
    std::string folder = ParentFolder(path);
    if (!folder.empty()) CreateFolders(folder);  // a failure shows as the stream's own
    return OpenFileStream(path, FileMode::Create);
}

int CopyFileReplacing(const std::string& source, const std::string& target) {
    StreamRef in(OpenReadingStream(source));
    if (!in) return QV_E_CREATE_FILE;
    StreamRef out(CreateWritingStream(target));
    if (!out) return QV_E_CREATE_FILE;
    std::vector<uint8_t> block(256 * 1024);
    for (;;) {
        size_t got = 0;
        if (Failed(in->Read(block.data(), block.size(), &got))) {
            DiscardFileStream(out.get());
            return QV_E_CREATE_FILE;
        }
        if (got == 0) break;
        if (Failed(out->Write(block.data(), got, nullptr))) return QV_E_CREATE_FILE;
    }
    return Succeeded(out->Commit()) ? QV_OK : QV_E_CREATE_FILE;
}

std::string PictureExtension(std::string_view path) {
    if (FileName(path).find('.') == std::string::npos) return "jpg";
    return FileExtension(path);
}

std::string ContentFingerprint(IStream* stream) {
    if (!stream) return "error_creating_id";
    constexpr size_t kBlock = 32;
    constexpr size_t kLimit = 30000;
    std::array<uint8_t, kBlock> folded{};
    size_t total = 0;
    while (total < kLimit) {
        std::array<uint8_t, kBlock> block{};
        size_t got = 0;
        if (Failed(stream->Read(block.data(), kBlock, &got))) break;
        for (size_t i = 0; i < got; ++i) folded[i] ^= block[i];
        total += got;
        if (got < kBlock) break;
    }
    std::string text = "v1";
    for (uint8_t byte : folded) {
        char digits[3];
        snprintf(digits, sizeof digits, "%x", byte);
        text += digits;
    }
    return text;
}

}  // namespace qv

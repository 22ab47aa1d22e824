// Feeds arbitrary bytes to the side-file reader; what it reads is always within range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "exif_side_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<qv::SideFileTags> tags = qv::ParseSideFile(std::vector<uint8_t>(data, data + size));
    if (!tags) return 0;
    if (tags->Orientation && (*tags->Orientation < 1 || *tags->Orientation > 8)) abort();
    if (tags->ReferenceBlackWhite)
        for (int level : *tags->ReferenceBlackWhite)
            if (level < 0 || level > 255) abort();
    return 0;
}

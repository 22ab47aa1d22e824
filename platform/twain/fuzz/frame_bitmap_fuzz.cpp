// The frames of one picture as a device could send them: each frame is its parameters (format,
// last-frame flag, depth, bytes per line, pixels per line, lines) and a run of bytes. Every
// bitmap made must be one the BMP writer takes whole.
#include <fcntl.h>
#include <sane/sane.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frame_bitmap.h"
#include "twain.h"

namespace {

struct Reader {
    const uint8_t* data;
    size_t size;

    bool Take(void* out, size_t count) {
        if (count > size) return false;
        std::memcpy(out, data, count);
        data += count;
        size -= count;
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int sink = open("/dev/null", O_WRONLY);
    Reader in{data, size};
    qv::twain::FrameBitmap bitmap;
    for (int frameIndex = 0; frameIndex < 4; ++frameIndex) {
        uint8_t kind[3];
        int32_t numbers[3];
        uint16_t length;
        if (!in.Take(kind, sizeof kind) || !in.Take(numbers, sizeof numbers) || !in.Take(&length, sizeof length)) break;
        SANE_Parameters parameters{};
        parameters.format = static_cast<SANE_Frame>(kind[0] % 6);
        parameters.last_frame = kind[1] & 1;
        parameters.depth = kind[2];
        parameters.bytes_per_line = numbers[0];
        parameters.pixels_per_line = numbers[1];
        parameters.lines = numbers[2];
        if (length > in.size) length = static_cast<uint16_t>(in.size);
        std::vector<uint8_t> frame(in.data, in.data + length);
        in.data += length;
        in.size -= length;
        if (frameIndex == 0 && !bitmap.Begin(parameters)) return 0;
        if (!bitmap.AddFrame(parameters, frame)) return 0;
        if (parameters.last_frame) break;
    }
    const std::vector<uint8_t> picture = bitmap.Finish();
    if (!qv::twain::WriteBitmapFile(picture, sink)) __builtin_trap();
    return 0;
}

#include "frame_bitmap.h"

#include <algorithm>
#include <cstring>

#include "byte_order.h"

namespace qv::twain {

namespace {

constexpr int64_t kMostPixelBytes = int64_t(1) << 30;

bool IsColourFrame(SANE_Frame format) {
    return format == SANE_FRAME_RGB || format == SANE_FRAME_RED || format == SANE_FRAME_GREEN || format == SANE_FRAME_BLUE;
}

// The bytes one line of the frame needs at least: 1-bit grey packs eight pixels to a byte,
// 16-bit samples take two bytes, an RGB frame three samples a pixel.
int64_t NeededLineBytes(const SANE_Parameters& p) {
    if (p.format == SANE_FRAME_GRAY && p.depth == 1) return (static_cast<int64_t>(p.pixels_per_line) + 7) / 8;
    const int64_t samples = static_cast<int64_t>(p.pixels_per_line) * (p.format == SANE_FRAME_RGB ? 3 : 1);
    return samples * (p.depth == 16 ? 2 : 1);
}

}  // namespace

bool FrameBitmap::Begin(const SANE_Parameters& p) {
    if (p.format != SANE_FRAME_GRAY && !IsColourFrame(p.format)) return false;
    width_ = p.pixels_per_line;
    bitCount_ = p.format == SANE_FRAME_GRAY ? (p.depth == 1 ? 1 : 8) : 24;
    if (width_ <= 0 || width_ > 65535) return false;
    stride_ = ((static_cast<int64_t>(bitCount_) * width_ + 31) / 32) * 4;
    return true;
}

bool FrameBitmap::AddFrame(const SANE_Parameters& p, const std::vector<uint8_t>& data) {
    // Every frame of a picture has its width and its kind (grey or colour, line art or not).
    const bool lineArt = p.format == SANE_FRAME_GRAY && p.depth == 1;
    if (p.pixels_per_line != width_ || IsColourFrame(p.format) != (bitCount_ == 24) || lineArt != (bitCount_ == 1))
        return false;
    const int64_t lineBytes = p.bytes_per_line;
    if (lineBytes < NeededLineBytes(p)) return false;
    const int64_t lines = static_cast<int64_t>(data.size()) / lineBytes;
    if (lines * stride_ > kMostPixelBytes) return false;
    if (static_cast<int64_t>(rows_.size()) < lines) rows_.resize(lines, std::vector<uint8_t>(stride_, 0));
    const int sampleBytes = p.depth == 16 ? 2 : 1;
    // 16-bit samples are in the machine's order: keep the high byte.
    auto sample = [sampleBytes](const uint8_t* line, int64_t index) -> uint8_t {
        const uint8_t* at = line + index * sampleBytes;
        if (sampleBytes == 1) return *at;
        uint16_t value;
        std::memcpy(&value, at, 2);
        return static_cast<uint8_t>(value >> 8);
    };
    for (int64_t y = 0; y < lines; ++y) {
        const uint8_t* in = data.data() + y * lineBytes;
        uint8_t* out = rows_[y].data();
        if (lineArt) {
            std::copy(in, in + std::min(lineBytes, stride_), out);
            continue;
        }
        for (int64_t x = 0; x < width_; ++x) {
            switch (p.format) {
            case SANE_FRAME_GRAY: out[x] = sample(in, x); break;
            case SANE_FRAME_RGB:
                out[x * 3 + 2] = sample(in, x * 3);
                out[x * 3 + 1] = sample(in, x * 3 + 1);
                out[x * 3] = sample(in, x * 3 + 2);
                break;
            case SANE_FRAME_RED: out[x * 3 + 2] = sample(in, x); break;
            case SANE_FRAME_GREEN: out[x * 3 + 1] = sample(in, x); break;
            case SANE_FRAME_BLUE: out[x * 3] = sample(in, x); break;
            }
        }
    }
    return true;
}

std::vector<uint8_t> FrameBitmap::Finish() const {
    const int height = static_cast<int>(rows_.size());
    const uint32_t colours = bitCount_ == 1 ? 2 : bitCount_ == 8 ? 256 : 0;
    const uint32_t imageSize = static_cast<uint32_t>(stride_ * height);
    std::vector<uint8_t> bitmap(40 + 4 * colours + imageSize, 0);
    uint8_t* h = bitmap.data();
    WriteLittle32(h, 40);
    WriteLittle32(h + 4, static_cast<uint32_t>(width_));
    WriteLittle32(h + 8, static_cast<uint32_t>(height));
    WriteLittle16(h + 12, 1);
    WriteLittle16(h + 14, static_cast<uint16_t>(bitCount_));
    WriteLittle32(h + 20, imageSize);
    WriteLittle32(h + 32, colours);
    uint8_t* table = h + 40;
    for (uint32_t i = 0; i < colours; ++i) {
        // Line art: a set bit is black.
        const uint8_t grey = bitCount_ == 1 ? (i == 0 ? 255 : 0) : static_cast<uint8_t>(i);
        table[i * 4] = table[i * 4 + 1] = table[i * 4 + 2] = grey;
    }
    uint8_t* pixels = table + 4 * colours;
    for (int y = 0; y < height; ++y)
        std::copy(rows_[y].begin(), rows_[y].end(), pixels + static_cast<int64_t>(height - 1 - y) * stride_);
    return bitmap;
}

}  // namespace qv::twain

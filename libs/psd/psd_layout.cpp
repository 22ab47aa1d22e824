#include "psd_layout.h"

#include <cstring>

#include "psd_stream_reader.h"

namespace {

constexpr uint32_t kMaxDimension = 30000;
constexpr uint16_t kMaxChannels = 56;
constexpr uint32_t kPaletteBytes = 768;

enum ColourMode : uint16_t {
    kBitmap = 0,
    kGrayscale = 1,
    kIndexed = 2,
    kRgb = 3,
    kDuotone = 8,
    kLab = 9,
};

// Chooses how the channels become a picture; false for modes, depths and channel counts that
// are not read.
bool ChooseKind(PsdState& state) {
    const int depth = state.depth;
    switch (state.colourMode) {
    case kBitmap:
        // One bit of one channel per pixel, nothing else fits a one-bit picture.
        if (depth != 1 || state.channels != 1) return false;
        state.kind = PsdKind::Palette;
        state.palette = {qRgb(255, 255, 255), qRgb(0, 0, 0)};
        state.shownChannels = 1;
        return true;
    case kGrayscale:
    case kDuotone:
        if (depth != 8 && depth != 16) return false;
        state.kind = PsdKind::Gray;
        state.shownChannels = 1;
        return true;
    case kIndexed:
        if (depth != 8 || state.channels != 1) return false;
        state.kind = PsdKind::Palette;
        state.shownChannels = 1;
        return true;
    case kRgb:
    case kLab:
        if ((depth != 8 && depth != 16) || state.channels < 3) return false;
        state.kind = state.colourMode == kRgb ? PsdKind::Rgb : PsdKind::Lab;
        state.alpha = state.channels >= 4;
        state.shownChannels = state.alpha ? 4 : 3;
        return true;
    default:
        return false;
    }
}

bool ReadHeader(PsdStreamReader& reader, PsdState& state) {
    uint8_t signature[4];
    uint16_t version = 0, channels = 0, depth = 0, mode = 0;
    uint32_t height = 0, width = 0;
    if (!reader.ReadBytes(signature, sizeof signature) || memcmp(signature, "8BPS", 4) != 0) return false;
    if (!reader.ReadWordBE(&version) || version != 1) return false;
    if (!reader.Skip(6) || !reader.ReadWordBE(&channels) || !reader.ReadDwordBE(&height) ||
        !reader.ReadDwordBE(&width) || !reader.ReadWordBE(&depth) || !reader.ReadWordBE(&mode)) {
        return false;
    }
    if (channels < 1 || channels > kMaxChannels) return false;
    if (width < 1 || width > kMaxDimension || height < 1 || height > kMaxDimension) return false;
    state.channels = channels;
    state.width = static_cast<int>(width);
    state.height = static_cast<int>(height);
    state.depth = depth;
    state.colourMode = mode;
    return ChooseKind(state);
}

// An indexed file's colour table is planar: 256 reds, then 256 greens, then 256 blues.
bool ReadColourModeData(PsdStreamReader& reader, PsdState& state) {
    uint32_t length = 0;
    if (!reader.ReadDwordBE(&length)) return false;
    if (state.colourMode != kIndexed) return reader.Skip(length);
    uint8_t planes[kPaletteBytes];
    if (length != kPaletteBytes || !reader.ReadBytes(planes, sizeof planes)) return false;
    state.palette.resize(256);
    for (int i = 0; i < 256; ++i) state.palette[i] = qRgb(planes[i], planes[256 + i], planes[512 + i]);
    return true;
}

bool SkipSection(PsdStreamReader& reader) {
    uint32_t length = 0;
    return reader.ReadDwordBE(&length) && reader.Skip(length);
}

// Each channel row's byte count, 16 bits each, precedes the packed data. A row packed into fewer
// bytes than its length needs (two per 128) is damaged; refusing it also bounds what a small file
// can make the reader allocate.
bool ReadRowTable(PsdStreamReader& reader, PsdState& state, uint64_t rows) {
    if (rows * 2 > reader.remaining()) return false;
    std::vector<uint8_t> counts(static_cast<size_t>(rows * 2));
    if (!reader.ReadBytes(counts.data(), counts.size())) return false;
    const uint64_t leastCount = (state.RowBytes() + 127) / 128 * 2;
    state.rowTable.resize(static_cast<size_t>(rows + 1));
    state.rowTable[0] = reader.position();
    for (size_t i = 0; i < rows; ++i) {
        const uint64_t count = uint64_t(counts[2 * i]) << 8 | counts[2 * i + 1];
        if (count < leastCount) return false;
        state.rowTable[i + 1] = state.rowTable[i] + count;
    }
    return state.rowTable[rows] <= reader.size();
}

}  // namespace

std::unique_ptr<PsdState> ReadPsdLayout(IStream* stream) {
    PsdStreamReader reader(stream);
    auto state = std::make_unique<PsdState>();
    if (!reader.Start() || !ReadHeader(reader, *state) || !ReadColourModeData(reader, *state)) return nullptr;
    // Image resources, then layer and mask information.
    if (!SkipSection(reader) || !SkipSection(reader)) return nullptr;
    uint16_t compression = 0;
    if (!reader.ReadWordBE(&compression) || compression > 1) return nullptr;
    state->compression = static_cast<PsdCompression>(compression);
    const uint64_t rows = uint64_t(state->channels) * uint64_t(state->height);
    if (state->compression == PsdCompression::PackBits) {
        if (!ReadRowTable(reader, *state, rows)) return nullptr;
    } else {
        state->pixelDataPosition = reader.position();
        if (rows * state->RowBytes() > reader.remaining()) return nullptr;
    }
    return state;
}

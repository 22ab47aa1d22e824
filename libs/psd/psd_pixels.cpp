#include "psd_pixels.h"

#include <cstring>
#include <vector>

#include "lab_colour.h"
#include "packbits.h"
#include "psd_stream_reader.h"

namespace {

QImage::Format PictureFormat(const PsdState& state) {
    switch (state.kind) {
    case PsdKind::Palette:
        return state.palette.size() == 2 ? QImage::Format_Mono : QImage::Format_Indexed8;
    case PsdKind::Gray:
        return state.depth == 16 ? QImage::Format_Grayscale16 : QImage::Format_Indexed8;
    case PsdKind::Rgb:
    case PsdKind::Lab:
        return state.alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
    }
    return QImage::Format_Invalid;
}

QList<QRgb> ColourTable(const PsdState& state) {
    if (state.kind == PsdKind::Palette) return state.palette;
    QList<QRgb> ramp(256);
    for (int i = 0; i < 256; ++i) ramp[i] = qRgb(i, i, i);
    return ramp;
}

// Reads channel rows, by their index in the file (all rows of channel 0, then of channel 1...).
class ChannelRowReader {
public:
    ChannelRowReader(IStream* stream, const PsdState& state) : reader_(stream), state_(state) {}

    bool Start() { return reader_.Start(); }

    // Fills row, which is one row long.
    bool Read(size_t rowIndex, std::span<uint8_t> row) {
        if (state_.compression == PsdCompression::Raw) {
            return reader_.SeekTo(state_.pixelDataPosition + rowIndex * row.size()) &&
                   reader_.ReadBytes(row.data(), row.size());
        }
        const uint64_t start = state_.rowTable[rowIndex];
        packed_.resize(static_cast<size_t>(state_.rowTable[rowIndex + 1] - start));
        if (!reader_.SeekTo(start) || !reader_.ReadBytes(packed_.data(), packed_.size())) return false;
        DecodePackBitsRow(packed_, row);
        return true;
    }

private:
    PsdStreamReader reader_;
    const PsdState& state_;
    std::vector<uint8_t> packed_;
};

// Puts one decoded row of channel `channel` into scan line `line`.
void PlaceRow(const PsdState& state, int channel, std::span<const uint8_t> row, uint8_t* line) {
    if (state.kind == PsdKind::Palette || (state.kind == PsdKind::Gray && state.depth == 8)) {
        memcpy(line, row.data(), row.size());
    } else if (state.kind == PsdKind::Gray) {
        auto* samples = reinterpret_cast<uint16_t*>(line);
        for (int x = 0; x < state.width; ++x) samples[x] = static_cast<uint16_t>(row[2 * x] << 8 | row[2 * x + 1]);
    } else {
        // Interleaved in channel order; a 16-bit sample gives its high byte, which comes first.
        const int step = state.shownChannels;
        const size_t stride = state.depth / 8;
        for (int x = 0; x < state.width; ++x) line[x * step + channel] = row[x * stride];
    }
}

}  // namespace

QImage ReadPsdPicture(IStream* stream, const PsdState& state) {
    QImage picture(state.width, state.height, PictureFormat(state));
    if (picture.isNull()) return {};
    if (picture.format() == QImage::Format_Mono || picture.format() == QImage::Format_Indexed8) {
        picture.setColorTable(ColourTable(state));
    }
    ChannelRowReader rows(stream, state);
    if (!rows.Start()) return {};
    // Channel by channel, so the file is read front to back.
    std::vector<uint8_t> row(state.RowBytes());
    for (int channel = 0; channel < state.shownChannels; ++channel) {
        for (int y = 0; y < state.height; ++y) {
            if (!rows.Read(size_t(channel) * size_t(state.height) + size_t(y), row)) return {};
            PlaceRow(state, channel, row, picture.scanLine(y));
        }
    }
    if (state.kind == PsdKind::Lab) {
        for (int y = 0; y < state.height; ++y) {
            ConvertLabRowToSrgb(picture.scanLine(y), state.width, state.shownChannels);
        }
    }
    return picture;
}

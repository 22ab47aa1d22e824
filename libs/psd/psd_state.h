// What OpenSrcPSD learns from a file's header and row table, and ReadSrcPSD needs to fill the
// picture.
#pragma once

#include <QList>
#include <QRgb>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stratum.h"

enum class PsdCompression { Raw = 0, PackBits = 1 };

// How the colour channels become a picture.
enum class PsdKind {
    Palette = 0,  // bitmap and indexed modes: one channel of colour-table indices
    Gray = 1,     // grayscale and duotone
    Rgb = 2,
    Lab = 4,
};

struct PsdState : PsdPicture {
    PsdCompression compression = PsdCompression::Raw;
    int shownChannels = 0;   // channels 0 to shownChannels - 1 make the picture; the rest are skipped
    // PackBits: where each channel row's data begins, in file order, and where the last one ends.
    std::vector<uint64_t> rowTable;
    uint64_t pixelDataPosition = 0;  // raw: the first sample
    QList<QRgb> palette;     // bitmap and indexed modes
    PsdKind kind = PsdKind::Palette;
    bool alpha = false;      // RGB and Lab: the fourth channel is kept as alpha

    // Bytes of one channel row as the file stores it (before compression).
    size_t RowBytes() const { return (static_cast<size_t>(width) * static_cast<size_t>(depth) + 7) / 8; }
};

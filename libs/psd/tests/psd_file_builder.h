// Builds PSD files byte by byte for the reader's tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace psdtest {

using Bytes = std::vector<uint8_t>;

struct PsdFile {
    std::string signature = "8BPS";
    uint16_t version = 1;
    uint16_t channels = 3;
    uint32_t height = 1;
    uint32_t width = 1;
    uint16_t depth = 8;
    uint16_t mode = 3;
    Bytes colourModeData;
    // Every channel row as stored before packing: all rows of channel 0, then of channel 1...
    // Left empty, rows of the size the header asks for are made up.
    std::vector<Bytes> rows;
    uint16_t compression = 0;
    // With compression 1: the rows hold packed bytes already instead of being packed here.
    bool prepacked = false;
    // Lengths and row counts written instead of the true ones.
    std::optional<uint32_t> colourModeLength, resourcesLength, layersLength;
    std::vector<uint16_t> rowCounts;
};

Bytes Serialize(const PsdFile& file);

// PackBits as a writer would: runs of two or more repeat, everything else literal.
Bytes PackRow(const Bytes& row);

// Bytes of one channel row for the header's width and depth.
size_t RowBytes(const PsdFile& file);

}  // namespace psdtest

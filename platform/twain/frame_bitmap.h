// The rows of one picture as a SANE device sends them, gathered into a packed device-independent
// bitmap (the 40-byte BITMAPINFOHEADER, the colour table, the rows bottom-up, each padded to 4
// bytes). The device's parameters and bytes are outside input: frames that contradict the first
// one or are too short for their own width are refused, never read past.
#pragma once

#include <sane/sane.h>

#include <cstdint>
#include <vector>

namespace qv::twain {

class FrameBitmap {
public:
    // Takes the first frame's parameters; false for a picture this layer cannot hold.
    bool Begin(const SANE_Parameters& parameters);
    // Adds a frame's rows (SANE's order, top first; a trailing part line is dropped); a three-pass
    // colour frame fills its channel. False when the frame does not fit the picture begun.
    bool AddFrame(const SANE_Parameters& parameters, const std::vector<uint8_t>& data);
    std::vector<uint8_t> Finish() const;

private:
    int width_ = 0;
    int bitCount_ = 8;
    int64_t stride_ = 0;
    std::vector<std::vector<uint8_t>> rows_;
};

}  // namespace qv::twain

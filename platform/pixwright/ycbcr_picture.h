// A picture as JPEG stores it: a luma plane and two chroma planes, each chroma sample covering
// ChromaAcross() x ChromaDown() luma samples, centred on them. The planes cover a grid of whole
// chroma samples, which can be larger than the picture, as libjpeg-turbo lays planes out: the
// picture is the Width() x Height() part of the luma plane at (Left(), Top()), which is the grid's
// corner until a turn moves the padding before the picture. Made once and then only read, so that
// the images that share one may use it from several threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace pixwright {

class YCbCrPicture {
public:
    enum PlaneIndex { kLuma = 0, kBlue = 1, kRed = 2 };

    // Uninitialised planes for a width x height picture at (left, top) of its grid (each less than
    // a chroma sample), from the bitmaps' buffers; null when the size is refused or memory runs out.
    static std::shared_ptr<YCbCrPicture> New(int width, int height, int across, int down, int left = 0, int top = 0);
    // The bytes of the planes of a picture at the grid's corner.
    static int64_t BytesFor(int width, int height, int across, int down);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    int ChromaAcross() const { return across_; }
    int ChromaDown() const { return down_; }
    // A plane's samples, rows Stride() bytes apart.
    const uint8_t* Bits(int plane) const { return bits_[plane]; }
    uint8_t* Bits(int plane) { return bits_[plane]; }
    int PlaneWidth(int plane) const { return plane == kLuma ? gridWidth_ : gridWidth_ / across_; }
    int PlaneHeight(int plane) const { return plane == kLuma ? gridHeight_ : gridHeight_ / down_; }
    ptrdiff_t Stride(int plane) const { return PlaneWidth(plane); }
    int64_t Bytes() const;

private:
    YCbCrPicture() = default;

    int width_ = 0, height_ = 0, left_ = 0, top_ = 0, across_ = 1, down_ = 1;
    int gridWidth_ = 0, gridHeight_ = 0;  // of the luma plane
    std::shared_ptr<uint8_t[]> bytes_;
    uint8_t* bits_[3] = {};
};

}  // namespace pixwright

#include "ycbcr_picture.h"

#include "bitmap.h"

namespace pixwright {

namespace {

int WholeSamples(int luma, int factor) { return (luma + factor - 1) / factor; }

}  // namespace

int64_t YCbCrPicture::BytesFor(int width, int height, int across, int down) {
    const int64_t chroma = static_cast<int64_t>(WholeSamples(width, across)) * WholeSamples(height, down);
    return chroma * across * down + 2 * chroma;
}

std::shared_ptr<YCbCrPicture> YCbCrPicture::New(int width, int height, int across, int down, int left, int top) {
    if (!SizeAllowed(width, height) || across < 1 || down < 1 || left < 0 || top < 0 || left >= across || top >= down)
        return nullptr;
    std::shared_ptr<YCbCrPicture> picture(new YCbCrPicture());
    picture->width_ = width;
    picture->height_ = height;
    picture->left_ = left;
    picture->top_ = top;
    picture->across_ = across;
    picture->down_ = down;
    picture->gridWidth_ = WholeSamples(left + width, across) * across;
    picture->gridHeight_ = WholeSamples(top + height, down) * down;
    picture->bytes_ = NewPixelBytes(static_cast<size_t>(picture->Bytes()));
    if (!picture->bytes_) return nullptr;
    uint8_t* next = picture->bytes_.get();
    for (int plane : {kLuma, kBlue, kRed}) {
        picture->bits_[plane] = next;
        next += static_cast<size_t>(picture->Stride(plane)) * picture->PlaneHeight(plane);
    }
    return picture;
}

int64_t YCbCrPicture::Bytes() const {
    int64_t bytes = 0;
    for (int plane : {kLuma, kBlue, kRed}) bytes += static_cast<int64_t>(Stride(plane)) * PlaneHeight(plane);
    return bytes;
}

}  // namespace pixwright

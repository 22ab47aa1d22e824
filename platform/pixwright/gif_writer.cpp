// GIF writing through giflib.
#include <gif_lib.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "codecs.h"

namespace pixwright {

namespace {

constexpr int kOpaqueThreshold = 128;

int AppendBytes(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// Indices and palette for the picture: exact when it has few colours, else quantised.
bool BuildPalette(const QImage& image, int capacity, std::vector<GifByteType>& indices, std::vector<GifColorType>& palette) {
    const int w = image.width(), h = image.height();
    indices.resize(static_cast<size_t>(w) * h);
    std::unordered_map<uint32_t, int> exact;
    bool few = true;
    for (int y = 0; y < h && few; ++y) {
        const uint8_t* p = image.constScanLine(y);
        for (int x = 0; x < w; ++x, p += 4) {
            if (p[3] < kOpaqueThreshold) continue;
            const uint32_t key = p[0] << 16 | p[1] << 8 | p[2];
            auto [it, added] = exact.try_emplace(key, static_cast<int>(exact.size()));
            if (added && static_cast<int>(exact.size()) > capacity) {
                few = false;
                break;
            }
            indices[static_cast<size_t>(y) * w + x] = static_cast<GifByteType>(it->second);
        }
    }
    if (few) {
        palette.resize(std::max<size_t>(exact.size(), 1));
        for (auto [key, index] : exact)
            palette[index] = GifColorType{static_cast<GifByteType>(key >> 16), static_cast<GifByteType>(key >> 8),
                                          static_cast<GifByteType>(key)};
        return true;
    }
    std::vector<GifByteType> r(indices.size()), g(indices.size()), b(indices.size());
    for (int y = 0; y < h; ++y) {
        const uint8_t* p = image.constScanLine(y);
        for (int x = 0; x < w; ++x, p += 4) {
            const size_t i = static_cast<size_t>(y) * w + x;
            r[i] = p[0];
            g[i] = p[1];
            b[i] = p[2];
        }
    }
    int size = capacity;
    palette.resize(static_cast<size_t>(capacity));
    if (GifQuantizeBuffer(static_cast<unsigned>(w), static_cast<unsigned>(h), &size, r.data(), g.data(), b.data(),
                          indices.data(), palette.data()) != GIF_OK)
        return false;
    palette.resize(static_cast<size_t>(std::max(size, 1)));
    return true;
}

}  // namespace

bool EncodeGif(const QImage& image, int, QByteArray* out) {
    if (image.isNull()) return false;
    bool transparent = false;
    for (int y = 0; y < image.height() && !transparent; ++y) {
        const uint8_t* p = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            if (p[x * 4 + 3] < kOpaqueThreshold) transparent = true;
    }
    std::vector<GifByteType> indices;
    std::vector<GifColorType> palette;
    if (!BuildPalette(image, transparent ? 255 : 256, indices, palette)) return false;
    const int transparentIndex = static_cast<int>(palette.size());
    if (transparent) {
        palette.push_back(GifColorType{0, 0, 0});
        for (int y = 0; y < image.height(); ++y) {
            const uint8_t* p = image.constScanLine(y);
            for (int x = 0; x < image.width(); ++x)
                if (p[x * 4 + 3] < kOpaqueThreshold) indices[static_cast<size_t>(y) * image.width() + x] = static_cast<GifByteType>(transparentIndex);
        }
    }
    int depth = 1;
    while ((1 << depth) < static_cast<int>(palette.size())) ++depth;
    palette.resize(static_cast<size_t>(1) << depth, GifColorType{0, 0, 0});

    int error = 0;
    GifFileType* gif = EGifOpen(out, AppendBytes, &error);
    if (!gif) return false;
    ColorMapObject* map = GifMakeMapObject(1 << depth, palette.data());
    bool ok = map && EGifPutScreenDesc(gif, image.width(), image.height(), depth, 0, map) == GIF_OK;
    if (ok && transparent) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.TransparentColor = transparentIndex;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < image.height(); ++y)
        ok = EGifPutLine(gif, &indices[static_cast<size_t>(y) * image.width()], image.width()) == GIF_OK;
    GifFreeMapObject(map);
    const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
    return ok && closed;
}

}  // namespace pixwright

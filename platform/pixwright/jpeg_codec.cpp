// JPEG through the TurboJPEG interface of libjpeg-turbo.
#include <turbojpeg.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "bitmap.h"
#include "codecs.h"

namespace pixwright {

namespace {

struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, HandleCloser>;

// Handles are kept per thread: making one costs more than decoding a thumbnail's header. A
// handle that failed keeps failing, so it is replaced.
thread_local TjHandle tDecompressor;

tjhandle Decompressor() {
    if (!tDecompressor) tDecompressor.reset(tjInitDecompress());
    return tDecompressor.get();
}

void DropDecompressor() { tDecompressor.reset(); }

tjhandle Compressor() {
    thread_local TjHandle handle(tjInitCompress());
    return handle.get();
}

struct JpegHeader {
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
};

bool ReadHeader(const QByteArray& bytes, JpegHeader* header) {
    tjhandle handle = Decompressor();
    if (!handle || bytes.isEmpty()) return false;
    if (tjDecompressHeader3(handle, reinterpret_cast<const unsigned char*>(bytes.constData()),
                            static_cast<unsigned long>(bytes.size()), &header->width, &header->height,
                            &header->subsampling, &header->colourspace) == 0)
        return true;
    DropDecompressor();
    return false;
}

int Scaled(int size, int denominator) { return (size + denominator - 1) / denominator; }

// Warnings leave a usable picture, except when the data ends early: that picture is half grey.
bool DecodeSucceeded(tjhandle handle, int result) {
    if (result == 0) return true;
    const bool usable = tjGetErrorCode(handle) == TJERR_WARNING && strstr(tjGetErrorStr2(handle), "Premature end") == nullptr;
    DropDecompressor();
    return usable;
}

// Photoshop writes CMYK inverted; each colour is its ink times the black. CMYK and RGBA pixels
// are both four bytes, so the bitmap is converted where it was decoded.
void CmykToRgbaInPlace(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* p = image.scanLine(y);
        for (int x = 0, width = image.width(); x < width; ++x, p += 4) {
            const int black = p[3];
            p[0] = static_cast<uint8_t>(p[0] * black / 255);
            p[1] = static_cast<uint8_t>(p[1] * black / 255);
            p[2] = static_cast<uint8_t>(p[2] * black / 255);
            p[3] = 255;
        }
    }
}

}  // namespace

int JpegScaleDenominator(int width, int height, int minWidth, int minHeight) {
    if (minWidth <= 0 && minHeight <= 0) return 1;
    for (int denominator : {8, 4, 2})
        if (Scaled(width, denominator) >= minWidth && Scaled(height, denominator) >= minHeight) return denominator;
    return 1;
}

QSize DecodedJpegSize(const EncodedPicture& picture, int minWidth, int minHeight) {
    const tjscalingfactor factor{1, JpegScaleDenominator(picture.width, picture.height, minWidth, minHeight)};
    return QSize(TJSCALED(picture.width, factor), TJSCALED(picture.height, factor));
}

double DecodedPixelSpan(int full, int decoded) {
    if (decoded <= 0 || decoded >= full) return 1.0;
    for (int denominator : {8, 4, 2})
        if (Scaled(full, denominator) == decoded) return denominator;
    return static_cast<double>(full) / decoded;
}

bool MeasureJpeg(EncodedPicture& picture) {
    JpegHeader header;
    if (!ReadHeader(picture.bytes, &header)) return false;
    picture.width = header.width;
    picture.height = header.height;
    return true;
}

QImage DecodeJpeg(const EncodedPicture& picture, int minWidth, int minHeight) {
    JpegHeader header;
    if (!ReadHeader(picture.bytes, &header) || !SizeAllowed(header.width, header.height)) return QImage();
    const int denominator = JpegScaleDenominator(header.width, header.height, minWidth, minHeight);
    const tjscalingfactor factor{1, denominator};
    const int width = TJSCALED(header.width, factor), height = TJSCALED(header.height, factor);
    QImage image = NewBitmap(width, height, QImage::Format_RGBX8888);  // a JPEG is always opaque
    if (image.isNull()) return image;
    tjhandle handle = Decompressor();
    const auto* data = reinterpret_cast<const unsigned char*>(picture.bytes.constData());
    const auto size = static_cast<unsigned long>(picture.bytes.size());
    const bool cmyk = header.colourspace == TJCS_CMYK || header.colourspace == TJCS_YCCK;
    if (!DecodeSucceeded(handle, tjDecompress2(handle, data, size, image.bits(), width, static_cast<int>(image.bytesPerLine()),
                                               height, cmyk ? TJPF_CMYK : TJPF_RGBA, TJFLAG_LIMITSCANS)))
        return QImage();
    if (cmyk) CmykToRgbaInPlace(image);
    return image;
}

bool EncodeJpeg(const QImage& image, int quality, QByteArray* out) {
    tjhandle handle = Compressor();
    if (!handle || image.isNull()) return false;
    // Each thread keeps the buffer it encoded into, as large as the largest picture it encoded
    // needs, up to kKeptBytes: a fresh one per picture costs a page fault for every 4 KB written.
    constexpr unsigned long kKeptBytes = 32ul << 20;
    struct BufferFreer {
        void operator()(unsigned char* buffer) const { tjFree(buffer); }
    };
    using Buffer = std::unique_ptr<unsigned char, BufferFreer>;
    thread_local Buffer tKept;
    thread_local unsigned long tKeptBytes = 0;
    const unsigned long needed = tjBufSize(image.width(), image.height(), TJSAMP_420);
    if (needed == static_cast<unsigned long>(-1) || needed > INT_MAX) return false;
    if (needed > tKeptBytes && needed <= kKeptBytes) {
        tKept.reset(tjAlloc(static_cast<int>(needed)));
        tKeptBytes = tKept ? needed : 0;
    }
    const Buffer once(needed > tKeptBytes ? tjAlloc(static_cast<int>(needed)) : nullptr);
    unsigned char* buffer = needed > tKeptBytes ? once.get() : tKept.get();
    if (!buffer) return false;
    unsigned long size = needed;
    const int result = tjCompress2(handle, image.constBits(), image.width(), static_cast<int>(image.bytesPerLine()), image.height(),
                                   TJPF_RGBA, &buffer, &size, TJSAMP_420, std::clamp(quality, 1, 100), TJFLAG_NOREALLOC);
    if (result == 0) *out = QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    return result == 0;
}

}  // namespace pixwright

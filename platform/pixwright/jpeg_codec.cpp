// JPEG through the TurboJPEG interface of libjpeg-turbo.
#include <turbojpeg.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>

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

const unsigned char* Data(const EncodedPicture& picture) { return reinterpret_cast<const unsigned char*>(picture.bytes.constData()); }
unsigned long DataSize(const EncodedPicture& picture) { return static_cast<unsigned long>(picture.bytes.size()); }

// Luma samples per chroma sample across and down.
struct Subsampling {
    int across, down;
};

// The subsampling of a picture stored as YCbCr planes in one of libjpeg-turbo's layouts.
std::optional<Subsampling> PlanarSubsampling(const JpegHeader& header) {
    if (header.colourspace != TJCS_YCbCr || header.subsampling < 0 || header.subsampling >= TJ_NUMSAMP ||
        header.subsampling == TJSAMP_GRAY)
        return std::nullopt;
    return Subsampling{tjMCUWidth[header.subsampling] / 8, tjMCUHeight[header.subsampling] / 8};
}

// libjpeg-turbo's name of a subsampling; -1 when it has none.
int TjSubsampling(int across, int down) {
    for (int subsampling = 0; subsampling < TJ_NUMSAMP; ++subsampling)
        if (subsampling != TJSAMP_GRAY && tjMCUWidth[subsampling] == across * 8 && tjMCUHeight[subsampling] == down * 8) return subsampling;
    return -1;
}

// The planes as libjpeg-turbo reads them.
struct PlanePointers {
    explicit PlanePointers(const YCbCrPicture& picture) {
        for (int plane = 0; plane < 3; ++plane) {
            bits[plane] = picture.Bits(plane);
            strides[plane] = static_cast<int>(picture.Stride(plane));
        }
    }
    const unsigned char* bits[3];
    int strides[3];
};

// Encodes through compress(handle, buffer, size) into the buffer each thread keeps, as large as the
// largest picture it encoded needs, up to kKeptBytes: a fresh one per picture costs a page fault for
// every 4 KB written.
template <typename Compress>
bool EncodeInKeptBuffer(int width, int height, int subsampling, QByteArray* out, Compress compress) {
    tjhandle handle = Compressor();
    if (!handle) return false;
    constexpr unsigned long kKeptBytes = 32ul << 20;
    struct BufferFreer {
        void operator()(unsigned char* buffer) const { tjFree(buffer); }
    };
    using Buffer = std::unique_ptr<unsigned char, BufferFreer>;
    thread_local Buffer tKept;
    thread_local unsigned long tKeptBytes = 0;
    const unsigned long needed = tjBufSize(width, height, subsampling);
    if (needed == static_cast<unsigned long>(-1) || needed > INT_MAX) return false;
    if (needed > tKeptBytes && needed <= kKeptBytes) {
        tKept.reset(tjAlloc(static_cast<int>(needed)));
        tKeptBytes = tKept ? needed : 0;
    }
    const Buffer once(needed > tKeptBytes ? tjAlloc(static_cast<int>(needed)) : nullptr);
    unsigned char* buffer = needed > tKeptBytes ? once.get() : tKept.get();
    if (!buffer) return false;
    unsigned long size = needed;
    const int result = compress(handle, &buffer, &size);
    if (result == 0) *out = QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    return result == 0;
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

QSize ScaledSize(int width, int height, int minWidth, int minHeight) {
    const tjscalingfactor factor{1, JpegScaleDenominator(width, height, minWidth, minHeight)};
    return QSize(TJSCALED(width, factor), TJSCALED(height, factor));
}

}  // namespace

int JpegScaleDenominator(int width, int height, int minWidth, int minHeight) {
    if (minWidth <= 0 && minHeight <= 0) return 1;
    for (int denominator : {8, 4, 2})
        if (Scaled(width, denominator) >= minWidth && Scaled(height, denominator) >= minHeight) return denominator;
    return 1;
}

QSize DecodedJpegSize(const EncodedPicture& picture, int minWidth, int minHeight) {
    return ScaledSize(picture.width, picture.height, minWidth, minHeight);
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
    if (const std::optional<Subsampling> subsampling = PlanarSubsampling(header)) {
        picture.chromaAcross = subsampling->across;
        picture.chromaDown = subsampling->down;
    }
    return true;
}

QImage DecodeJpeg(const EncodedPicture& picture, int minWidth, int minHeight) {
    JpegHeader header;
    if (!ReadHeader(picture.bytes, &header) || !SizeAllowed(header.width, header.height)) return QImage();
    const QSize size = ScaledSize(header.width, header.height, minWidth, minHeight);
    const int width = size.width(), height = size.height();
    QImage image = NewBitmap(width, height, QImage::Format_RGBX8888);  // a JPEG is always opaque
    if (image.isNull()) return image;
    tjhandle handle = Decompressor();
    const bool cmyk = header.colourspace == TJCS_CMYK || header.colourspace == TJCS_YCCK;
    if (!DecodeSucceeded(handle, tjDecompress2(handle, Data(picture), DataSize(picture), image.bits(), width,
                                               static_cast<int>(image.bytesPerLine()), height, cmyk ? TJPF_CMYK : TJPF_RGBA,
                                               TJFLAG_LIMITSCANS)))
        return QImage();
    if (cmyk) CmykToRgbaInPlace(image);
    return image;
}

std::shared_ptr<YCbCrPicture> DecodeJpegPlanes(const EncodedPicture& picture, int minWidth, int minHeight) {
    JpegHeader header;
    if (!ReadHeader(picture.bytes, &header) || !SizeAllowed(header.width, header.height)) return nullptr;
    const std::optional<Subsampling> subsampling = PlanarSubsampling(header);
    if (!subsampling || subsampling->across != picture.chromaAcross || subsampling->down != picture.chromaDown) return nullptr;
    const QSize size = ScaledSize(header.width, header.height, minWidth, minHeight);
    std::shared_ptr<YCbCrPicture> planes = YCbCrPicture::New(size.width(), size.height(), subsampling->across, subsampling->down);
    if (!planes) return nullptr;
    unsigned char* bits[3];
    int strides[3];
    for (int plane = 0; plane < 3; ++plane) {
        bits[plane] = planes->Bits(plane);
        strides[plane] = static_cast<int>(planes->Stride(plane));
    }
    tjhandle handle = Decompressor();
    if (!DecodeSucceeded(handle, tjDecompressToYUVPlanes(handle, Data(picture), DataSize(picture), bits, size.width(), strides,
                                                         size.height(), TJFLAG_LIMITSCANS)))
        return nullptr;
    return planes;
}

bool JpegKnowsSubsampling(int across, int down) { return TjSubsampling(across, down) >= 0; }

QImage JpegPlanesToBitmap(const YCbCrPicture& picture) {
    tjhandle handle = Decompressor();
    const int subsampling = TjSubsampling(picture.ChromaAcross(), picture.ChromaDown());
    if (!handle || subsampling < 0) return QImage();
    // A picture off the grid's corner is cut from the whole grid converted.
    const bool cornered = picture.Left() == 0 && picture.Top() == 0;
    const int width = cornered ? picture.Width() : picture.PlaneWidth(YCbCrPicture::kLuma);
    const int height = cornered ? picture.Height() : picture.PlaneHeight(YCbCrPicture::kLuma);
    QImage image = NewBitmap(width, height, QImage::Format_RGBX8888);
    if (image.isNull()) return image;
    PlanePointers planes(picture);
    if (tjDecodeYUVPlanes(handle, planes.bits, planes.strides, subsampling, image.bits(), width, static_cast<int>(image.bytesPerLine()),
                          height, TJPF_RGBA, 0) != 0) {
        DropDecompressor();
        return QImage();
    }
    if (cornered) return image;
    QImage cut = NewBitmap(picture.Width(), picture.Height(), QImage::Format_RGBX8888);
    if (cut.isNull()) return cut;
    for (int y = 0; y < picture.Height(); ++y)
        memcpy(cut.scanLine(y), image.constScanLine(picture.Top() + y) + picture.Left() * 4, static_cast<size_t>(picture.Width()) * 4);
    return cut;
}

bool EncodeJpeg(const QImage& image, int quality, QByteArray* out) {
    if (image.isNull()) return false;
    const auto compress = [&](tjhandle handle, unsigned char** buffer, unsigned long* size) {
        return tjCompress2(handle, image.constBits(), image.width(), static_cast<int>(image.bytesPerLine()), image.height(), TJPF_RGBA,
                           buffer, size, TJSAMP_420, std::clamp(quality, 1, 100), TJFLAG_NOREALLOC);
    };
    return EncodeInKeptBuffer(image.width(), image.height(), TJSAMP_420, out, compress);
}

bool EncodeJpegPlanes(const YCbCrPicture& picture, int quality, QByteArray* out) {
    const int subsampling = TjSubsampling(picture.ChromaAcross(), picture.ChromaDown());
    if (subsampling < 0 || picture.Left() != 0 || picture.Top() != 0) return false;
    PlanePointers planes(picture);
    const auto compress = [&](tjhandle handle, unsigned char** buffer, unsigned long* size) {
        return tjCompressFromYUVPlanes(handle, planes.bits, picture.Width(), planes.strides, picture.Height(), subsampling, buffer, size,
                                       std::clamp(quality, 1, 100), TJFLAG_NOREALLOC);
    };
    return EncodeInKeptBuffer(picture.Width(), picture.Height(), subsampling, out, compress);
}

}  // namespace pixwright

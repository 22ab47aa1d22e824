// Formats read and written through Qt's image plug-ins (PNG, GIF, BMP, TIFF, ICO).
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <mutex>

#include "bitmap.h"
#include "codecs.h"

namespace pixwright {

namespace {

constexpr int kAllocationLimitMb = 1024;
constexpr int kIconSide = 256;

void SetReaderLimits() {
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(kAllocationLimitMb); });
}

// Icons and multi-page files hold several pictures: take the largest.
int LargestImage(QImageReader& reader) {
    const int count = reader.imageCount();
    if (count <= 1) return 0;
    int best = 0;
    qint64 bestArea = -1;
    for (int i = 0; i < count && i < 64; ++i) {
        if (!reader.jumpToImage(i)) break;
        const QSize size = reader.size();
        const qint64 area = static_cast<qint64>(size.width()) * size.height();
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    return best;
}

bool Write(const QImage& image, const char* format, int compression, QByteArray* out) {
    if (image.isNull()) return false;
    QBuffer buffer(out);
    if (!buffer.open(QIODevice::WriteOnly)) return false;
    QImageWriter writer(&buffer, format);
    if (compression >= 0) writer.setCompression(compression);
    if (image.format() != QImage::Format_RGBX8888) return writer.write(image);
    // Opaque pictures are written with their alpha channel, as every other picture.
    QImage straight = image;
    straight.reinterpretAsFormat(QImage::Format_RGBA8888);
    return writer.write(straight);
}

}  // namespace

bool MeasureWithQt(EncodedPicture& picture) {
    SetReaderLimits();
    QByteArray bytes = picture.bytes;  // shared, not copied
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return false;
    QImageReader reader(&buffer, picture.format->name);
    reader.setDecideFormatFromContent(false);
    if (!reader.canRead()) return false;
    const int index = LargestImage(reader);
    if (index > 0) reader.jumpToImage(index);
    const QSize size = reader.size();
    if (size.isValid()) {
        picture.width = size.width();
        picture.height = size.height();
        return true;
    }
    // A reader that cannot tell the size without decoding: decode once to learn it.
    const QImage image = reader.read();
    if (image.isNull()) return false;
    picture.width = image.width();
    picture.height = image.height();
    return true;
}

QImage DecodeWithQt(const EncodedPicture& picture, int, int) {
    SetReaderLimits();
    if (!SizeAllowed(picture.width, picture.height)) return QImage();
    QByteArray bytes = picture.bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return QImage();
    QImageReader reader(&buffer, picture.format->name);
    reader.setDecideFormatFromContent(false);
    const int index = LargestImage(reader);
    if (index > 0) reader.jumpToImage(index);
    QImage image;
    // Every size check was made on the measured size: a picture that decodes to another is refused.
    if (!reader.read(&image) || image.size() != QSize(picture.width, picture.height)) return QImage();
    image.convertTo(QImage::Format_RGBA8888);
    return image;
}

bool EncodePng(const QImage& image, int, QByteArray* out) { return Write(image, "png", -1, out); }

bool EncodeBmp(const QImage& image, int, QByteArray* out) {
    return Write(image.convertToFormat(QImage::Format_RGB888), "bmp", -1, out);
}

bool EncodeTiff(const QImage& image, int, QByteArray* out) { return Write(image, "tiff", 1, out); }

bool EncodeIco(const QImage& image, int, QByteArray* out) {
    if (image.width() <= kIconSide && image.height() <= kIconSide) return Write(image, "ico", -1, out);
    return Write(image.scaled(kIconSide, kIconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation), "ico", -1, out);
}

}  // namespace pixwright

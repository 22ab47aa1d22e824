// WMF and EMF pictures: converted to SVG drawings, then rendered by QtSvg.
#include <emf2svg.h>

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "bitmap.h"
#include "byte_order.h"
#include "codecs.h"
#include "wmf_to_svg.h"

namespace pixwright {

namespace {

// Drawings are rendered no larger than this on their longer side.
constexpr int kMaxRenderSide = 8000;

constexpr uint32_t kEmrHeader = 1;
constexpr uint32_t kEmrEof = 14;
constexpr uint32_t kEmrComment = 70;
constexpr uint32_t kEmfPlusIdentifier = 0x2B464D45;  // "EMF+"
constexpr uint32_t kEmfHeaderSize = 88;

// The EMF+ records of a comment's data, each a 12-byte header and its data, within the data.
bool PlausibleEmfPlus(const uint8_t* data, size_t size) {
    for (size_t at = 0; at < size;) {
        if (size - at < 12) return false;
        const uint32_t recordSize = qv::ReadLittle32(data + at + 4), dataSize = qv::ReadLittle32(data + at + 8);
        if (recordSize < 12 || recordSize > size - at || dataSize > recordSize - 12) return false;
        at += recordSize;
    }
    return true;
}

// The header's description, a UTF-16 text that libemf2svg reads up to its NUL, and its pixel
// format lie within the header record.
bool PlausibleEmfHeader(const uint8_t* header, uint32_t size) {
    if (size < kEmfHeaderSize) return false;
    const uint32_t length = qv::ReadLittle32(header + 60), offset = qv::ReadLittle32(header + 64);
    if (offset != 0 || length != 0) {
        if (offset < kEmfHeaderSize || offset >= size || length > (size - offset) / 2) return false;
        bool ended = false;
        for (uint32_t at = offset; at + 1 < size && !ended; at += 2) ended = header[at] == 0 && header[at + 1] == 0;
        if (!ended) return false;
    }
    if (size >= kEmfHeaderSize + 12) {
        const uint32_t formatSize = qv::ReadLittle32(header + 88), formatOffset = qv::ReadLittle32(header + 92);
        if (formatOffset != 0 && (formatOffset > size || formatSize > size - formatOffset)) return false;
    }
    return true;
}

// libemf2svg trusts the sizes that records give themselves and reads past the file where they
// claim more than it holds, so the records are walked first: a header, records (EMF+ ones in
// comments) within the file, an end record.
bool PlausibleEmf(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    const size_t size = static_cast<size_t>(bytes.size());
    for (size_t at = 0; size - at >= 8;) {
        const uint32_t type = qv::ReadLittle32(data + at), recordSize = qv::ReadLittle32(data + at + 4);
        if (recordSize < 8 || recordSize > size - at) return false;
        if (at == 0 && (type != kEmrHeader || !PlausibleEmfHeader(data, recordSize))) return false;
        if (type == kEmrEof) return true;
        if (type == kEmrComment && recordSize >= 12) {
            const uint32_t dataSize = qv::ReadLittle32(data + at + 8);
            if (dataSize > recordSize - 12) return false;
            if (dataSize >= 4 && qv::ReadLittle32(data + at + 12) == kEmfPlusIdentifier &&
                !PlausibleEmfPlus(data + at + 16, dataSize - 4))
                return false;
        }
        at += recordSize;
    }
    return false;
}

bool EmfToSvg(const QByteArray& bytes, QByteArray* svg) {
    if (!PlausibleEmf(bytes)) return false;
    static std::mutex lock;  // libemf2svg keeps process-wide state of its own
    std::lock_guard guard(lock);
    generatorOptions options{};
    // No namespace prefix: libemf2svg closes some elements (a clipping path's) without it, and
    // the mismatched tags would make the drawing of every clipped metafile unreadable.
    options.nameSpace = nullptr;
    options.svgDelimiter = true;
    options.emfplus = true;
    QByteArray copy = bytes;
    char* text = nullptr;
    size_t length = 0;
    const int ok = emf2svg(copy.data(), static_cast<size_t>(copy.size()), &text, &length, &options);
    if (ok && text) *svg = QByteArray(text, static_cast<qsizetype>(length));
    free(text);
    return ok && !svg->isEmpty();
}

// The drawing's size at 96 dots per inch, shrunk to the render limit.
bool MeasureDrawing(EncodedPicture& picture) {
    // Reading the drawing may already lay out its text.
    if (!FontsAvailable() && picture.prepared.contains("<text")) return false;
    QSvgRenderer renderer(picture.prepared);
    if (!renderer.isValid()) return false;
    QSizeF size = renderer.viewBoxF().size();
    if (size.isEmpty()) size = renderer.defaultSize();
    if (size.isEmpty() || !std::isfinite(size.width()) || !std::isfinite(size.height())) return false;
    const double scale = std::min(1.0, kMaxRenderSide / std::max(size.width(), size.height()));
    picture.width = std::max(1, static_cast<int>(std::lround(size.width() * scale)));
    picture.height = std::max(1, static_cast<int>(std::lround(size.height() * scale)));
    return SizeAllowed(picture.width, picture.height);
}

}  // namespace

bool FontsAvailable() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

bool MeasureWmf(EncodedPicture& picture) {
    std::string svg;
    if (!WmfToSvg(picture.bytes.constData(), static_cast<size_t>(picture.bytes.size()), &svg)) return false;
    picture.prepared = QByteArray::fromStdString(svg);
    return MeasureDrawing(picture);
}

bool MeasureEmf(EncodedPicture& picture) { return EmfToSvg(picture.bytes, &picture.prepared) && MeasureDrawing(picture); }

QImage RenderMetafile(const EncodedPicture& picture, int, int) {
    QSvgRenderer renderer(picture.prepared);
    if (!renderer.isValid() || !SizeAllowed(picture.width, picture.height)) return QImage();
    QImage canvas(picture.width, picture.height, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull()) return canvas;
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, picture.width, picture.height));
    }
    canvas.convertTo(QImage::Format_RGBA8888);
    return canvas;
}

}  // namespace pixwright

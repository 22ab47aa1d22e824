// WMF and EMF pictures: converted to SVG drawings, then rendered by QtSvg.
#include <emf2svg.h>

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "bitmap.h"
#include "codecs.h"
#include "wmf_to_svg.h"

namespace pixwright {

namespace {

// Drawings are rendered no larger than this on their longer side.
constexpr int kMaxRenderSide = 8000;
bool EmfToSvg(const QByteArray& bytes, QByteArray* svg) {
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

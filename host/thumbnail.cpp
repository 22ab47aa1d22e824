#include "thumbnail.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <memory>

#include "exif_side_file.h"
#include "paths.h"
#include "plain_image.h"
#include "stream.h"

namespace qv {

namespace {

// The picture and its side file read by the image library; null when it cannot be read.
ImageRef LoadPlainImage(const std::string& path) {
    StreamRef picture(OpenFileStream(path, FileMode::Read));
    if (!picture) return nullptr;
    StreamRef side(OpenFileStream(SideFilePath(path), FileMode::Read));
    ImageRef image(CreatePlainImage());
    std::string type = FileExtension(path);
    if (!image || !image->Load(picture.get(), side.get(), type.c_str()) || image->GetWidth() <= 0 ||
        image->GetHeight() <= 0)
        return nullptr;
    return image;
}

// The size whose longer side is longest, the other in proportion and rounded down (at least 1).
QSize ScaledToLongerSide(int width, int height, int longest) {
    if (width >= height) return QSize(longest, std::max(1, static_cast<int>(int64_t(height) * longest / width)));
    return QSize(std::max(1, static_cast<int>(int64_t(width) * longest / height)), longest);
}

QImage ToQImage(IPlainImage* image) {
    StreamRef png(CreateMemoryStream());
    if (!image->Save(png.get(), "png")) return QImage();
    std::vector<uint8_t> bytes;
    if (Failed(png->Seek(0, SeekOrigin::Begin, nullptr)) || !ReadAll(png.get(), bytes)) return QImage();
    return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "PNG").convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

QImage LoadPicture(const std::string& path, int maxSide) { return LoadPicture(path, maxSide, maxSide); }

QImage LoadPicture(const std::string& path, int maxWidth, int maxHeight) {
    ImageRef image = LoadPlainImage(path);
    if (!image) return QImage();
    const int64_t width = image->GetWidth(), height = image->GetHeight();
    if (width > maxWidth || height > maxHeight) {
        int64_t fitWidth = std::min<int64_t>(maxWidth, width), fitHeight = std::min<int64_t>(maxHeight, height);
        if (height * fitWidth < width * fitHeight) fitHeight = height * fitWidth / width;
        else fitWidth = width * fitHeight / height;
        if (!image->ResizeKeepAspect(static_cast<int>(std::max<int64_t>(1, fitWidth)),
                                     static_cast<int>(std::max<int64_t>(1, fitHeight)), 0))
            return QImage();
    }
    return ToQImage(image.get());
}

bool WriteProjectThumbnail(const std::string& picturePath, const std::string& target) {
    ImageRef image = LoadPlainImage(picturePath);
    if (!image) return false;
    QSize size = ScaledToLongerSide(image->GetWidth(), image->GetHeight(), kProjectThumbnailSize);
    if (!image->ResizeKeepAspect(size.width(), size.height(), 0)) return false;
    StreamRef out(OpenFileStream(target, FileMode::Create));
    if (!out) return false;
    if (!image->Save(out.get(), "jpg")) {
        DiscardFileStream(out.get());
        return false;
    }
    return Succeeded(out->Commit());
}

QImage MakeThumbnailIcon(const QImage& picture, int iconSize, int pictureSize) {
    if (picture.isNull() || iconSize <= 0 || pictureSize <= 0) return QImage();
    const int width = picture.width(), height = picture.height();
    // A tall picture's width is reckoned from one pixel less than its height.
    QSize size = width >= height
                     ? ScaledToLongerSide(width, height, pictureSize)
                     : QSize(std::max(1, static_cast<int>(int64_t(pictureSize - 1) * width / height)), pictureSize);

    // The picture in its white frame, centred on a transparent square.
    constexpr int kFrame = 6;
    QImage framed(iconSize, iconSize, QImage::Format_ARGB32_Premultiplied);
    framed.fill(Qt::transparent);
    {
        QPainter painter(&framed);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QRect place((iconSize - size.width()) / 2, (iconSize - size.height()) / 2, size.width(), size.height());
        QRectF frame = QRectF(place).adjusted(-kFrame, -kFrame, kFrame, kFrame);
        painter.fillRect(frame, Qt::white);
        painter.setPen(QPen(QColor::fromRgba(0xFFA9A9A9), 0.5));
        painter.drawRect(frame.adjusted(0.25, 0.25, -0.25, -0.25));
        painter.drawImage(place, picture);
    }

    // Three prints on the window's background: two turned about the centre, one upright on top.
    QImage icon(iconSize, iconSize, QImage::Format_ARGB32);
    icon.fill(Qt::white);
    QPainter painter(&icon);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    const QPointF centre(iconSize / 2.0, iconSize / 2.0);
    struct Print {
        QPointF shift;
        double degrees;
    };
    for (const Print& print : {Print{{3, 1}, 9}, Print{{-2, -1}, -6}, Print{{0, 0}, 0}}) {
        QTransform turn;
        turn.translate(centre.x(), centre.y());
        turn.rotate(print.degrees);
        turn.translate(-centre.x(), -centre.y());
        turn.translate(print.shift.x(), print.shift.y());
        painter.setTransform(turn);
        painter.drawImage(0, 0, framed);
    }
    return icon;
}

}  // namespace qv

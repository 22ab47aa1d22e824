#include "preview_picture.h"

#include "picture_tags.h"
#include "thumbnail.h"

namespace qv::wizard {

namespace {

constexpr int kFrameMargin = 10;

int TurnCodeOf(int orientation) {
    switch (orientation) {
    case 3: return 2;
    case 6: return 1;
    case 8: return 3;
    default: return 0;
    }
}

}  // namespace

bool ExifCorrection::HasColourCorrection() const {
    for (int c = 0; c < 3; ++c)
        if (white[c] > black[c] && (black[c] != 0 || white[c] != 255)) return true;
    return false;
}

ExifCorrection ReadExifCorrection(const std::string& picturePath) {
    const PictureTags tags = ReadPictureTags(picturePath);
    ExifCorrection correction;
    correction.turnCode = TurnCodeOf(tags.orientation.value_or(1));
    if (tags.levels) {
        const Levels& levels = *tags.levels;
        for (int c = 0; c < 3; ++c) {
            // A channel whose white is not above its black is left alone, not divided by zero.
            if (levels[2 * c + 1] <= levels[2 * c]) continue;
            correction.black[c] = levels[2 * c];
            correction.white[c] = levels[2 * c + 1];
        }
    }
    return correction;
}

QRect FitPictureRect(const QRect& client, bool framed, int w, int h) {
    const QRect area = framed ? client.adjusted(kFrameMargin, kFrameMargin, -kFrameMargin, -kFrameMargin) : client;
    if (w <= 0 || h <= 0 || area.width() <= 0 || area.height() <= 0) return QRect();
    QSize size;
    if (w < area.width() && h < area.height()) {
        size = QSize(w, h);
    } else if (static_cast<int64_t>(area.width()) * h / w < area.height()) {
        size = QSize(area.width(), static_cast<int>(static_cast<int64_t>(area.width()) * h / w));
    } else {
        size = QSize(static_cast<int>(static_cast<int64_t>(w) * area.height() / h), area.height());
    }
    return QRect(QPoint(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2),
                 size);
}

bool PreviewPicture::LoadPicture(const std::string& path, QSize clientSize, bool framed) {
    path_ = path;
    framed_ = framed;
    display_ = qv::LoadPicture(path, std::max(1, clientSize.width()), std::max(1, clientSize.height()));
    if (display_.isNull()) {
        correction_ = ExifCorrection{};
        pictureRect_ = QRect();
        return false;
    }
    correction_ = ReadExifCorrection(path);
    pictureRect_ = FitPictureRect(QRect(QPoint(0, 0), clientSize), framed, display_.width(), display_.height());
    return true;
}

void PreviewPicture::ClearPicture() {
    path_.clear();
    display_ = QImage();
    correction_ = ExifCorrection{};
    pictureRect_ = QRect();
}

}  // namespace qv::wizard

// What the wizard's picture control shows: a picture file fitted into the control, turned by its
// EXIF orientation and with its levels applied, taken from the picture itself or, for a tag it
// lacks, from its .exif side file. The picture is drawn by the image library exactly as album
// generation draws it, decoded at about the control's size. No widgets here: the control in the
// interface paints what this class prepared.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <array>
#include <string>

namespace qv::wizard {

// The correction the EXIF tags ask for.
struct ExifCorrection {
    int turnCode = 0;  // 0 none, 1 90 degrees clockwise, 2 180 degrees, 3 270 degrees clockwise
    // Per channel (red, green, blue) black and white level; a channel with white <= black, and
    // the set cameras write for YCbCr data, leave the colours as they are.
    std::array<int, 3> black{0, 0, 0};
    std::array<int, 3> white{255, 255, 255};

    // Whether the levels change some channel.
    bool HasColourCorrection() const;
};

// The correction of a picture file and its side file.
ExifCorrection ReadExifCorrection(const std::string& picturePath);

// The rectangle a w x h display picture takes in the client rectangle: centred at its own size
// when smaller than the area (the client less 10 pixels each side when framed), else fitted to it.
QRect FitPictureRect(const QRect& client, bool framed, int w, int h);

class PreviewPicture {
public:
    // Loads the file and prepares the display picture for a control of the client size; false
    // when the image library cannot read it (the control then shows nothing).
    bool LoadPicture(const std::string& path, QSize clientSize, bool framed);
    void ClearPicture();

    bool HasPicture() const { return !display_.isNull(); }
    bool HasColourCorrection() const { return correction_.HasColourCorrection(); }
    bool Framed() const { return framed_; }
    const std::string& Path() const { return path_; }
    const QImage& Display() const { return display_; }
    QRect PictureRect() const { return pictureRect_; }

private:
    std::string path_;
    bool framed_ = true;
    ExifCorrection correction_;
    QImage display_;
    QRect pictureRect_;
};

}  // namespace qv::wizard

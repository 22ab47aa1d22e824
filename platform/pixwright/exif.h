// The EXIF tags of a picture, read with exiv2 from its bytes in memory.
#pragma once

#include <QByteArray>

#include <memory>
#include <optional>
#include <string>

#include "pixel_ops.h"

namespace Exiv2 {
class ExifData;
}

namespace pixwright {

class ExifTags {
public:
    ExifTags();
    ~ExifTags();
    ExifTags(ExifTags&&) noexcept;
    ExifTags& operator=(ExifTags&&) noexcept;

    // Reads the tags of a picture; false (and no tags) when exiv2 finds none.
    bool Read(const QByteArray& bytes);
    bool Empty() const;

    // The two tags that turn a picture and correct its levels, taken from the main picture's
    // first directory only, and only in a JPEG or TIFF picture. A tag that does not count reads
    // as absent, so that a side file's tag can stand in for it.
    //
    // Orientation: one SHORT from 1 to 8.
    std::optional<int> Orientation() const;
    // ReferenceBlackWhite: six RATIONALs (each part below 2^31, the denominator not 0) whose
    // whole levels, remainders dropped, lie from 0 to 255; except the set cameras write for YCbCr
    // data (0, 255, 128, 255, 128, 255), which is no correction.
    std::optional<ChannelLevels> Levels() const;
    // The readable text of a tag (see GetExifTag in plain_image.h); "" when absent.
    std::string Text(int tag) const;

private:
    std::unique_ptr<Exiv2::ExifData> data_;
    bool holdsTurnAndLevels_ = false;  // the picture's format carries its own turn and levels
};

// Exposure and lengths as people write them.
std::string FormatExposure(double seconds);
std::string FormatDecimal(double value);

}  // namespace pixwright

// Turning pictures and correcting their levels without touching their pixels: the wish is kept as
// the EXIF tags Orientation (274) and ReferenceBlackWhite (532), which every reader of pictures
// applies. A JPEG or TIFF picture gets the tags written into its own EXIF data in place (with
// exiv2; the compressed picture data and the other metadata stay as they were); every other
// picture, and one that cannot be read, gets them in its .exif side file, as does a TIFF's levels
// tag (exiv2 keeps a TIFF's image-structure tags as they are). A file is replaced only by renaming a completely written copy over it, and
// each file is handed to the backups before its first change.
#pragma once

#include <QImage>

#include <array>
#include <optional>
#include <string>

namespace qv::wizard {

class PictureBackups;
struct TagPlaces;

using Levels = std::array<int, 6>;  // black and white of red, green and blue

// The Orientation after turning right (90), upside down (180) or left (270).
int NextOrientation(int current, int direction);

// The size levels are measured at: at most 480 on the longer side, the other side scaled by the
// same factor (at least 1).
QSize LevelsAnalysisSize(int width, int height);
// The levels of a picture already at its analysis size: per channel the lowest and highest level
// held by more than a threshold share of the pixels (red 0.057 %, green 0.059 %, blue 0.058 %). A
// flat channel (white not above black) keeps 0 and 255; nullopt when every channel is flat.
std::optional<Levels> ComputeLevels(const QImage& picture);

// The tags as the readers of pictures apply them: each from the picture itself, else from its side
// file.
struct PictureTags {
    std::optional<int> orientation;
    std::optional<Levels> levels;
};
PictureTags ReadPictureTags(const std::string& path);

// Whether the picture (and so its tags) may be changed: it can be opened to read and write.
bool PictureWritable(const std::string& path);

class PictureTagWriter {
public:
    explicit PictureTagWriter(PictureBackups& backups) : backups_(backups) {}

    // Each answers 0, or a result code with the files left as they were: -1004 when the picture
    // cannot be read (levels), -1002 or -1003 when a file cannot be written.
    int Turn(const std::string& path, int direction);
    // switchOff: the levels are removed (the preview showed them); otherwise they are measured from
    // the picture and set, or removed when the picture is flat.
    int AutoLevels(const std::string& path, bool switchOff);

private:
    int Write(const std::string& path, const TagPlaces& places, const PictureTags& tags);

    PictureBackups& backups_;
};

}  // namespace qv::wizard

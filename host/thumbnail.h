// Pictures of albums: the JPEG thumbnail saved beside a project file and the icon that stands
// for a project in the list of saved albums.
#pragma once

#include <QImage>

#include <string>

namespace qv {

// The longer side of a project's thumbnail file.
constexpr int kProjectThumbnailSize = 128;
// The icon of a project, and the picture inside it.
constexpr int kAlbumIconSize = 128;
constexpr int kAlbumIconPictureSize = kAlbumIconSize - 28;

// A picture file (with its .exif side file applied) as a bitmap, shrunk to fit within
// maxSide x maxSide when it is larger; a null image when the image library cannot read it.
QImage LoadPicture(const std::string& path, int maxSide);
// The same within maxWidth x maxHeight: never enlarged, its proportions kept (as turned by its
// orientation), each side rounded down and at least 1. The image library decodes a JPEG at the
// smallest scale that still covers that size.
QImage LoadPicture(const std::string& path, int maxWidth, int maxHeight);

// Writes the picture scaled so that its longer side is kProjectThumbnailSize pixels (the other
// in proportion, rounded down) as a JPEG file at target, replacing an old one. False when the
// picture cannot be read or the file cannot be written.
bool WriteProjectThumbnail(const std::string& picturePath, const std::string& target);

// The picture scaled so that its longer side is pictureSize, in a white frame, drawn three times
// on an iconSize square (twice turned a little, like a small pile of prints).
QImage MakeThumbnailIcon(const QImage& picture, int iconSize, int pictureSize);

}  // namespace qv

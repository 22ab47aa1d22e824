// Whole albums of real photos, for the tests of the bundled themes: pictures of every shape a
// theme has to lay out, and a walk over the pages that checks where their links lead.
#pragma once

#include <QByteArray>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "album.h"
#include "test_support.h"

namespace qvtest {

// A photo of the album: its file name, its size as stored, its texts and its EXIF data.
struct PhotoShape {
    std::string file;
    int width, height;
    std::string title;
    std::string description;
    int orientation = 1;  // EXIF orientation; 5 to 8 turn the picture upright
    bool camera = false;  // carries the camera's EXIF data
};

// Landscape (with the camera's data), portrait, square, a panorama, one smaller than a picture
// page shows, one that its EXIF data turns upright, and one plain; the portrait has the given
// title, for a theme's own escaping, the landscape a description of two lines.
std::vector<PhotoShape> PhotoShapes(const std::string& portraitTitle);

// A JPEG of the shape with some detail (differing by seed) and the shape's EXIF data.
QByteArray Photo(const PhotoShape& shape, int seed);

// Writes every photo into folder and adds it to the album, in order.
void AddPhotos(CQuiveraImpl& album, const std::string& folder, const std::vector<PhotoShape>& shapes);

// What a page links to: href and src attributes, and the style sheets it imports.
std::vector<std::string> Links(const std::string& page);

// How a walk reads a page: the file's text, or the document a browser made of it.
using PageReader = std::function<std::string(const std::string& path)>;

// Walks the album in folder from index.html through every page linked: fails for each missing
// page, link to a missing file and file that no page uses. The text of every page reached (as
// read gives it), by its path in the album.
std::map<std::string, std::string> WalkAlbumPages(const std::string& folder, const PageReader& read = ReadFile);

}  // namespace qvtest

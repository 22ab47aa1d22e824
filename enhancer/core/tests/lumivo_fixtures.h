// Picture files for the retoucher's tests.
#pragma once

#include <QByteArray>
#include <QImage>

#include <string>

#include "dib.h"

namespace lumivotest {

// A picture of four coloured quarters as seen on screen: red top left, green top right, blue
// bottom left, white bottom right.
QImage Quarters(int width, int height);
// The colour of the quarter a point of the picture lies in, by the nearest of the four; '?' when
// it is none of them.
char QuarterAt(const lumivo::Dib& dib, int x, int yFromTop);

// The same size and the same pixels (row padding aside).
bool SamePixels(const lumivo::Dib& a, const lumivo::Dib& b);

void WriteBytes(const std::string& path, const QByteArray& bytes);
QByteArray ReadBytes(const std::string& path);

// Writes an EXIF entry with exiv2 exactly as given: key, type and values.
QByteArray WithRawTag(const QByteArray& picture, const char* key, const char* type, const char* values);
// The value text of an EXIF key in a file; "" when it has none.
std::string ExifValue(const std::string& path, const char* key);

}  // namespace lumivotest

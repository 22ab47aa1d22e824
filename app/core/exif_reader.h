// The EXIF fields of a picture for titles and descriptions: a reader of the TIFF structure that
// JPEG files carry in their APP1 segment (and TIFF files are), and the texts made from its tags.
// Every read stays within the bytes it was given, whatever they hold.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qv::wizard {

enum ExifType : uint16_t { kExifByte = 1, kExifAscii = 2, kExifShort = 3, kExifLong = 4, kExifRational = 5, kExifUndefined = 7 };

struct ExifDateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The tags of the first picture directory and of its EXIF directory.
class ExifData {
public:
    // Reads a TIFF structure ("II*\0" or "MM\0*"); false, and no tags, when there is none.
    bool Parse(std::span<const uint8_t> tiff);
    // The TIFF structure of a JPEG's "Exif\0\0" APP1 segment data.
    bool ParseApp1(std::span<const uint8_t> segment);
    bool Empty() const { return entries_.empty(); }

    struct Entry {
        uint16_t tag = 0;
        uint16_t type = 0;
        uint32_t count = 0;
        std::vector<uint8_t> value;  // count values of the type, in the file's byte order
    };
    const Entry* Find(uint16_t tag) const;
    bool bigEndian() const { return bigEndian_; }
    // The JPEG thumbnail that the second picture directory places in the structure; empty when
    // there is none or it does not lie within the bytes.
    const std::vector<uint8_t>& Thumbnail() const { return thumbnail_; }

private:
    bool ReadDirectory(std::span<const uint8_t> tiff, uint32_t offset, bool followExifPointer);
    void ReadThumbnail(std::span<const uint8_t> tiff, uint32_t offset);

    std::vector<Entry> entries_;
    std::vector<uint8_t> thumbnail_;
    bool bigEndian_ = false;
};

// The tag's text: ASCII, or UNDEFINED longer than 5 bytes that begins with "ASCII" (the header and
// the NULs after it skipped). Refused when a character has a code from 1 to 26.
bool GetExifString(const ExifData& exif, uint16_t tag, std::string& text);
bool GetExifRational(const ExifData& exif, uint16_t tag, uint32_t& numerator, uint32_t& denominator);
bool GetExifShort(const ExifData& exif, uint16_t tag, uint16_t& value);
// DateTimeOriginal, else DateTime; true when at least one field was read.
bool GetExifDateTime(const ExifData& exif, ExifDateTime& dateTime);

// The items of titles and descriptions; each sets found when it gives a text ("" when missing).
std::string FormatExifDate(const ExifData& exif, bool& found);  // the user's long date format
std::string FormatExifTime(const ExifData& exif, bool& found);  // the user's time format
std::string FormatExifCamera(const ExifData& exif, bool& found);
std::string FormatExifFocalLength(const ExifData& exif, bool& found);
std::string FormatExifShutter(const ExifData& exif, bool& found);
std::string FormatExifFlash(const ExifData& exif, bool& found);
std::string FormatExifAperture(const ExifData& exif, bool& found);
std::string FormatExifIso(const ExifData& exif, bool& found);
// ImageDescription and UserComment together (camera boilerplate dropped).
std::string BuildExifDescription(const ExifData& exif, bool& found);

// The boilerplate some cameras write as description and comment.
bool IsCameraBoilerplate(std::string_view text);

}  // namespace qv::wizard

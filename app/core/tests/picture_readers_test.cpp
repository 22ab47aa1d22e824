#include <QLocale>

#include <gtest/gtest.h>

#include <span>

#include "exif_reader.h"
#include "iptc_reader.h"
#include "picture_files.h"

namespace qv::wizard {
namespace {

using picturetest::Keys;

std::span<const uint8_t> Bytes(const QByteArray& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())};
}

// The EXIF data of a JPEG carrying the keys.
ExifData ExifOf(const Keys& keys) {
    const QByteArray jpeg = picturetest::WithMetadata(picturetest::Picture("jpg"), keys);
    ExifData exif;
    for (const JpegSegment& segment : WalkJpegHeader(Bytes(jpeg)).segments)
        if (segment.marker == 0xE1) exif.ParseApp1(segment.data);
    return exif;
}

using Formatter = std::string (*)(const ExifData&, bool&);

struct FieldCase {
    const char* name;
    Formatter format;
    Keys keys;
    const char* text;  // "" when the item is missing
};

TEST(ExifReaderTest, EveryFieldReadsAsPeopleWriteIt) {
    QLocale::setDefault(QLocale::c());
    const FieldCase cases[] = {
        {"shutter fraction", FormatExifShutter, {{"Exif.Photo.ExposureTime", "1/250"}}, "1/250"},
        {"shutter one second", FormatExifShutter, {{"Exif.Photo.ExposureTime", "10/10"}}, "1"},
        {"shutter seconds", FormatExifShutter, {{"Exif.Photo.ExposureTime", "8/1"}}, "8"},
        {"shutter quarter", FormatExifShutter, {{"Exif.Photo.ExposureTime", "1/4"}}, "1/4"},
        {"shutter zero", FormatExifShutter, {{"Exif.Photo.ExposureTime", "0/1"}}, ""},
        {"shutter missing", FormatExifShutter, {}, ""},
        {"aperture", FormatExifAperture, {{"Exif.Photo.FNumber", "28/10"}}, "F/2.8"},
        {"aperture zero denominator", FormatExifAperture, {{"Exif.Photo.FNumber", "28/0"}}, ""},
        {"focal length", FormatExifFocalLength, {{"Exif.Photo.FocalLength", "105/2"}}, "52.5"},
        {"ISO", FormatExifIso, {{"Exif.Photo.ISOSpeedRatings", "400"}}, "400"},
        {"flash fired", FormatExifFlash, {{"Exif.Photo.Flash", "1"}}, "Yes"},
        {"flash fired, auto mode", FormatExifFlash, {{"Exif.Photo.Flash", "25"}}, "Yes"},
        {"flash off, auto mode", FormatExifFlash, {{"Exif.Photo.Flash", "24"}}, "No"},
        {"camera", FormatExifCamera, {{"Exif.Image.Make", "ACME"}, {"Exif.Image.Model", "Snap 3"}}, "ACME Snap 3"},
        {"camera make only", FormatExifCamera, {{"Exif.Image.Make", "ACME"}}, "ACME"},
        {"camera model only", FormatExifCamera, {{"Exif.Image.Model", "Snap 3"}}, "Snap 3"},
        {"date taken", FormatExifDate, {{"Exif.Photo.DateTimeOriginal", "2004:05:17 14:03:22"}, {"Exif.Image.DateTime", "2010:01:01 00:00:00"}}, "Monday, 17 May 2004"},
        {"date changed", FormatExifDate, {{"Exif.Image.DateTime", "2010:01:02 00:00:00"}}, "Saturday, 2 January 2010"},
        {"time", FormatExifTime, {{"Exif.Photo.DateTimeOriginal", "2004:05:17 14:03:22"}}, "14:03:22"},
        {"date nonsense", FormatExifDate, {{"Exif.Photo.DateTimeOriginal", "sometime"}}, ""},
        {"description and comment", BuildExifDescription, {{"Exif.Image.ImageDescription", "Harbour"}, {"Exif.Photo.UserComment", "charset=Ascii Sunset"}}, "Harbour\r\nSunset"},
        {"comment alone", BuildExifDescription, {{"Exif.Photo.UserComment", "charset=Ascii Sunset"}}, "Sunset"},
        {"equal texts once", BuildExifDescription, {{"Exif.Image.ImageDescription", "Sunset"}, {"Exif.Photo.UserComment", "charset=Ascii Sunset"}}, "Sunset"},
        {"camera boilerplate", BuildExifDescription, {{"Exif.Image.ImageDescription", "OLYMPUS DIGITAL CAMERA         "}, {"Exif.Photo.UserComment", "charset=Ascii Sunset"}}, "Sunset"},
        {"a tab refuses the text", BuildExifDescription, {{"Exif.Image.ImageDescription", "left\tright"}}, ""},
        {"a comment in another character set", BuildExifDescription, {{"Exif.Photo.UserComment", "charset=Unicode Sunset"}}, ""},
    };
    for (const FieldCase& entry : cases) {
        const ExifData exif = ExifOf(entry.keys);
        bool found = false;
        EXPECT_EQ(entry.format(exif, found), entry.text) << entry.name;
        EXPECT_EQ(found, *entry.text != '\0') << entry.name;
    }
    QLocale::setDefault(QLocale::system());
}

TEST(ExifReaderTest, ABigEndianTiffIsReadAndBrokenOnesGiveNothing) {
    // MM, 42, directory at 8 with one entry: ISO (34855) SHORT 1 = 200, inline.
    const uint8_t bigEndian[] = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x88, 0x27, 0, 3, 0, 0, 0, 1, 0, 200, 0, 0, 0, 0, 0, 0, 0, 0};
    ExifData exif;
    ASSERT_TRUE(exif.Parse(bigEndian));
    bool found = false;
    EXPECT_EQ(FormatExifIso(exif, found), "200");

    // The same entry pointing its value far outside the data, and a directory beyond the end.
    uint8_t outside[sizeof bigEndian];
    std::copy(std::begin(bigEndian), std::end(bigEndian), outside);
    outside[16] = 1000 >> 8;  // count 1000: 2000 bytes, stored at offset 0x00C80000
    outside[17] = 1000 & 0xFF;
    EXPECT_FALSE(exif.Parse(outside));
    const uint8_t farDirectory[] = {'I', 'I', 42, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    EXPECT_FALSE(exif.Parse(farDirectory));
    EXPECT_FALSE(exif.ParseApp1(std::span<const uint8_t>(bigEndian)));  // no "Exif" header
}

TEST(ExifReaderTest, TheThumbnailIsTheOneACameraPlacesInTheStructure) {
    const QByteArray thumbnail = picturetest::Picture("jpg", 160, 120);
    const QByteArray jpeg = picturetest::WithExifThumbnail(picturetest::Picture("jpg", 640, 480), thumbnail);
    ExifData exif;
    for (const JpegSegment& segment : WalkJpegHeader(Bytes(jpeg)).segments)
        if (segment.marker == 0xE1) exif.ParseApp1(segment.data);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(exif.Thumbnail().data()), static_cast<qsizetype>(exif.Thumbnail().size())),
              thumbnail);
    EXPECT_TRUE(ExifOf({{"Exif.Image.Make", "Camera"}}).Thumbnail().empty()) << "no second directory";
}

// A little-endian structure by hand: the first directory (one entry) at 8, whose next-directory
// offset is at 22; the second directory at 26 with the thumbnail's offset and length; four
// bytes of JPEG at 56.
std::vector<uint8_t> TiffWithThumbnail(uint32_t next, uint32_t start, uint32_t length, uint8_t firstByte) {
    std::vector<uint8_t> tiff = {'I', 'I', 42, 0, 8, 0, 0, 0,
                                 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0};  // Orientation SHORT 1 = 6
    auto put32 = [&](uint32_t value) {
        for (int i = 0; i < 4; ++i) tiff.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    put32(next);
    tiff.insert(tiff.end(), {2, 0, 0x01, 0x02, 4, 0, 1, 0, 0, 0});  // JPEGInterchangeFormat LONG 1
    put32(start);
    tiff.insert(tiff.end(), {0x02, 0x02, 4, 0, 1, 0, 0, 0});  // JPEGInterchangeFormatLength LONG 1
    put32(length);
    put32(0);
    tiff.insert(tiff.end(), {firstByte, 0xD8, 0xFF, 0xD9});
    return tiff;
}

TEST(ExifReaderTest, AThumbnailOutsideTheDataIsNone) {
    struct Case {
        const char* what;
        uint32_t next, start, length;
        uint8_t firstByte;
        size_t expected;
    };
    const Case cases[] = {
        {"within the data", 26, 56, 4, 0xFF, 4},
        {"starting past the end", 26, 57, 4, 0xFF, 0},
        {"longer than the data", 26, 56, 5, 0xFF, 0},
        {"an offset that wraps", 26, 56, 0xFFFFFFFF, 0xFF, 0},
        {"not a JPEG", 26, 56, 4, 0x00, 0},
        {"the first directory again", 8, 56, 4, 0xFF, 0},
        {"a second directory past the end", 0xFFFFFFF0, 56, 4, 0xFF, 0},
        {"no second directory", 0, 56, 4, 0xFF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExifData exif;
        ASSERT_TRUE(exif.Parse(TiffWithThumbnail(c.next, c.start, c.length, c.firstByte)));
        EXPECT_EQ(exif.Thumbnail().size(), c.expected);
        uint16_t orientation = 0;
        EXPECT_TRUE(GetExifShort(exif, 274, orientation) && orientation == 6) << "the first directory's tags stay";
    }
}

QByteArray JpegWithIptc(const Keys& keys) { return picturetest::WithMetadata(picturetest::Picture("jpg"), keys); }

TEST(IptcReaderTest, TheCaptionAndTheOtherTextsAreRead) {
    const QByteArray jpeg = JpegWithIptc({{"Iptc.Application2.Caption", "Boats in the harbour"},
                                          {"Iptc.Application2.Byline", "A. Photographer"},
                                          {"Iptc.Application2.City", "Brest"}});
    CIPTC iptc;
    ASSERT_TRUE(iptc.ReadFromJpeg(Bytes(jpeg)));
    EXPECT_EQ(iptc.captionAbstract, "Boats in the harbour");
    EXPECT_EQ(iptc.byLine, "A. Photographer");
    EXPECT_EQ(iptc.city, "Brest");
}

TEST(IptcReaderTest, ASegmentRightAfterTheStartMarkerIsFound) {
    QByteArray jpeg = JpegWithIptc({{"Iptc.Application2.Caption", "Found"}});
    // Drop every segment but APP13 and what follows the picture header.
    const JpegHeader header = WalkJpegHeader(Bytes(jpeg));
    QByteArray bare("\xFF\xD8", 2);
    for (const JpegSegment& segment : header.segments) {
        if (segment.marker == 0xE0 || segment.marker == 0xE1) continue;
        const auto offset = reinterpret_cast<const char*>(segment.data.data()) - jpeg.constData();
        bare += jpeg.mid(offset - 4, static_cast<qsizetype>(segment.data.size()) + 4);
    }
    bare += jpeg.mid(static_cast<qsizetype>(header.end));
    ASSERT_EQ(static_cast<uint8_t>(bare[3]), 0xED);
    CIPTC iptc;
    EXPECT_TRUE(iptc.ReadFromJpeg(Bytes(bare)));
    EXPECT_EQ(iptc.captionAbstract, "Found");
}

TEST(IptcReaderTest, RecordsStopAtAnOverlongOneAndOtherFilesGiveNothing) {
    // Photoshop 3.0, the IPTC resource with an empty name, then a caption, an overlong record and
    // a city that is never reached.
    QByteArray segment("Photoshop 3.0", 14);
    segment += QByteArray("8BIM\x04\x04\x00\x00", 8);
    QByteArray records;
    records += QByteArray("\x1C\x02\x78\x00\x04", 5) + "kept";
    records += QByteArray("\x1C\x02\x5A\x07\xD1", 5) + QByteArray(2001, 'x');
    records += QByteArray("\x1C\x02\x5A\x00\x05", 5) + "Brest";
    const auto size = static_cast<uint32_t>(records.size());
    segment += QByteArray(1, static_cast<char>(size >> 24)) + QByteArray(1, static_cast<char>(size >> 16 & 0xFF)) +
               QByteArray(1, static_cast<char>(size >> 8 & 0xFF)) + QByteArray(1, static_cast<char>(size & 0xFF));
    segment += records;
    CIPTC iptc;
    EXPECT_TRUE(iptc.ReadFromPhotoshopSegment(Bytes(segment)));
    EXPECT_EQ(iptc.captionAbstract, "kept");
    EXPECT_EQ(iptc.city, "");

    CIPTC none;
    EXPECT_FALSE(none.ReadFromJpeg(Bytes(picturetest::Picture("png"))));
    EXPECT_FALSE(none.ReadFromJpeg(Bytes(picturetest::Picture("jpg"))));  // no APP13
    EXPECT_FALSE(none.ReadFromPhotoshopSegment(Bytes(QByteArray("Photoshop 3.0", 14) + "8BIM\x04")));
}

}  // namespace
}  // namespace qv::wizard

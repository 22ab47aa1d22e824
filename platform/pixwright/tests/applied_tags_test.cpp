// The image library and the side file read Orientation and ReferenceBlackWhite by the same rules,
// so an album's picture is turned and levelled as the wizard showed it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exif.h"
#include "exif_side_file.h"
#include "picture_fixtures.h"
#include "plain_image.h"
#include "plain_image_object.h"
#include "stream.h"

using pixtest::ChannelDistance;
using pixtest::PixelAt;
using qv::SideFileTags;

namespace {

constexpr uint16_t kOrientation = 274;
constexpr uint16_t kReferenceBlackWhite = 532;
constexpr uint16_t kExifDirectory = 0x8769;

enum Type : uint16_t { kShort = 3, kLong = 4, kRational = 5, kSignedShort = 8, kSignedRational = 10 };

// Where an entry lies: the main picture's first directory, its Exif directory, or the
// thumbnail's directory.
enum class Place { Image, Exif, Thumbnail };

// One directory entry: where it lies, its tag, its type and its numbers (two per fraction).
struct Entry {
    Place place;
    uint16_t tag;
    Type type;
    std::vector<uint32_t> numbers;
};
using Directory = std::vector<Entry>;

// A TIFF structure as an EXIF block holds it, in either byte order.
class TiffWriter {
public:
    explicit TiffWriter(bool bigEndian) : big_(bigEndian) {
        out_.append(bigEndian ? "MM" : "II", 2);
        Put16(42);
        Put32(8);
    }

    QByteArray Block(const Directory& entries) {
        Directory image = In(entries, Place::Image), exif = In(entries, Place::Exif), thumbnail = In(entries, Place::Thumbnail);
        if (!exif.empty()) image.push_back({Place::Image, kExifDirectory, kLong, {0}});
        const Placed first = Write(image);
        if (!exif.empty()) Set32(first.lastValue, Write(exif).start);
        if (!thumbnail.empty()) Set32(first.next, Write(thumbnail).start);
        return QByteArray("Exif\0\0", 6) + out_;
    }

private:
    struct Placed {
        uint32_t start, lastValue, next;  // offsets of the directory, its last value field, its link
    };

    static Directory In(const Directory& entries, Place place) {
        Directory found;
        for (const Entry& entry : entries)
            if (entry.place == place) found.push_back(entry);
        return found;
    }
    static uint32_t Count(const Entry& entry) {
        const bool fractions = entry.type == kRational || entry.type == kSignedRational;
        return static_cast<uint32_t>(fractions ? entry.numbers.size() / 2 : entry.numbers.size());
    }

    Placed Write(const Directory& entries) {
        Placed placed{Offset(), 0, 0};
        Put16(static_cast<uint16_t>(entries.size()));
        std::vector<uint32_t> valueFields;
        for (const Entry& entry : entries) {
            Put16(entry.tag);
            Put16(entry.type);
            Put32(Count(entry));
            valueFields.push_back(Offset());
            Put32(0);
        }
        placed.next = Offset();
        Put32(0);
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& entry = entries[i];
            const bool shorts = entry.type == kShort || entry.type == kSignedShort;  // a fraction is two LONGs
            QByteArray value;
            for (uint32_t number : entry.numbers) value += shorts ? Bytes16(static_cast<uint16_t>(number)) : Bytes32(number);
            if (value.size() <= 4) {
                out_.replace(valueFields[i], value.size(), value);  // small values sit in the entry
            } else {
                Set32(valueFields[i], Offset());
                out_ += value;
            }
        }
        placed.lastValue = valueFields.empty() ? 0 : valueFields.back();
        return placed;
    }

    uint32_t Offset() const { return static_cast<uint32_t>(out_.size()); }
    QByteArray Bytes16(uint16_t v) const {
        const char bytes[2] = {static_cast<char>(big_ ? v >> 8 : v), static_cast<char>(big_ ? v : v >> 8)};
        return QByteArray(bytes, 2);
    }
    QByteArray Bytes32(uint32_t v) const {
        QByteArray bytes;
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>(v >> (big_ ? 24 - 8 * i : 8 * i));
        return bytes;
    }
    void Put16(uint16_t v) { out_ += Bytes16(v); }
    void Put32(uint32_t v) { out_ += Bytes32(v); }
    void Set32(uint32_t at, uint32_t v) { out_.replace(at, 4, Bytes32(v)); }

    bool big_;
    QByteArray out_;
};

// A real JPEG of a solid grey with the EXIF block as its first segment.
QByteArray JpegWithExif(const QByteArray& block, int width, int height) {
    const QByteArray plain = pixtest::EncodeWithQt(pixtest::SolidBitmap(width, height, 0x404040FF), "jpg");
    const int length = static_cast<int>(block.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xFF)).append(block);
    return plain.left(2) + segment + plain.mid(2);
}

// The numbers of six fractions over 1.
std::vector<uint32_t> OverOne(const std::array<uint32_t, 6>& levels) {
    std::vector<uint32_t> numbers;
    for (uint32_t level : levels) numbers.insert(numbers.end(), {level, 1});
    return numbers;
}

using Levels = std::array<int, 6>;
const Levels kSample = {10, 200, 0, 255, 30, 128};
const std::vector<uint32_t> kSampleRationals = OverOne({10, 200, 0, 255, 30, 128});

struct Case {
    const char* name;
    Directory stored;
    SideFileTags read;
};

const Case kCases[] = {
    {"turned right", {{Place::Image, kOrientation, kShort, {6}}}, {6, std::nullopt}},
    {"upright", {{Place::Image, kOrientation, kShort, {1}}}, {1, std::nullopt}},
    {"turned left", {{Place::Image, kOrientation, kShort, {8}}}, {8, std::nullopt}},
    {"mirrored", {{Place::Image, kOrientation, kShort, {2}}}, {2, std::nullopt}},
    {"orientation 0", {{Place::Image, kOrientation, kShort, {0}}}, {std::nullopt, std::nullopt}},
    {"orientation 9", {{Place::Image, kOrientation, kShort, {9}}}, {std::nullopt, std::nullopt}},
    {"orientation 65535", {{Place::Image, kOrientation, kShort, {65535}}}, {std::nullopt, std::nullopt}},
    {"two orientations in one tag", {{Place::Image, kOrientation, kShort, {6, 6}}}, {std::nullopt, std::nullopt}},
    {"orientation as a LONG", {{Place::Image, kOrientation, kLong, {6}}}, {std::nullopt, std::nullopt}},
    {"orientation as a signed SHORT", {{Place::Image, kOrientation, kSignedShort, {6}}}, {std::nullopt, std::nullopt}},
    {"orientation in the Exif directory", {{Place::Exif, kOrientation, kShort, {6}}}, {std::nullopt, std::nullopt}},
    {"orientation of the thumbnail", {{Place::Thumbnail, kOrientation, kShort, {6}}}, {std::nullopt, std::nullopt}},
    {"picture and thumbnail differ", {{Place::Image, kOrientation, kShort, {3}}, {Place::Thumbnail, kOrientation, kShort, {6}}},
     {3, std::nullopt}},

    {"whole levels", {{Place::Image, kReferenceBlackWhite, kRational, kSampleRationals}}, {std::nullopt, kSample}},
    {"fractions drop their remainder", {{Place::Image, kReferenceBlackWhite, kRational, {21, 2, 401, 2, 0, 7, 2559, 10, 91, 3, 257, 2}}},
     {std::nullopt, kSample}},
    {"one denominator 0", {{Place::Image, kReferenceBlackWhite, kRational, {10, 1, 200, 1, 0, 1, 255, 0, 30, 1, 128, 1}}},
     {std::nullopt, std::nullopt}},
    {"0 over 0", {{Place::Image, kReferenceBlackWhite, kRational, {10, 1, 200, 1, 0, 0, 255, 1, 30, 1, 128, 1}}},
     {std::nullopt, std::nullopt}},
    {"a level of 256", {{Place::Image, kReferenceBlackWhite, kRational, OverOne({10, 200, 0, 256, 30, 128})}},
     {std::nullopt, std::nullopt}},
    {"a huge numerator", {{Place::Image, kReferenceBlackWhite, kRational, OverOne({10, 200, 0, 0xFFFFFFFF, 30, 128})}},
     {std::nullopt, std::nullopt}},
    {"parts of 2^31", {{Place::Image, kReferenceBlackWhite, kRational, {10, 1, 200, 1, 0x80000000, 0x80000000, 255, 1, 30, 1, 128, 1}}},
     {std::nullopt, std::nullopt}},
    {"camera YCbCr set", {{Place::Image, kReferenceBlackWhite, kRational, OverOne({0, 255, 128, 255, 128, 255})}},
     {std::nullopt, std::nullopt}},
    {"camera YCbCr set as fractions", {{Place::Image, kReferenceBlackWhite, kRational, {0, 3, 510, 2, 256, 2, 255, 1, 128, 1, 255, 1}}},
     {std::nullopt, std::nullopt}},
    {"all levels 0", {{Place::Image, kReferenceBlackWhite, kRational, OverOne({0, 0, 0, 0, 0, 0})}}, {std::nullopt, Levels{}}},
    {"black above white", {{Place::Image, kReferenceBlackWhite, kRational, OverOne({200, 100, 0, 128, 64, 64})}},
     {std::nullopt, Levels{200, 100, 0, 128, 64, 64}}},
    {"levels as signed fractions", {{Place::Image, kReferenceBlackWhite, kSignedRational, kSampleRationals}}, {std::nullopt, std::nullopt}},
    {"levels as SHORTs", {{Place::Image, kReferenceBlackWhite, kShort, {10, 200, 0, 255, 30, 128}}}, {std::nullopt, std::nullopt}},
    {"five levels", {{Place::Image, kReferenceBlackWhite, kRational, {10, 1, 200, 1, 0, 1, 255, 1, 30, 1}}}, {std::nullopt, std::nullopt}},
    {"seven levels", {{Place::Image, kReferenceBlackWhite, kRational, {10, 1, 200, 1, 0, 1, 255, 1, 30, 1, 128, 1, 1, 1}}},
     {std::nullopt, std::nullopt}},
    {"levels in the Exif directory", {{Place::Exif, kReferenceBlackWhite, kRational, kSampleRationals}}, {std::nullopt, std::nullopt}},
    {"both tags", {{Place::Image, kOrientation, kShort, {8}}, {Place::Image, kReferenceBlackWhite, kRational, kSampleRationals}},
     {8, kSample}},
};

SideFileTags ImageLibraryReading(const QByteArray& jpeg) {
    pixwright::ExifTags tags;
    tags.Read(jpeg);
    SideFileTags read{tags.Orientation(), std::nullopt};
    if (const std::optional<pixwright::ChannelLevels> levels = tags.Levels())
        read.ReferenceBlackWhite = Levels{levels->black[0], levels->white[0], levels->black[1], levels->white[1], levels->black[2], levels->white[2]};
    return read;
}

std::string Describe(const Case& c, bool bigEndian) { return std::string(c.name) + (bigEndian ? ", big-endian" : ", little-endian"); }

TEST(AppliedTagsTest, TheImageLibraryReadsTheTagsAsTheSideFileDoes) {
    for (bool bigEndian : {false, true})
        for (const Case& c : kCases) {
            const QByteArray jpeg = JpegWithExif(TiffWriter(bigEndian).Block(c.stored), 8, 4);
            EXPECT_EQ(qv::ParseSideFile(std::vector<uint8_t>(jpeg.begin(), jpeg.end())), c.read) << Describe(c, bigEndian);
            EXPECT_EQ(ImageLibraryReading(jpeg), c.read) << Describe(c, bigEndian);
        }
}

// One channel's level after the correction; a channel whose white is not above its black stays.
int Corrected(int level, int black, int white) {
    if (white <= black) return level;
    return std::clamp(static_cast<int>(std::lround((level - black) * 255.0 / (white - black))), 0, 255);
}

// The grey of the test pictures as shown after these levels.
uint32_t ShownGrey(const Levels& levels) {
    uint32_t shown = 0xFF;
    for (int channel = 0; channel < 3; ++channel)
        shown |= static_cast<uint32_t>(Corrected(0x40, levels[2 * channel], levels[2 * channel + 1])) << (24 - 8 * channel);
    return shown;
}

// What the image library shows of a picture and its side file: its size and a pixel.
struct Shown {
    int width, height;
    uint32_t pixel;
};

Shown Load(const QByteArray& bytes, const QByteArray* sideFile) {
    ImageRef image(pixwright::NewPlainImage());
    StreamRef picture = pixtest::MemoryStream(bytes);
    StreamRef exif = sideFile ? pixtest::MemoryStream(*sideFile) : StreamRef();
    EXPECT_TRUE(image->Load(picture.get(), exif.get(), ""));
    StreamRef saved(CreateMemoryStream());
    EXPECT_TRUE(image->Save(saved.get(), "png"));
    return {image->GetWidth(), image->GetHeight(), PixelAt(QImage::fromData(pixtest::Contents(saved.get()), "png"), 1, 1)};
}

const SideFileTags kSide{6, Levels{0, 128, 20, 148, 0, 255}};

QByteArray SideFile(const SideFileTags& tags) {
    std::optional<std::vector<uint32_t>> levels;
    if (tags.ReferenceBlackWhite) levels.emplace(tags.ReferenceBlackWhite->begin(), tags.ReferenceBlackWhite->end());
    return pixtest::MakeSideFile(pixtest::Tags{tags.Orientation ? std::optional<uint16_t>(*tags.Orientation) : std::nullopt, levels, {}});
}

void ExpectShown(const Shown& shown, const SideFileTags& applied, const std::string& what) {
    const bool turned = applied.Orientation.value_or(1) >= 5;
    EXPECT_EQ(shown.width, turned ? 4 : 8) << what;
    EXPECT_EQ(shown.height, turned ? 8 : 4) << what;
    const uint32_t expected = applied.ReferenceBlackWhite ? ShownGrey(*applied.ReferenceBlackWhite) : 0x404040FF;
    EXPECT_LE(ChannelDistance(shown.pixel, expected), 4) << what << std::hex << ": " << shown.pixel << " for " << expected;
}

// A picture's own tag holds; a tag that does not count leaves the side file's, as in the wizard.
TEST(AppliedTagsTest, ASideFileStandsInForEveryTagThatDoesNotCount) {
    const QByteArray sideFile = SideFile(kSide);
    for (bool bigEndian : {false, true})
        for (const Case& c : kCases) {
            const QByteArray jpeg = JpegWithExif(TiffWriter(bigEndian).Block(c.stored), 8, 4);
            const SideFileTags applied{c.read.Orientation ? c.read.Orientation : kSide.Orientation,
                                       c.read.ReferenceBlackWhite ? c.read.ReferenceBlackWhite : kSide.ReferenceBlackWhite};
            ExpectShown(Load(jpeg, &sideFile), applied, Describe(c, bigEndian));
        }
}

// Only JPEG and TIFF pictures carry their own turn and levels; the wizard turns and levels a
// picture of any other format in its side file, even when the picture holds EXIF data.
TEST(AppliedTagsTest, OnlyJpegAndTiffPicturesCarryTheirOwnTags) {
    const QByteArray sideFile = SideFile(kSide);
    const QImage grey = pixtest::SolidBitmap(8, 4, 0x404040FF);
    struct Format {
        const char* name;
        bool holdsTags;
    } formats[] = {{"jpg", true}, {"tif", true}, {"png", false}};
    for (const Format& format : formats) {
        const QByteArray picture =
            pixtest::WithTags(pixtest::EncodeWithQt(grey, format.name), pixtest::Tags{8, std::vector<uint32_t>{10, 200, 0, 255, 30, 128}, {}});
        const std::optional<SideFileTags> own = qv::ParseSideFile(std::vector<uint8_t>(picture.begin(), picture.end()));
        ASSERT_TRUE(own && own->Orientation) << format.name << " holds EXIF data";
        const SideFileTags alone = format.holdsTags ? *own : SideFileTags{};
        const SideFileTags withSide = format.holdsTags ? SideFileTags{own->Orientation, own->ReferenceBlackWhite ? own->ReferenceBlackWhite : kSide.ReferenceBlackWhite}
                                                       : kSide;
        ExpectShown(Load(picture, nullptr), alone, std::string(format.name) + " alone");
        ExpectShown(Load(picture, &sideFile), withSide, std::string(format.name) + " with a side file");
    }
}

}  // namespace

#include "plain_image.h"

#include <gtest/gtest.h>

#include <exiv2/exiv2.hpp>
#include <turbojpeg.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "codecs.h"
#include "formats.h"
#include "picture_fixtures.h"
#include "plain_image_object.h"
#include "resample.h"
#include "stream.h"
#include "test_support.h"

using pixtest::ChannelDistance;
using pixtest::EncodeWithQt;
using pixtest::MakeBitmap;
using pixtest::MemoryStream;
using pixtest::PixelAt;
using pixtest::SolidBitmap;
using pixtest::Tags;
using pixwright::LivePlainImages;
using pixwright::NewPlainImage;

namespace {

ImageRef NewImage() { return ImageRef(NewPlainImage()); }

ImageRef Loaded(const QByteArray& bytes, const QByteArray* side = nullptr, const char* type = "") {
    ImageRef image = NewImage();
    StreamRef stream = MemoryStream(bytes);
    StreamRef sideStream = side ? MemoryStream(*side) : StreamRef();
    EXPECT_TRUE(image->Load(stream.get(), sideStream.get(), type));
    return image;
}

QByteArray Saved(IPlainImage* image, const char* type) {
    StreamRef out(CreateMemoryStream());
    return image->Save(out.get(), type) ? pixtest::Contents(out.get()) : QByteArray();
}

// The decoded picture of an image, through the library's own save as PNG.
QImage Picture(IPlainImage* image) { return QImage::fromData(Saved(image, "png"), "png"); }

// Four quadrants: red, green / blue, white.
QImage Quadrants(int width, int height) {
    QImage image = SolidBitmap(width, height, 0xFFFFFFFF);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t colour = y < height / 2 ? (x < width / 2 ? 0xFF0000FF : 0x00FF00FF) : (x < width / 2 ? 0x0000FFFF : 0xFFFFFFFF);
            uint8_t* p = image.scanLine(y) + x * 4;
            p[0] = colour >> 24;
            p[1] = (colour >> 16) & 0xFF;
            p[2] = (colour >> 8) & 0xFF;
            p[3] = 0xFF;
        }
    return image;
}

TEST(PlainImageFormatsTest, EveryWritableFormatRoundTrips) {
    for (const char* type : {"jpg", ".JPG", "jpeg", "png", ".png", "gif", "bmp", "dib", "tif", "TIFF", "ico"}) {
        ImageRef image = NewImage();
        ASSERT_TRUE(image->CreateFilled(8, 6, 0xFF2040));
        const QByteArray bytes = Saved(image.get(), type);
        ASSERT_FALSE(bytes.isEmpty()) << type;
        ImageRef back = Loaded(bytes, nullptr, type);
        EXPECT_EQ(back->GetWidth(), 8) << type;
        EXPECT_EQ(back->GetHeight(), 6) << type;
        EXPECT_LE(ChannelDistance(PixelAt(Picture(back.get()), 4, 3), 0xFF2040FF), 6) << type;
    }
}

TEST(PlainImageFormatsTest, PicturesOfOtherWritersLoad) {
    const QImage source = SolidBitmap(12, 10, 0x3366CCFF);
    for (const char* format : {"jpg", "png", "bmp", "tiff", "ico"}) {
        ImageRef image = Loaded(EncodeWithQt(source, format));
        EXPECT_EQ(image->GetWidth(), 12) << format;
        EXPECT_LE(ChannelDistance(PixelAt(Picture(image.get()), 6, 5), 0x3366CCFF), 8) << format;
    }
}

TEST(PlainImageFormatsTest, PhotoshopPicturesLoadThroughThePsdReader) {
    ImageRef image = Loaded(pixtest::MakePsd(30, 20, 0x10C040), nullptr, "psd");
    EXPECT_EQ(image->GetWidth(), 30);
    EXPECT_EQ(image->GetHeight(), 20);
    EXPECT_EQ(PixelAt(Picture(image.get()), 15, 10), 0x10C040FFu);
    StreamRef out(CreateMemoryStream());
    EXPECT_FALSE(image->Save(out.get(), ".psd"));
}

TEST(PlainImageFormatsTest, MetafilesAreDrawn) {
    // Programs clip what an EMF draws to the picture.
    const QByteArray clipped = pixtest::MakeEmf(pixtest::EmfRecord(30, {0, 0, 100, 50}));
    for (const QByteArray& file : {pixtest::MakeWmf(), pixtest::MakeEmf(), clipped}) {
        ImageRef image = Loaded(file);
        EXPECT_EQ(image->GetWidth(), 100);
        EXPECT_EQ(image->GetHeight(), 50);
        EXPECT_LE(ChannelDistance(PixelAt(Picture(image.get()), 50, 25), 0xFF0000FF), 8);
    }
}

TEST(PlainImageFormatsTest, ContentDecidesAndReadOnlyTypesAreNotWritten) {
    ImageRef image = Loaded(EncodeWithQt(SolidBitmap(3, 2, 0x00FF00FF), "png"), nullptr, "jpg");
    EXPECT_EQ(image->GetWidth(), 3);
    for (const char* type : {"wmf", "emf", "psd", "", "txt"}) {
        StreamRef out(CreateMemoryStream());
        EXPECT_FALSE(image->Save(out.get(), type)) << type;
    }
    EXPECT_FALSE(image->Save(nullptr, "png"));
}

QByteArray GifOf(const QImage& source) {
    ImageRef image = Loaded(EncodeWithQt(source, "png"));
    return Saved(image.get(), "gif");
}

TEST(PlainImageFormatsTest, DamagedFilesFailCleanly) {
    const QImage source = Quadrants(64, 48);
    std::vector<std::pair<const char*, QByteArray>> files = {
        {"jpg", EncodeWithQt(source, "jpg")}, {"png", EncodeWithQt(source, "png")}, {"gif", GifOf(source)},
        {"bmp", EncodeWithQt(source, "bmp")}, {"tif", EncodeWithQt(source, "tiff")}, {"ico", EncodeWithQt(source, "ico")},
        {"wmf", pixtest::MakeWmf()},          {"emf", pixtest::MakeEmf()},
        {"psd", pixtest::MakePsd(64, 48, 0x336699)},
    };
    for (const auto& [type, bytes] : files) {
        for (qsizetype length : {qsizetype{0}, qsizetype{12}, bytes.size() / 2}) {
            ImageRef image = NewImage();
            StreamRef stream = MemoryStream(bytes.left(length));
            const bool loaded = image->Load(stream.get(), nullptr, type);
            const bool decoded = loaded && image->Grayscale();
            EXPECT_FALSE(decoded) << type << " cut to " << length;
            EXPECT_FALSE(image->Rotate90()) << type;
            EXPECT_EQ(image->GetWidth(), 0) << type;
        }
        // Bytes overwritten in the middle: whatever comes out, nothing crashes.
        QByteArray garbled = bytes;
        for (qsizetype i = garbled.size() / 3; i < garbled.size() / 3 + 40 && i < garbled.size(); ++i) garbled[i] = static_cast<char>(0xA5 ^ i);
        ImageRef image = NewImage();
        StreamRef stream = MemoryStream(garbled);
        if (image->Load(stream.get(), nullptr, type)) image->ResizeKeepAspect(10, 10, 1);
    }
}

TEST(PlainImageFormatsTest, HeadersClaimingHugeSizesAreRefused) {
    QByteArray jpeg = EncodeWithQt(SolidBitmap(16, 16, 0x808080FF), "jpg");
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    ASSERT_GT(frame, 0);
    for (int i : {5, 6, 7, 8}) jpeg[frame + i] = static_cast<char>(0xFD);  // 65021 x 65021
    QByteArray bmp = EncodeWithQt(SolidBitmap(16, 16, 0x808080FF), "bmp");
    for (int i : {18, 19, 20}) bmp[i] = static_cast<char>(0xFF);
    bmp[21] = 0x7F;  // 2^31 - 1 wide
    QByteArray wmf = pixtest::MakeWmf();
    for (int i : {34, 35, 36}) wmf[i] = static_cast<char>(0xFF);
    wmf[37] = 0x7F;  // largest record 2^31 - 1 words
    // An EMF+ record, in the comment that carries it, longer than the comment and the file.
    const QByteArray emfPlus = pixtest::MakeEmf(pixtest::EmfRecord(70, {16, 0x2B464D45, 0x4001, 4000, 3988}));
    // A header whose description starts where the file ends.
    QByteArray emfDescription = pixtest::MakeEmf();
    for (int i = 0; i < 4; ++i) emfDescription[64 + i] = static_cast<char>(emfDescription.size() >> (8 * i));
    for (const QByteArray& bytes : {jpeg, bmp, wmf, emfPlus, emfDescription}) {
        ImageRef image = NewImage();
        StreamRef stream = MemoryStream(bytes);
        EXPECT_FALSE(image->Load(stream.get(), nullptr, ""));
        EXPECT_EQ(image->GetWidth(), 0);
    }
}

// A GIF of a 10 x 10 frame on a logical screen of the given size.
QByteArray GifOnScreen(int width, int height) {
    QByteArray gif = GifOf(SolidBitmap(10, 10, 0x336699FF));
    gif[6] = static_cast<char>(width & 0xFF);
    gif[7] = static_cast<char>(width >> 8);
    gif[8] = static_cast<char>(height & 0xFF);
    gif[9] = static_cast<char>(height >> 8);
    return gif;
}

TEST(PlainImageFormatsTest, GifsTellTheScreenTheyDecodeTo) {
    // The frame's screen is what decodes: its size is reported and checked, not the frame's.
    ImageRef small = Loaded(GifOnScreen(3000, 2000));
    EXPECT_EQ(small->GetWidth(), 3000);
    EXPECT_EQ(small->GetHeight(), 2000);
    const QImage picture = Picture(small.get());
    EXPECT_EQ(picture.size(), QSize(3000, 2000));
    EXPECT_EQ(ChannelDistance(PixelAt(picture, 5, 5), 0x336699FF), 0);

    const QByteArray huge = GifOnScreen(16383, 16383);
    EXPECT_LT(huge.size(), 200);
    ImageRef image = NewImage();
    StreamRef stream = MemoryStream(huge);
    EXPECT_FALSE(image->Load(stream.get(), nullptr, "gif"));
    EXPECT_EQ(image->GetWidth(), 0);
    EXPECT_FALSE(image->Grayscale());
}

TEST(PlainImageTest, LoadReadsTheHeaderOnly) {
    // A JPEG whose compressed data is destroyed still tells its size and tags; its pixels fail.
    QByteArray bytes = pixtest::WithTags(EncodeWithQt(Quadrants(64, 48), "jpg"), Tags{std::nullopt, std::nullopt, {{"Exif.Image.Make", "Canon"}}});
    const qsizetype scan = bytes.lastIndexOf("\xFF\xDA");
    ASSERT_GT(scan, 0);
    bytes.truncate(scan + 20);
    ImageRef image = Loaded(bytes);
    EXPECT_EQ(image->GetWidth(), 64);
    EXPECT_EQ(image->GetHeight(), 48);
    EXPECT_STREQ(image->GetExifTag(271), "Canon");
    EXPECT_FALSE(image->Grayscale());
    EXPECT_EQ(image->GetWidth(), 0);
    StreamRef out(CreateMemoryStream());
    EXPECT_FALSE(image->Save(out.get(), "jpg"));
}

// LoadMetadata reads a JPEG up to its picture data and nothing after it, and tells what Load
// tells but the pixels; other pictures are read whole.
TEST(PlainImageTest, LoadMetadataReadsAJpegUpToItsPictureData) {
    const QByteArray jpeg = pixtest::WithTags(EncodeWithQt(pixtest::PatternBitmap(300, 200, 7), "jpg"),
                                              Tags{6, std::nullopt, {{"Exif.Image.Make", "Canon"}}});
    const QByteArray png = EncodeWithQt(Quadrants(30, 20), "png");
    struct Case {
        const QByteArray* bytes;
        int width, height;
        const char* make;
        bool partly;  // read only up to its picture data
    };
    for (const Case& c : {Case{&jpeg, 200, 300, "Canon", true}, Case{&png, 30, 20, "", false}}) {
        ImageRef image = NewImage();
        StreamRef stream = MemoryStream(*c.bytes);
        ASSERT_TRUE(image->LoadMetadata(stream.get(), nullptr, nullptr));
        uint64_t position = 0;
        stream->Seek(0, SeekOrigin::Current, &position);
        EXPECT_EQ(position < static_cast<uint64_t>(c.bytes->size()), c.partly);
        if (c.partly) {
            EXPECT_EQ(position, static_cast<uint64_t>(c.bytes->indexOf("\xFF\xDA") + 2 + 12));
        }
        EXPECT_EQ(image->GetWidth(), c.width);
        EXPECT_EQ(image->GetHeight(), c.height);
        EXPECT_STREQ(image->GetExifTag(271), c.make);
    }
    StreamRef empty = MemoryStream(QByteArray());
    EXPECT_FALSE(NewImage()->LoadMetadata(empty.get(), nullptr, nullptr));
}

// What a decode will hold is known before it: a JPEG at the DCT scale its reservations need (in
// its YCbCr planes, a grey one as a bitmap), a turned one twice while it turns, other formats whole. With the reservations finished, the
// file's bytes go at the decode and a larger need finds no picture.
TEST(PlainImageTest, DecodeBytesAreKnownBeforeTheDecode) {
    const QByteArray upright = EncodeWithQt(pixtest::PatternBitmap(400, 300, 1), "jpg");
    const QByteArray turned = pixtest::WithTags(upright, Tags{6, std::nullopt, {}});
    const QByteArray png = EncodeWithQt(pixtest::PatternBitmap(400, 300, 1), "png");
    const QByteArray grey = pixtest::JpegWithSubsampling(pixtest::PatternBitmap(400, 300, 1), TJSAMP_GRAY, 90);
    // A JPEG in YCbCr decodes into its planes: 4:2:0, chroma planes of whole samples, the luma plane
    // padded to as many.
    const auto planes = [](int w, int h) { return int64_t{(w + 1) / 2 * 2} * ((h + 1) / 2 * 2) + 2 * ((w + 1) / 2) * ((h + 1) / 2); };
    struct Case {
        const QByteArray* bytes;
        int reserve;  // the side of a box to fit in; 0: the whole picture
        int64_t bytesHeld;
    };
    for (const Case& c : {Case{&upright, 100, planes(100, 75)}, Case{&upright, 150, planes(200, 150)}, Case{&upright, 0, planes(400, 300)},
                          Case{&turned, 75, 2 * planes(100, 75)}, Case{&png, 100, 400 * 300 * 4}, Case{&grey, 100, 100 * 75 * 4}}) {
        ImageRef image = Loaded(*c.bytes);
        image->ReserveDecodeSize(c.reserve, c.reserve, 0);
        EXPECT_EQ(image->DecodeBytes(), c.bytesHeld) << c.reserve;
    }
    ImageRef image = Loaded(upright);
    image->ReserveDecodeSize(100, 100, 0);
    image->FinishDecodeReservations();
    IPlainImage* small = image->GetWorkingImage();
    EXPECT_TRUE(small->ResizeKeepAspect(100, 100, 1));
    small->Release();
    EXPECT_EQ(image->DecodeBytes(), 0);
    IPlainImage* large = image->GetWorkingImage();
    EXPECT_FALSE(large->ResizeKeepAspect(400, 400, 1));
    large->Release();
}

// A decoded JPEG is known opaque without a look at its pixels, and every operation keeps it so;
// its pictures save as those of any opaque picture.
TEST(PlainImageTest, DecodedJpegsAreKnownOpaque) {
    const QImage pattern = pixtest::PatternBitmap(64, 48, 3);
    const QImage decoded = pixwright::DecodeJpeg([&] {
        pixwright::EncodedPicture encoded;
        EXPECT_TRUE(pixwright::OpenEncoded(EncodeWithQt(pattern, "jpg"), "jpg", &encoded));
        return encoded;
    }(), 0, 0);
    EXPECT_TRUE(pixwright::IsOpaqueFormat(decoded));
    EXPECT_TRUE(pixwright::IsOpaqueFormat(pixwright::Reorient(decoded, 6)));
    QImage straight = decoded.copy();
    straight.reinterpretAsFormat(QImage::Format_RGBA8888);
    EXPECT_FALSE(pixwright::IsOpaqueFormat(straight));
    for (const pixwright::Filter filter : {pixwright::Filter::Nearest, pixwright::Filter::Bilinear, pixwright::Filter::Bicubic}) {
        const QImage resized = pixwright::Resample(decoded, 40, 27, filter);
        EXPECT_TRUE(pixwright::IsOpaqueFormat(resized));
        QImage plain = pixwright::Resample(straight, 40, 27, filter);
        plain.reinterpretAsFormat(QImage::Format_RGBX8888);
        EXPECT_EQ(resized, plain);
    }
    ImageRef image = Loaded(EncodeWithQt(pattern, "jpg"));
    for (const char* type : {"png", "tif", "bmp", "gif", "jpg"}) {
        QByteArray fromJpeg = Saved(image.get(), type), fromPlain;
        pixwright::FormatForType(type)->encode(straight, 75, &fromPlain);
        EXPECT_EQ(fromJpeg, fromPlain) << type;
    }
}

TEST(PlainImageTest, EveryOrientationIsApplied) {
    // The quadrant shown top-left, by orientation.
    const uint32_t topLeft[9] = {0, 0xFF0000FF, 0x00FF00FF, 0xFFFFFFFF, 0x0000FFFF, 0xFF0000FF, 0x0000FFFF, 0xFFFFFFFF, 0x00FF00FF};
    const QByteArray plain = EncodeWithQt(Quadrants(64, 32), "jpg");
    for (uint16_t orientation = 1; orientation <= 8; ++orientation) {
        ImageRef image = Loaded(pixtest::WithTags(plain, Tags{orientation, std::nullopt, {}}));
        const bool turned = orientation >= 5;
        EXPECT_EQ(image->GetWidth(), turned ? 32 : 64) << orientation;
        EXPECT_EQ(image->GetHeight(), turned ? 64 : 32) << orientation;
        const QImage picture = Picture(image.get());
        EXPECT_LE(ChannelDistance(PixelAt(picture, 4, 4), topLeft[orientation]), 40) << orientation;
    }
}

TEST(PlainImageTest, SideFileSuppliesOnlyWhatThePictureLacks) {
    const QImage source = Quadrants(40, 20);
    const QByteArray png = EncodeWithQt(source, "png");
    const QByteArray turnRight = pixtest::MakeSideFile(Tags{6, std::nullopt, {}});
    ImageRef sideTurned = Loaded(png, &turnRight);
    EXPECT_EQ(sideTurned->GetWidth(), 20);
    EXPECT_EQ(PixelAt(Picture(sideTurned.get()), 2, 2), 0x0000FFFFu);

    const QByteArray ownUpright = pixtest::WithTags(EncodeWithQt(source, "jpg"), Tags{1, std::nullopt, {}});
    EXPECT_EQ(Loaded(ownUpright, &turnRight)->GetWidth(), 40);

    const QByteArray levels = pixtest::MakeSideFile(Tags{8, std::vector<uint32_t>{0, 128, 0, 128, 0, 128}, {}});
    ImageRef stretched = Loaded(pixtest::WithTags(EncodeWithQt(SolidBitmap(8, 8, 0x404040FF), "jpg"), Tags{1, std::nullopt, {}}), &levels);
    EXPECT_EQ(stretched->GetWidth(), 8);
    EXPECT_LE(ChannelDistance(PixelAt(Picture(stretched.get()), 4, 4), 0x808080FF), 4);

    const QByteArray garbage("not a picture at all");
    EXPECT_EQ(Loaded(png, &garbage)->GetWidth(), 40);
    // Tags in a side file whose picture cannot be read are not taken either.
    QByteArray broken = turnRight;
    const qsizetype frame = broken.indexOf("\xFF\xC0");
    ASSERT_GT(frame, 0);
    broken.truncate(frame + 3);
    EXPECT_EQ(Loaded(png, &broken)->GetWidth(), 40);
}

TEST(PlainImageTest, ReferenceBlackWhiteChangesOnlyValidLevels) {
    struct Case {
        std::vector<uint32_t> levels;
        uint32_t expected;
    } cases[] = {
        {{0, 255, 128, 255, 128, 255}, 0x604020FF},  // what cameras write for YCbCr data
        {{0, 0, 0, 0, 0, 0}, 0x604020FF},
        {{0, 192, 0, 128, 0, 64}, 0x808080FF},
        {{200, 100, 0, 128, 64, 64}, 0x608020FF},
    };
    const QByteArray plain = EncodeWithQt(SolidBitmap(8, 8, 0x604020FF), "png");
    for (const Case& c : cases) {
        const QByteArray side = pixtest::MakeSideFile(Tags{std::nullopt, c.levels, {}});
        ImageRef image = Loaded(plain, &side);
        EXPECT_LE(ChannelDistance(PixelAt(Picture(image.get()), 3, 3), c.expected), 2) << c.levels[0] << "," << c.levels[1];
    }
}

TEST(PlainImageTest, AnUneditedCameraPictureKeepsItsColours) {
    // Cameras write the YCbCr reference values into the picture itself. They are no correction,
    // so levels in a side file still apply, as the wizard shows them.
    const QByteArray camera = pixtest::WithTags(EncodeWithQt(SolidBitmap(16, 16, 0x604020FF), "jpg"),
                                                Tags{1, std::vector<uint32_t>{0, 255, 128, 255, 128, 255}, {}});
    const QByteArray side = pixtest::MakeSideFile(Tags{std::nullopt, std::vector<uint32_t>{0, 128, 0, 128, 0, 128}, {}});
    const struct {
        const QByteArray* sideFile;
        uint32_t shown;
    } cases[] = {{nullptr, 0x604020FF}, {&side, 0xBF8040FF}};
    for (const auto& c : cases) {
        ImageRef image = Loaded(camera, c.sideFile);
        EXPECT_LE(ChannelDistance(PixelAt(Picture(image.get()), 8, 8), c.shown), 6) << (c.sideFile ? "with" : "without");
    }
}

TEST(PlainImageTest, SavedPicturesCarryNoOrientation) {
    ImageRef image = Loaded(pixtest::WithTags(EncodeWithQt(Quadrants(16, 8), "jpg"), Tags{6, std::nullopt, {{"Exif.Image.Make", "Nikon"}}}));
    const QByteArray saved = Saved(image.get(), "jpg");
    ImageRef back = Loaded(saved);
    EXPECT_EQ(back->GetWidth(), 8);
    EXPECT_STREQ(back->GetExifTag(274), "");
}

TEST(PlainImageTest, ExifTextsAreReadable) {
    const Tags tags{std::nullopt, std::nullopt, {
        {"Exif.Photo.ExposureTime", "1/250"}, {"Exif.Photo.FNumber", "56/10"}, {"Exif.Photo.FocalLength", "50/1"},
        {"Exif.Photo.ISOSpeedRatings", "200"}, {"Exif.Photo.Flash", "25"}, {"Exif.Photo.DateTimeOriginal", "2024:05:17 14:03:22"},
        {"Exif.Image.Make", "Canon"}, {"Exif.Image.Model", "EOS 5D"}, {"Exif.Photo.ApertureValue", "5/1"},
        {"Exif.Photo.UserComment", "charset=Ascii Sunset"},
    }};
    ImageRef image = Loaded(pixtest::WithTags(EncodeWithQt(SolidBitmap(4, 4, 0xFFFFFFFF), "jpg"), tags));
    struct Case {
        int tag;
        const char* text;
    } cases[] = {
        {33434, "1/250"}, {37377, "1/250"}, {33437, "5.6"}, {37378, "5.7"}, {37386, "50 mm"}, {34855, "200"},
        {37385, "Yes"}, {36867, "2024-05-17 14:03:22"}, {271, "Canon"}, {272, "EOS 5D"}, {37510, "Sunset"}, {305, ""}, {0, ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(image->GetExifTag(c.tag), c.text) << c.tag;
    EXPECT_STREQ(NewImage()->GetExifTag(271), "");
}

TEST(PlainImageTest, ExposureAndDecimalFormats) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {{1.0 / 250, "1/250"}, {1.0, "1"}, {8.0, "8"}, {0.4, "0.4"}, {1.0 / 3, "1/3"}, {2.5, "2.5"}, {0.0, ""}};
    for (const Case& c : cases) EXPECT_EQ(pixwright::FormatExposure(c.seconds), c.text) << c.seconds;
}

TEST(PlainImageTest, JpegScaleStaysAtLeastAtTheRequest) {
    struct Case {
        int minWidth, minHeight, denominator;
    } cases[] = {{0, 0, 1}, {3200, 2400, 1}, {2000, 1500, 2}, {1000, 750, 4}, {1001, 750, 2}, {320, 240, 8}, {500, 375, 8}, {501, 1, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(pixwright::JpegScaleDenominator(4000, 3000, c.minWidth, c.minHeight), c.denominator) << c.minWidth;
}

TEST(PlainImageTest, CmykJpegsBecomeRgb) {
    const QByteArray jpeg = pixtest::CmykJpeg(64, 32);
    ASSERT_FALSE(jpeg.isEmpty());
    ImageRef image = Loaded(jpeg);
    const QImage picture = Picture(image.get());
    ASSERT_EQ(picture.size(), QSize(64, 32));
    EXPECT_LE(ChannelDistance(PixelAt(picture, 8, 16), 0xFF0000FF), 8);
    EXPECT_LE(ChannelDistance(PixelAt(picture, 56, 16), 0x808080FF), 8);
    // Shrunk at a reduced DCT scale, the same colours.
    ASSERT_TRUE(image->ResizeKeepAspect(8, 4, 1));
    const QImage small = Picture(image.get());
    EXPECT_LE(ChannelDistance(PixelAt(small, 1, 2), 0xFF0000FF), 8);
    EXPECT_LE(ChannelDistance(PixelAt(small, 6, 2), 0x808080FF), 8);
}

// A thread encodes into the buffer it kept from its earlier pictures, larger or smaller, and a
// picture too large to keep one for into a buffer of its own: the bytes are those a fresh thread
// writes.
TEST(PlainImageTest, JpegsEncodedInTurnAreThoseOfAFreshThread) {
    const QSize sizes[] = {{8, 6}, {1600, 1200}, {40, 30}, {4000, 3000}, {1200, 900}, {1601, 1201}};
    for (const QSize& size : sizes) {
        const QImage picture = pixtest::PatternBitmap(size.width(), size.height(), size.width()).convertToFormat(QImage::Format_RGBA8888);
        QByteArray inTurn, fresh;
        ASSERT_TRUE(pixwright::EncodeJpeg(picture, 85, &inTurn)) << size.width();
        std::thread([&] { EXPECT_TRUE(pixwright::EncodeJpeg(picture, 85, &fresh)); }).join();
        EXPECT_EQ(inTurn, fresh) << size.width();
        ImageRef back = Loaded(inTurn);
        EXPECT_EQ(back->GetWidth(), size.width());
        EXPECT_EQ(back->GetHeight(), size.height());
    }
}

TEST(PlainImageTest, ShrinkingALargeJpegKeepsItsColours) {
    ImageRef image = Loaded(EncodeWithQt(Quadrants(800, 600), "jpg"));
    ASSERT_TRUE(image->ResizeCut(40, 40));
    const QImage picture = Picture(image.get());
    ASSERT_EQ(picture.size(), QSize(40, 40));
    EXPECT_LE(ChannelDistance(PixelAt(picture, 5, 5), 0xFF0000FF), 12);
    EXPECT_LE(ChannelDistance(PixelAt(picture, 34, 34), 0xFFFFFFFF), 12);
}

// A photo-like picture: overlapping waves a few dozen pixels long in every channel.
QImage Waves(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            auto wave = [&](double px, double py, double phase) {
                return static_cast<int>(127.5 + 127 * std::sin(x / px + y / py + phase));
            };
            line[x] = qRgb(wave(37, 91, 0), wave(-53, 29, 1), wave(23, -67, 2));
        }
    }
    return image;
}

// Peak signal-to-noise ratio of two pictures of one size over their colour channels, in dB.
double Psnr(const QImage& a, const QImage& b) {
    double squares = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const uint32_t p = PixelAt(a, x, y), q = PixelAt(b, x, y);
            for (int shift : {24, 16, 8}) {
                const double d = static_cast<double>((p >> shift) & 0xFF) - static_cast<double>((q >> shift) & 0xFF);
                squares += d * d;
            }
        }
    const double mean = squares / (3.0 * a.width() * a.height());
    return mean == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
}

TEST(PlainImageTest, ACutFromAReducedDecodeLiesWhereTheFullOnesDoes) {
    // 1200 x 1000 cut to 100 x 100 decodes at an eighth, 150 x 125: the centred square begins
    // 12.5 pixels in, which rounding would shift by 0.4 pixels of the result.
    const QByteArray jpeg = EncodeWithQt(Waves(1200, 1000), "jpg");
    for (int mode : {2, 6}) {
        ImageRef reduced = Loaded(jpeg);
        ImageRef full = Loaded(jpeg);
        reduced->SetInterpolationMode(mode);
        full->SetInterpolationMode(mode);
        full->ReserveDecodeSize(0, 0, 1);  // the whole picture
        ASSERT_TRUE(reduced->ResizeCut(100, 100));
        ASSERT_TRUE(full->ResizeCut(100, 100));
        const QImage a = Picture(reduced.get()), b = Picture(full.get());
        ASSERT_EQ(a.size(), QSize(100, 100));
        ASSERT_EQ(b.size(), QSize(100, 100));
        EXPECT_GT(Psnr(a, b), 40.0) << "mode " << mode;
    }
}

TEST(PlainImageOperationsTest, ResultSizes) {
    struct Case {
        const char* name;
        bool (*run)(IPlainImage*);
        int width, height;
    } cases[] = {
        {"fit", [](IPlainImage* i) { return i->ResizeKeepAspect(20, 20, 1); }, 20, 15},
        {"stretch", [](IPlainImage* i) { return i->ResizeKeepAspect(20, 20, 0); }, 20, 20},
        {"enlarge", [](IPlainImage* i) { return i->ResizeKeepAspect(80, 80, 1); }, 80, 60},
        {"cut", [](IPlainImage* i) { return i->ResizeCut(10, 25); }, 10, 25},
        {"canvas", [](IPlainImage* i) { return i->ResizeCanvas(10, -5, 4, 0); }, 50, 25},
        {"border", [](IPlainImage* i) { return i->Border(3, 0xFF0000, 0); }, 46, 36},
        {"inner border", [](IPlainImage* i) { return i->Border(3, 0xFF0000, 1); }, 40, 30},
        {"rounded", [](IPlainImage* i) { return i->RoundedBorder(3, 0xFF0000, 0); }, 46, 36},
        {"shadow", [](IPlainImage* i) { return i->DropShadow(5, -2, 4, 0); }, 49, 38},
        {"quarter", [](IPlainImage* i) { return i->Rotate(M_PI / 2); }, 30, 40},
        {"back quarter", [](IPlainImage* i) { return i->Rotate(-M_PI / 2); }, 30, 40},
        {"half", [](IPlainImage* i) { return i->Rotate(M_PI); }, 40, 30},
        {"90", [](IPlainImage* i) { return i->Rotate90(); }, 30, 40},
        {"270", [](IPlainImage* i) { return i->Rotate270(); }, 30, 40},
    };
    for (const Case& c : cases) {
        ImageRef image = NewImage();
        ASSERT_TRUE(image->CreateFilled(40, 30, 0x00FF00));
        EXPECT_TRUE(c.run(image.get())) << c.name;
        EXPECT_EQ(image->GetWidth(), c.width) << c.name;
        EXPECT_EQ(image->GetHeight(), c.height) << c.name;
    }
}

TEST(PlainImageOperationsTest, ResizeCutKeepsTheCentre) {
    // Three bands, red, green and blue, across or down the picture: the cut keeps the green one,
    // whether it is filtered afterwards or already has the target's size.
    constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0x00FF00FF, kBlue = 0x0000FFFF;
    struct Case {
        bool across;
        int w, h;
    } cases[] = {{true, 10, 10}, {true, 5, 5}, {true, 4, 8}, {false, 10, 10}, {false, 5, 5}, {false, 8, 4}};
    for (const Case& c : cases) {
        const int width = c.across ? 30 : 10, height = c.across ? 10 : 30;
        std::vector<uint32_t> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int band = (c.across ? x : y) / 10;
                pixels.push_back(band == 0 ? kRed : band == 1 ? kGreen : kBlue);
            }
        ImageRef image = Loaded(EncodeWithQt(MakeBitmap(width, height, pixels), "png"));
        ASSERT_TRUE(image->ResizeCut(c.w, c.h));
        const QImage picture = Picture(image.get());
        ASSERT_EQ(picture.size(), QSize(c.w, c.h));
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                EXPECT_EQ(PixelAt(picture, x, y), kGreen) << c.across << " " << c.w << "x" << c.h << " at " << x << "," << y;
    }
}

TEST(PlainImageOperationsTest, RefusedArgumentsChangeNothing) {
    ImageRef image = NewImage();
    ASSERT_TRUE(image->CreateFilled(40, 30, 0));
    EXPECT_FALSE(image->ResizeKeepAspect(0, 10, 1));
    EXPECT_FALSE(image->ResizeCut(10, -1));
    EXPECT_FALSE(image->Border(0, 0, 0));
    EXPECT_FALSE(image->Border(1001, 0, 0));
    EXPECT_FALSE(image->ResizeCanvas(-40, 0, 4, 0));
    EXPECT_FALSE(image->Rotate(NAN));
    EXPECT_FALSE(image->AddImage("/no/such/picture.png", 0, 0, 0, 1, 0));
    const uint8_t descending[2] = {200, 100};
    const int colours[2] = {0, 0};
    EXPECT_FALSE(image->Colorize(descending, colours, 2));
    EXPECT_FALSE(image->CreateFilled(0, 5, 0));
    EXPECT_EQ(image->GetWidth(), 40);
    EXPECT_EQ(image->GetHeight(), 30);
}

TEST(PlainImageOperationsTest, EmptyImageFailsEveryOperation) {
    ImageRef image = NewImage();
    StreamRef out(CreateMemoryStream());
    const PlainPoint at{0, 0};
    const PlainFont font{"Arial", 4, 12};
    EXPECT_FALSE(image->Save(out.get(), "jpg"));
    EXPECT_FALSE(image->ResizeKeepAspect(10, 10, 1));
    EXPECT_FALSE(image->Rotate(1.0));
    EXPECT_FALSE(image->Grayscale());
    EXPECT_FALSE(image->AutoLevels());
    EXPECT_FALSE(image->TextOut(font, "x", &at, 0));
    EXPECT_FALSE(image->SetBgColor(0));
    EXPECT_EQ(image->GetWidth(), 0);
    EXPECT_EQ(image->GetSize().Height, 0);
}

TEST(PlainImageOperationsTest, ColoursIgnoreTheTopByte) {
    ImageRef image = NewImage();
    ASSERT_TRUE(image->CreateFilled(10, 10, static_cast<int>(0xFF00FF00)));
    ASSERT_TRUE(image->Border(2, static_cast<int>(0x80FF0000), 0));
    const QImage picture = Picture(image.get());
    EXPECT_EQ(PixelAt(picture, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(picture, 7, 7), 0x00FF00FFu);
}

TEST(PlainImageOperationsTest, BackgroundFillsUncoveredCornersAndTransparencySavesWhite) {
    ImageRef image = NewImage();
    ASSERT_TRUE(image->CreateFilled(40, 40, 0xFF0000));
    ASSERT_TRUE(image->Rotate(M_PI / 4));
    EXPECT_EQ(PixelAt(Picture(image.get()), 0, 0) & 0xFF, 0u);
    ImageRef jpeg = Loaded(Saved(image.get(), "jpg"));
    EXPECT_LE(ChannelDistance(PixelAt(Picture(jpeg.get()), 1, 1), 0xFFFFFFFF), 8);
    ASSERT_TRUE(image->SetBgColor(0x0000FF));
    EXPECT_EQ(PixelAt(Picture(image.get()), 0, 0), 0x0000FFFFu);
}

TEST(PlainImageOperationsTest, PicturesAreDrawnWhereTheirPositionSays) {
    qvtest::TempFolder folder;
    const std::string stamp = folder / "stamp.png";
    qvtest::WriteFile(stamp, EncodeWithQt(SolidBitmap(4, 4, 0xFFFFFFFF), "png").toStdString());
    ImageRef image = NewImage();
    ASSERT_TRUE(image->CreateFilled(20, 20, 0));
    ASSERT_TRUE(image->AddImage(stamp.c_str(), 1, 2, 8, 1, 0));
    ASSERT_TRUE(image->AddWatermark(stamp.c_str(), 0, 50));
    const QImage picture = Picture(image.get());
    EXPECT_EQ(PixelAt(picture, 15, 14), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(picture, 14, 14), 0x000000FFu);
    EXPECT_EQ(PixelAt(picture, 19, 19), 0x000000FFu);
    EXPECT_LE(ChannelDistance(PixelAt(picture, 1, 1), 0x7F7F7FFF), 1);
    EXPECT_EQ(PixelAt(picture, 4, 4), 0x000000FFu);

    ASSERT_TRUE(image->ImageBorder(stamp.c_str(), 5, 4));
    EXPECT_EQ(image->GetWidth(), 30);
    EXPECT_EQ(image->GetHeight(), 28);
    EXPECT_EQ(PixelAt(Picture(image.get()), 0, 0), 0xFFFFFFFFu);
}

TEST(PlainImageOperationsTest, APictureDrawnIntoManyIsDecodedOnceUntilItChanges) {
    qvtest::TempFolder folder;
    const std::string stamp = folder / "stamp.png";
    qvtest::WriteFile(stamp, EncodeWithQt(SolidBitmap(4, 4, 0xFFFFFFFF), "png").toStdString());
    ImageRef first = NewImage(), second = NewImage();
    ASSERT_TRUE(first->CreateFilled(20, 20, 0));
    ASSERT_TRUE(second->CreateFilled(20, 20, 0));
    const int before = pixwright::PictureDecodes();
    ASSERT_TRUE(first->AddWatermark(stamp.c_str(), 0, 0));
    ASSERT_TRUE(second->AddImage(stamp.c_str(), 0, 0, 8, 1, 0));
    ASSERT_TRUE(second->ImageBorder(stamp.c_str(), 2, 2));
    EXPECT_EQ(pixwright::PictureDecodes() - before, 1);
    EXPECT_EQ(PixelAt(Picture(first.get()), 3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(Picture(second.get()), 21, 21), 0xFFFFFFFFu);

    // Another picture under the same name is read again.
    qvtest::WriteFile(stamp, EncodeWithQt(SolidBitmap(6, 6, 0xFF0000FF), "png").toStdString());
    ASSERT_TRUE(first->AddWatermark(stamp.c_str(), 0, 0));
    EXPECT_EQ(pixwright::PictureDecodes() - before, 2);
    EXPECT_EQ(PixelAt(Picture(first.get()), 5, 5), 0xFF0000FFu);
}

TEST(PlainImageOperationsTest, BitBlitDrawsAnotherImage) {
    ImageRef canvas = NewImage();
    ImageRef dot = NewImage();
    ASSERT_TRUE(canvas->CreateFilled(10, 10, 0));
    ASSERT_TRUE(dot->CreateFilled(2, 2, 0xFFFFFF));
    const PlainPoint at{3, 4};
    ASSERT_TRUE(canvas->BitBlit(dot.get(), &at, 1.0));
    const QImage picture = Picture(canvas.get());
    EXPECT_EQ(PixelAt(picture, 3, 4), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(picture, 4, 5), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(picture, 5, 5), 0x000000FFu);
    EXPECT_FALSE(canvas->BitBlit(nullptr, &at, 1.0));
}

int CountPixels(const QImage& picture, QRect area, bool (*test)(uint32_t)) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) count += test(PixelAt(picture, x, y)) ? 1 : 0;
    return count;
}

TEST(PlainImageOperationsTest, TextIsDrawnAroundItsPointAndWatermarksInTheirCorner) {
    ImageRef image = NewImage();
    ASSERT_TRUE(image->CreateFilled(200, 100, 0xFFFFFF));
    const PlainFont bottomRight{"Arial", 8, 16};
    const PlainPoint at{100, 50};
    ASSERT_TRUE(image->TextOut(bottomRight, "Hello", &at, 0xFF0000));
    QImage picture = Picture(image.get());
    auto reddish = [](uint32_t p) { return (p >> 24) > 0xC0 && ((p >> 16) & 0xFF) < 0x80; };
    EXPECT_GT(CountPixels(picture, QRect(40, 20, 61, 31), reddish), 20);
    EXPECT_EQ(CountPixels(picture, QRect(101, 0, 99, 100), reddish), 0);
    EXPECT_EQ(CountPixels(picture, QRect(0, 51, 200, 49), reddish), 0);

    // A negative size, as scripts give it, draws the same text.
    ImageRef negative = NewImage();
    ASSERT_TRUE(negative->CreateFilled(200, 100, 0xFFFFFF));
    const PlainFont negativeSize{"Arial", 8, -16};
    ASSERT_TRUE(negative->TextOut(negativeSize, "Hello", &at, 0xFF0000));
    EXPECT_EQ(Picture(negative.get()), picture);

    ASSERT_TRUE(image->CreateFilled(200, 100, 0xFFFFFF));
    const PlainFont topLeft{"Verdana", 0, 12};
    ASSERT_TRUE(image->AddTextWatermark("Mark", topLeft, 0, 0x0000FF));
    picture = Picture(image.get());
    auto bluish = [](uint32_t p) { return ((p >> 8) & 0xFF) > 0xC0 && (p >> 24) < 0x80; };
    EXPECT_GT(CountPixels(picture, QRect(0, 0, 100, 50), bluish), 10);
    EXPECT_EQ(CountPixels(picture, QRect(100, 50, 100, 50), bluish), 0);
}

TEST(PlainImageLifetimeTest, WorkingImagesKeepTheirChangesAndEveryReferenceFrees) {
    // From a picture still to be decoded and from one already decoded.
    for (bool decodedFirst : {false, true}) {
        const int before = LivePlainImages();
        IPlainImage* image = NewPlainImage();
        StreamRef stream = MemoryStream(EncodeWithQt(Quadrants(40, 20), "png"));
        ASSERT_TRUE(image->Load(stream.get(), nullptr, "png"));
        if (decodedFirst) {
            ASSERT_TRUE(image->FlipHorizontal());
        }
        const QImage original = Picture(image);
        IPlainImage* turned = image->GetWorkingImage();
        IPlainImage* grey = image->GetWorkingImage();
        ASSERT_NE(turned, image);
        EXPECT_EQ(LivePlainImages(), before + 3);
        ASSERT_TRUE(turned->Rotate90());
        ASSERT_TRUE(grey->Grayscale());
        EXPECT_EQ(turned->GetWidth(), 20) << decodedFirst;
        const uint32_t greyPixel = PixelAt(Picture(grey), 5, 5);
        EXPECT_EQ(greyPixel >> 24, (greyPixel >> 16) & 0xFF) << decodedFirst;
        EXPECT_EQ(Picture(image), original) << decodedFirst;
        EXPECT_EQ(turned->Release(), 0);
        EXPECT_EQ(grey->Release(), 0);
        EXPECT_EQ(image->Release(), 0);
        EXPECT_EQ(LivePlainImages(), before);
    }
}

TEST(PlainImageLifetimeTest, APictureShrunkByManyListsIsDecodedOnceLargeEnoughForAll) {
    struct Resize {
        int w, h;
        bool cut;
    };
    struct Case {
        const char* name;
        uint16_t orientation;
        std::vector<Resize> reserved;
        std::vector<Resize> run;  // each on its own working image, in this order
        int decodes;
    } cases[] = {
        {"reserved for both", 1, {{400, 400, false}, {40, 40, false}}, {{40, 40, false}, {400, 400, false}}, 1},
        {"unreserved, small first", 1, {}, {{40, 40, false}, {400, 400, false}}, 2},
        {"unreserved, large first", 1, {}, {{400, 400, false}, {40, 40, false}}, 1},
        {"reserved cut", 1, {{160, 160, true}}, {{40, 40, false}, {160, 160, true}}, 1},
        {"reserved whole", 1, {{0, 0, false}}, {{40, 40, false}, {800, 800, false}}, 1},
        {"turned picture", 6, {{300, 400, false}}, {{30, 40, false}, {300, 400, false}}, 1},
    };
    const QByteArray plain = EncodeWithQt(Quadrants(800, 600), "jpg");
    for (const Case& c : cases) {
        ImageRef image = Loaded(pixtest::WithTags(plain, Tags{c.orientation, std::nullopt, {}}));
        for (const Resize& r : c.reserved) image->ReserveDecodeSize(r.w, r.h, r.cut);
        const int before = pixwright::PictureDecodes();
        for (const Resize& r : c.run) {
            ImageRef working(image->GetWorkingImage());
            ASSERT_TRUE(r.cut ? working->ResizeCut(r.w, r.h) : working->ResizeKeepAspect(r.w, r.h, 1)) << c.name;
            const QImage picture = Picture(working.get());
            const QSize expected = r.cut ? QSize(r.w, r.h) : c.orientation == 6 ? QSize(r.h * 3 / 4, r.h) : QSize(r.w, r.w * 3 / 4);
            EXPECT_EQ(picture.size(), expected) << c.name;
            // Red stays the top-left quadrant as shown (bottom-left of the stored picture, turned).
            const uint32_t topLeft = c.orientation == 6 ? 0x0000FFFF : 0xFF0000FF;
            EXPECT_LE(ChannelDistance(PixelAt(picture, 2, 2), topLeft), 24) << c.name;
        }
        EXPECT_EQ(pixwright::PictureDecodes() - before, c.decodes) << c.name;
    }
}

TEST(PlainImageLifetimeTest, WorkingImagesOfOnePictureDecodeItOnceOnSeveralThreads) {
    ImageRef image = Loaded(EncodeWithQt(Quadrants(800, 600), "jpg"));
    image->ReserveDecodeSize(400, 400, 0);
    const int before = pixwright::PictureDecodes();
    std::vector<ImageRef> working;
    for (int i = 0; i < 4; ++i) working.emplace_back(image->GetWorkingImage());
    std::vector<std::thread> threads;
    std::vector<QSize> sizes(working.size());
    for (size_t i = 0; i < working.size(); ++i)
        threads.emplace_back([&, i] {
            const int side = 100 * static_cast<int>(i + 1);
            if (working[i]->ResizeKeepAspect(side, side, 1)) sizes[i] = QSize(working[i]->GetWidth(), working[i]->GetHeight());
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(pixwright::PictureDecodes() - before, 1);
    EXPECT_EQ(sizes, (std::vector<QSize>{{100, 75}, {200, 150}, {300, 225}, {400, 300}}));
}

TEST(PlainImageLifetimeTest, LoadFromBufferShrinksToTheGivenSize) {
    ImageRef image = NewImage();
    StreamRef stream = MemoryStream(EncodeWithQt(Quadrants(300, 200), "png"));
    const int size[2] = {60, 60};
    ASSERT_TRUE(image->LoadFromBuffer(stream.get(), nullptr, "png", size));
    EXPECT_EQ(image->GetWidth(), 60);
    EXPECT_EQ(image->GetHeight(), 40);
}

}  // namespace

// JPEGs stored as YCbCr are resized in their planes and saved from them; the pictures must stay
// close to those of the bitmap path, and everything else must work exactly as on bitmaps.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bitmap.h"
#include "codecs.h"
#include "formats.h"
#include "picture_fixtures.h"
#include "pixel_ops.h"
#include "plain_image_object.h"
#include "resample.h"
#include "ycbcr_ops.h"

using pixtest::MemoryStream;
using pixtest::Tags;
using namespace pixwright;

namespace {

// A photo-like picture: soft waves in every channel, with a few hard coloured edges, as real
// photos have where chroma subsampling shows.
QImage PhotoLike(int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y) {
        uint8_t* p = image.scanLine(y);
        for (int x = 0; x < width; ++x, p += 4) {
            const auto wave = [&](double px, double py, double phase) { return 127.5 + 100 * std::sin(x / px + y / py + phase); };
            double r = wave(37, 91, 0), g = wave(-53, 29, 1), b = wave(23, -67, 2);
            if (x > width / 3 && x < width / 2 && y > height / 4 && y < height * 3 / 4) r = 230, g = 40, b = 30;  // a red box
            if ((x - width * 3 / 4) * (x - width * 3 / 4) + (y - height / 2) * (y - height / 2) < height * height / 25)
                r = 40, g = 60, b = 220;  // a blue disc
            p[0] = static_cast<uint8_t>(r);
            p[1] = static_cast<uint8_t>(g);
            p[2] = static_cast<uint8_t>(b);
            p[3] = 255;
        }
    }
    return image;
}

int JpegSubsampling(const QByteArray& jpeg) {
    tjhandle handle = tjInitDecompress();
    int width = 0, height = 0, subsampling = -1, colourspace = -1;
    tjDecompressHeader3(handle, reinterpret_cast<const unsigned char*>(jpeg.constData()), static_cast<unsigned long>(jpeg.size()),
                        &width, &height, &subsampling, &colourspace);
    tjDestroy(handle);
    return subsampling;
}

ImageRef Loaded(const QByteArray& bytes) {
    ImageRef image(NewPlainImage());
    StreamRef stream = MemoryStream(bytes);
    EXPECT_TRUE(image->Load(stream.get(), nullptr, ""));
    return image;
}

QByteArray Saved(IPlainImage* image, const char* type) {
    StreamRef out(CreateMemoryStream());
    return image->Save(out.get(), type) ? pixtest::Contents(out.get()) : QByteArray();
}

struct Difference {
    double psnr = 99;
    int largest = 0;
};

// Over the colour channels of two pictures of one size.
Difference Compare(const QImage& a, const QImage& b) {
    const QImage p = a.convertToFormat(QImage::Format_RGBA8888), q = b.convertToFormat(QImage::Format_RGBA8888);
    double squares = 0;
    Difference difference;
    for (int y = 0; y < p.height(); ++y) {
        const uint8_t* s = p.constScanLine(y);
        const uint8_t* t = q.constScanLine(y);
        for (int x = 0; x < p.width() * 4; ++x) {
            if (x % 4 == 3) continue;
            const int d = std::abs(s[x] - t[x]);
            squares += d * d;
            difference.largest = std::max(difference.largest, d);
        }
    }
    if (squares > 0) difference.psnr = 10 * std::log10(255.0 * 255.0 * 3 * p.width() * p.height() / squares);
    return difference;
}

const char* SubsamplingName(int subsampling) {
    static const char* const kNames[] = {"4:4:4", "4:2:2", "4:2:0", "grey", "4:4:0", "4:1:1"};
    return kNames[subsampling];
}

struct Resize {
    const char* name;
    int w, h;
    bool cut;
    double leastPsnr;  // with bilinear and bicubic filters
    int largestDifference;
};

bool Apply(IPlainImage* image, const Resize& resize) {
    return resize.cut ? image->ResizeCut(resize.w, resize.h) : image->ResizeKeepAspect(resize.w, resize.h, 1);
}

// A picture as the JPEG it saves at full quality, decoded: the planar and the bitmap path both end
// in 4:2:0 there.
QImage SavedAtFullQuality(IPlainImage* image) {
    image->SetJpegQuality(100);
    const QByteArray saved = Saved(image, "jpg");
    EXPECT_EQ(JpegSubsampling(saved), TJSAMP_420);
    return QImage::fromData(saved, "jpg");
}

// Resized in its planes against resized as a bitmap, both from the whole decode (a turn to no angle
// makes the bitmap first), for every subsampling, every orientation, odd sizes, fit and cut,
// shrinking and growing, and each filter: the two agree closely. Growing a subsampled picture
// differs most: the bitmap path interpolates the decoder's upsampled chroma, the planar one the
// chroma samples themselves.
TEST(YCbCrPictureTest, ResizedPlanesMatchResizedBitmaps) {
    const Resize resizes[] = {
        {"fit shrink", 97, 97, false, 42, 20},
        {"fit grow", 457, 457, false, 38, 80},
        {"cut shrink", 61, 43, true, 40, 24},
        {"cut grow", 333, 301, true, 37, 80},
    };
    const QImage photo = PhotoLike(301, 203);
    for (int subsampling : {TJSAMP_444, TJSAMP_422, TJSAMP_420, TJSAMP_440, TJSAMP_411}) {
        const QByteArray jpeg = pixtest::JpegWithSubsampling(photo, subsampling, 92);
        ASSERT_EQ(JpegSubsampling(jpeg), subsampling);
        for (uint16_t orientation = 1; orientation <= 8; ++orientation) {
            const QByteArray file = orientation == 1 ? jpeg : pixtest::WithTags(jpeg, Tags{orientation, std::nullopt, {}});
            for (const Resize& resize : resizes)
                for (int mode : {5, 3, 2}) {
                    const std::string what = std::string(SubsamplingName(subsampling)) + ", orientation " +
                                             std::to_string(orientation) + ", " + resize.name + ", mode " + std::to_string(mode);
                    ImageRef planar = Loaded(file), bitmap = Loaded(file);
                    planar->ReserveDecodeSize(0, 0, 0);
                    planar->SetInterpolationMode(mode);
                    bitmap->SetInterpolationMode(mode);
                    ASSERT_TRUE(bitmap->Rotate(0)) << what;
                    ASSERT_TRUE(Apply(planar.get(), resize)) << what;
                    ASSERT_TRUE(Apply(bitmap.get(), resize)) << what;
                    const QImage a = SavedAtFullQuality(planar.get()), b = SavedAtFullQuality(bitmap.get());
                    ASSERT_EQ(a.size(), b.size()) << what;
                    const Difference difference = Compare(a, b);
                    // Nearest neighbour picks other chroma samples at the hard edges.
                    EXPECT_GT(difference.psnr, mode == 5 ? 24.0 : resize.leastPsnr) << what;
                    EXPECT_LE(difference.largest, mode == 5 ? 200 : resize.largestDifference) << what;
                }
        }
    }
}

EncodedPicture Encoded(const QByteArray& file) {
    EncodedPicture encoded;
    EXPECT_TRUE(OpenEncoded(file, "", &encoded));
    return encoded;
}

// Shrunk as the album shrinks its photos, from a decode at a reduced DCT scale, against the bitmap
// path from a decode at the same scale.
TEST(YCbCrPictureTest, ShrinkingFromAReducedDecodeStaysCloseToTheBitmapPath) {
    const QImage photo = PhotoLike(1203, 805);
    for (int subsampling : {TJSAMP_444, TJSAMP_422, TJSAMP_420, TJSAMP_440, TJSAMP_411})
        for (uint16_t orientation : {1, 3, 6, 7}) {
            const std::string what = std::string(SubsamplingName(subsampling)) + ", orientation " + std::to_string(orientation);
            const QByteArray jpeg = pixtest::JpegWithSubsampling(photo, subsampling, 92);
            const QByteArray file = orientation == 1 ? jpeg : pixtest::WithTags(jpeg, Tags{orientation, std::nullopt, {}});
            ImageRef planar = Loaded(file);
            ASSERT_TRUE(planar->ResizeKeepAspect(160, 160, 1)) << what;
            const bool turned = orientation >= 5;
            const PlainSize fit = FitSize(turned ? PlainSize{805, 1203} : PlainSize{1203, 805}, 160, 160);
            const QImage decoded = DecodeJpeg(Encoded(jpeg), turned ? fit.Height : fit.Width, turned ? fit.Width : fit.Height);
            ASSERT_LT(decoded.width(), 1203 / 2) << what;
            QByteArray expected;
            ASSERT_TRUE(
                EncodeJpeg(Resample(Reorient(decoded, orientation), fit.Width, fit.Height, Filter::Bilinear), 100, &expected));
            const Difference difference = Compare(SavedAtFullQuality(planar.get()), QImage::fromData(expected, "jpg"));
            EXPECT_GT(difference.psnr, 38.0) << what;
            EXPECT_LE(difference.largest, 40) << what;
        }
}

// What takes the bitmap path gives exactly today's pictures: JPEGs that are not YCbCr, JPEGs with
// levels to apply and other formats; and what a planar picture meets after its resize (any other
// operation, another format to save in, a picture drawing it) works on the bitmap it converts to
// exactly as on any other.
TEST(YCbCrPictureTest, EverythingElseWorksOnBitmapsAsBefore) {
    const QImage photo = PhotoLike(301, 203);
    const QByteArray ycbcr = pixtest::JpegWithSubsampling(photo, TJSAMP_420, 92);
    const QByteArray levelled = pixtest::WithTags(ycbcr, Tags{std::nullopt, std::vector<uint32_t>{0, 192, 0, 128, 0, 64}, {}});
    const auto shrink = [](IPlainImage* image) { return image->ResizeKeepAspect(97, 97, 1); };
    // Today's bitmap path: the decode at the scale for 97 x 65, filtered to it.
    const auto shrunk = [](QImage decoded) { return Resample(decoded, 97, 65, Filter::Bilinear); };
    // The planar picture of the shrink, as the bitmap it converts to.
    const auto planarShrunk = [&] {
        ImageRef image = Loaded(ycbcr);
        EXPECT_TRUE(image->ResizeKeepAspect(97, 97, 1));
        return QImage::fromData(Saved(image.get(), "png"), "png").convertToFormat(QImage::Format_RGBX8888);
    };
    struct Case {
        const char* name;
        QByteArray file;
        std::function<bool(IPlainImage*)> run;
        std::function<QImage()> expected;
    } cases[] = {
        {"grey JPEG", pixtest::JpegWithSubsampling(photo, TJSAMP_GRAY, 92), shrink,
         [&] { return shrunk(DecodeJpeg(Encoded(pixtest::JpegWithSubsampling(photo, TJSAMP_GRAY, 92)), 97, 65)); }},
        {"CMYK JPEG", pixtest::CmykJpeg(301, 203), shrink,
         [&] { return shrunk(DecodeJpeg(Encoded(pixtest::CmykJpeg(301, 203)), 97, 65)); }},
        {"levels to apply", levelled, shrink,
         [&] {
             QImage decoded = DecodeJpeg(Encoded(ycbcr), 97, 65);
             ChannelLevels levels;
             levels.white = {192, 128, 64};
             ApplyLevels(decoded, levels);
             return shrunk(decoded);
         }},
        {"PNG", pixtest::EncodeWithQt(photo, "png"), shrink,
         [&] { return shrunk(DecodeWithQt(Encoded(pixtest::EncodeWithQt(photo, "png")), 0, 0)); }},
        {"border after the shrink", ycbcr, [&](IPlainImage* image) { return shrink(image) && image->Border(3, 0x336699, 0); },
         [&] { return GrowCanvas(planarShrunk(), 6, 6, 4, ColourToRgba(0x336699)); }},
        {"colours after the shrink", ycbcr, [&](IPlainImage* image) { return shrink(image) && image->HSBCG(10, 20, -10, 5, 30); },
         [&] {
             QImage picture = planarShrunk();
             AdjustHsbcg(picture, 10, 20, -10, 5, 30);
             return picture;
         }},
        {"turned after the shrink", ycbcr, [&](IPlainImage* image) { return shrink(image) && image->Rotate90(); },
         [&] { return Reorient(planarShrunk(), 6); }},
        {"drawn into another picture", ycbcr,
         [&](IPlainImage* image) {
             ImageRef drawn = Loaded(ycbcr);
             const PlainPoint at{5, 7};
             return shrink(drawn.get()) && image->CreateFilled(120, 90, 0xFFFFFF) && image->BitBlit(drawn.get(), &at, 0.5);
         },
         [&] {
             QImage canvas = FilledBitmap(120, 90, ColourToRgba(0xFFFFFF));
             BlendOver(canvas, planarShrunk(), 5, 7, 128, true);
             return canvas;
         }},
    };
    for (const Case& c : cases) {
        ImageRef image = Loaded(c.file);
        ASSERT_TRUE(c.run(image.get())) << c.name;
        const QImage expected = c.expected();
        ASSERT_FALSE(expected.isNull()) << c.name;
        for (const char* type : {"png", "jpg"}) {
            QByteArray written;
            ASSERT_TRUE(FormatForType(type)->encode(expected, 75, &written)) << c.name;
            EXPECT_EQ(Saved(image.get(), type), written) << c.name << " as " << type;
        }
    }
}

// Turned planes convert to the turned bitmap of the unturned planes: the chroma turns with the
// luma, its subsampling transposed, also where an odd side leaves padding that a mirror puts
// before the picture.
TEST(YCbCrPictureTest, TurnedPlanesConvertToTheTurnedBitmap) {
    for (int subsampling : {TJSAMP_444, TJSAMP_422, TJSAMP_420, TJSAMP_440, TJSAMP_411})
        for (const QSize size : {QSize(64, 48), QSize(67, 45)}) {
            const QByteArray jpeg = pixtest::JpegWithSubsampling(PhotoLike(size.width(), size.height()), subsampling, 92);
            const std::shared_ptr<YCbCrPicture> planes = DecodeJpegPlanes(Encoded(jpeg), 0, 0);
            ASSERT_TRUE(planes);
            const QImage upright = PlanesToBitmap(*planes);
            for (int orientation = 2; orientation <= 8; ++orientation) {
                const std::string what = std::string(SubsamplingName(subsampling)) + ", " + std::to_string(size.width()) +
                                         " wide, orientation " + std::to_string(orientation);
                const std::shared_ptr<YCbCrPicture> turned = ReorientPlanes(*planes, orientation);
                ASSERT_TRUE(turned) << what;
                const bool transposed = orientation >= 5;
                EXPECT_EQ(turned->ChromaAcross(), transposed ? planes->ChromaDown() : planes->ChromaAcross()) << what;
                const QImage converted = PlanesToBitmap(*turned);
                ASSERT_EQ(converted.size(), transposed ? upright.size().transposed() : upright.size()) << what;
                const Difference difference = Compare(converted, Reorient(upright, orientation));
                // Chroma subsampled in a way libjpeg-turbo has no layout for is resampled first.
                const bool resampled = !JpegKnowsSubsampling(turned->ChromaAcross(), turned->ChromaDown());
                EXPECT_GT(difference.psnr, resampled ? 38.0 : 50.0) << what;
                EXPECT_LE(difference.largest, resampled ? 60 : 6) << what;
            }
        }
}

// The largest difference between the samples of two pictures' planes of one layout.
int LargestSampleDifference(const YCbCrPicture& a, const YCbCrPicture& b) {
    int largest = 0;
    for (int plane : {YCbCrPicture::kLuma, YCbCrPicture::kBlue, YCbCrPicture::kRed})
        for (int y = 0; y < a.PlaneHeight(plane); ++y)
            for (int x = 0; x < a.PlaneWidth(plane); ++x)
                largest =
                    std::max(largest, std::abs(a.Bits(plane)[y * a.Stride(plane) + x] - b.Bits(plane)[y * b.Stride(plane) + x]));
    return largest;
}

// Each thread encodes planes into the buffer it kept from earlier pictures, larger or smaller, or
// a picture too large to keep one for into one of its own: the bytes are those a fresh thread
// writes, and decode to the planes they were written from.
TEST(YCbCrPictureTest, PlanesEncodedInTurnAreThoseOfAFreshThread) {
    const std::shared_ptr<YCbCrPicture> source =
        DecodeJpegPlanes(Encoded(pixtest::JpegWithSubsampling(PhotoLike(1200, 900), TJSAMP_420, 92)), 0, 0);
    ASSERT_TRUE(source);
    for (const QSize size : {QSize(8, 6), QSize(1600, 1200), QSize(41, 31), QSize(4000, 3000), QSize(1601, 1201)}) {
        const std::shared_ptr<YCbCrPicture> planes =
            ResizePlanes(*source, WholePicture(*source), size.width(), size.height(), Filter::Bilinear);
        ASSERT_TRUE(planes && IsJpegReady(*planes));
        QByteArray inTurn, fresh;
        ASSERT_TRUE(EncodeJpegPlanes(*planes, 100, &inTurn)) << size.width();
        std::thread([&] { EXPECT_TRUE(EncodeJpegPlanes(*planes, 100, &fresh)); }).join();
        EXPECT_EQ(inTurn, fresh) << size.width();
        const std::shared_ptr<YCbCrPicture> back = DecodeJpegPlanes(Encoded(inTurn), 0, 0);
        ASSERT_TRUE(back);
        ASSERT_EQ(QSize(back->Width(), back->Height()), size);
        EXPECT_LE(LargestSampleDifference(*back, *planes), 3) << size.width();
    }
}

// A picture decoded into planes for one image and needed as a bitmap of that size by others is
// converted once for all of them; one decoded as a bitmap first is resized from that bitmap.
TEST(YCbCrPictureTest, OneDecodeServesPlanesAndBitmaps) {
    const QByteArray jpeg = pixtest::JpegWithSubsampling(PhotoLike(301, 203), TJSAMP_422, 92);
    {
        ImageRef source = Loaded(jpeg);
        source->ReserveDecodeSize(0, 0, 0);
        const int before = PictureDecodes();
        ImageRef grown(source->GetWorkingImage()), first(source->GetWorkingImage()), second(source->GetWorkingImage());
        ASSERT_TRUE(grown->ResizeKeepAspect(400, 400, 1));
        ASSERT_TRUE(first->HSBCG(0, 10, 0, 0, 0));
        ASSERT_TRUE(second->HSBCG(0, 10, 0, 0, 0));
        EXPECT_EQ(PictureDecodes() - before, 1);
        EXPECT_EQ(Saved(first.get(), "png"), Saved(second.get(), "png"));
    }
    ImageRef source = Loaded(jpeg), reference = Loaded(jpeg);
    const int before = PictureDecodes();
    ImageRef coloured(source->GetWorkingImage()), shrunk(source->GetWorkingImage());
    ASSERT_TRUE(coloured->HSBCG(0, 10, 0, 0, 0));
    ASSERT_TRUE(shrunk->ResizeKeepAspect(97, 97, 1));
    EXPECT_EQ(PictureDecodes() - before, 1);
    ASSERT_TRUE(reference->Rotate(0));
    ASSERT_TRUE(reference->ResizeKeepAspect(97, 97, 1));
    EXPECT_EQ(Saved(shrunk.get(), "jpg"), Saved(reference.get(), "jpg"));
}

// Images of one picture on several threads, some resizing it and some needing its bitmap, share
// one decode, whichever comes first.
TEST(YCbCrPictureTest, PlanesAndBitmapsOfOnePictureOnSeveralThreads) {
    const QByteArray jpeg = pixtest::JpegWithSubsampling(PhotoLike(601, 403), TJSAMP_420, 92);
    for (int round = 0; round < 4; ++round) {
        ImageRef source = Loaded(jpeg);
        source->ReserveDecodeSize(0, 0, 0);
        const int before = PictureDecodes();
        std::vector<ImageRef> working;
        for (int i = 0; i < 6; ++i) working.emplace_back(source->GetWorkingImage());
        std::vector<QByteArray> saved(working.size());
        std::vector<std::thread> threads;
        for (size_t i = 0; i < working.size(); ++i)
            threads.emplace_back([&, i] {
                IPlainImage* image = working[i].get();
                const bool done = i % 2 ? image->ResizeCut(100 + static_cast<int>(i), 80) : image->Sharpen(50);
                if (done) saved[i] = Saved(image, "jpg");
            });
        for (std::thread& thread : threads) thread.join();
        EXPECT_EQ(PictureDecodes() - before, 1);
        for (size_t i = 0; i < saved.size(); ++i) EXPECT_FALSE(saved[i].isEmpty()) << i;
        EXPECT_EQ(saved[0], saved[2]);
    }
}

// Planes come from the bitmaps' buffers: counted while alive, and once freed kept for the next
// picture, whose planes then fill pages that are already there.
TEST(YCbCrPictureTest, PlanesTakeTheBitmapsBuffers) {
    const auto faults = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_minflt;
    };
    const auto fill = [](YCbCrPicture& picture, uint8_t value) {
        for (int plane : {YCbCrPicture::kLuma, YCbCrPicture::kBlue, YCbCrPicture::kRed})
            memset(picture.Bits(plane), value, static_cast<size_t>(picture.Stride(plane)) * picture.PlaneHeight(plane));
    };
    const int64_t live = LiveBitmapBytes();
    std::shared_ptr<YCbCrPicture> planes = YCbCrPicture::New(2001, 1501, 2, 2);
    ASSERT_TRUE(planes);
    EXPECT_EQ(planes->Bytes(), 2002 * 1502 + 2 * 1001 * 751);
    EXPECT_EQ(planes->Bytes(), YCbCrPicture::BytesFor(2001, 1501, 2, 2));
    EXPECT_GE(LiveBitmapBytes() - live, planes->Bytes());
    fill(*planes, 1);
    planes.reset();
    EXPECT_EQ(LiveBitmapBytes(), live);
    planes = YCbCrPicture::New(2001, 1501, 2, 2);
    ASSERT_TRUE(planes);
    const auto before = faults();
    fill(*planes, 2);
    EXPECT_LT(faults() - before, planes->Bytes() / 4096 / 4);
    EXPECT_FALSE(YCbCrPicture::New(70000, 10, 2, 2));
}

}  // namespace

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <functional>

#include "psd_file_builder.h"
#include "stratum.h"
#include "stream.h"
#include "test_support.h"

namespace {

using psdtest::Bytes;
using psdtest::PsdFile;
using psdtest::Serialize;

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

struct Outcome {
    bool opened = false;
    bool read = false;
    QImage picture;
};

// Opens, reads and closes a file the way the image loader does, keeping a copy of the picture.
Outcome LoadFromStream(IStream* stream) {
    Outcome outcome;
    PsdSource source{stream, nullptr, nullptr};
    outcome.opened = OpenSrcPSD(&source);
    if (outcome.opened) outcome.read = ReadSrcPSD(&source);
    if (outcome.read) outcome.picture = *source.bitmap;
    EXPECT_TRUE(CloseSrcPSD(&source));
    EXPECT_EQ(source.state, nullptr);
    EXPECT_EQ(source.bitmap, nullptr);
    return outcome;
}

Outcome Load(const Bytes& file) {
    StreamRef stream(CreateMemoryStream(file));
    return LoadFromStream(stream.get());
}

std::vector<QRgb> Pixels(const QImage& picture) {
    std::vector<QRgb> pixels;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) pixels.push_back(picture.pixel(x, y));
    }
    return pixels;
}

// A file with planar colour table red i, green 255 - i, blue 7i.
Bytes IndexedColourTable() {
    Bytes table(768);
    for (int i = 0; i < 256; ++i) {
        table[i] = uint8_t(i);
        table[256 + i] = uint8_t(255 - i);
        table[512 + i] = uint8_t(i * 7);
    }
    return table;
}

enum Mode : uint16_t { kBitmap = 0, kGrayscale = 1, kIndexed = 2, kRgb = 3, kDuotone = 8, kLab = 9 };

PsdFile MakeFile(uint16_t mode, uint16_t channels, uint16_t depth, uint32_t width, uint32_t height,
                 uint16_t compression = 0, std::vector<Bytes> rows = {}) {
    PsdFile file;
    file.mode = mode;
    file.channels = channels;
    file.depth = depth;
    file.width = width;
    file.height = height;
    file.compression = compression;
    file.rows = std::move(rows);
    return file;
}

struct ModeCase {
    const char* name;
    PsdFile file;
    QImage::Format format;
    std::vector<QRgb> pixels;
};

std::vector<ModeCase> ModeCases() {
    const std::vector<Bytes> rgbRows = {
        {200, 0}, {10, 255},  // red
        {100, 0}, {20, 255},  // green
        {50, 0}, {30, 0},     // blue
    };
    const std::vector<Bytes> alphaRows = {{255, 0}, {128, 64}};
    std::vector<Bytes> rgbaRows = rgbRows;
    rgbaRows.insert(rgbaRows.end(), alphaRows.begin(), alphaRows.end());
    std::vector<Bytes> fiveChannelRows = rgbaRows;
    fiveChannelRows.insert(fiveChannelRows.end(), {{9, 9}, {9, 9}});
    // The same samples at 16 bits, with low bytes that must not show.
    std::vector<Bytes> rgb16Rows;
    for (const Bytes& row : rgbRows) rgb16Rows.push_back({row[0], 0x11, row[1], 0xFE});

    const std::vector<QRgb> rgbPixels = {qRgb(200, 100, 50), qRgb(0, 0, 0), qRgb(10, 20, 30), qRgb(255, 255, 0)};
    const std::vector<QRgb> rgbaPixels = {qRgba(200, 100, 50, 255), qRgba(0, 0, 0, 0), qRgba(10, 20, 30, 128),
                                          qRgba(255, 255, 0, 64)};

    Bytes grayRow0, grayRow1;
    std::vector<QRgb> grayPixels;
    for (int x = 0; x < 10; ++x) grayRow0.push_back(uint8_t(x * 10));
    for (int x = 0; x < 10; ++x) grayRow1.push_back(uint8_t(255 - x * 9));
    for (uint8_t v : grayRow0) grayPixels.push_back(qRgb(v, v, v));
    for (uint8_t v : grayRow1) grayPixels.push_back(qRgb(v, v, v));

    PsdFile duotone = MakeFile(kDuotone, 1, 8, 10, 2, 0, {grayRow0, grayRow1});
    duotone.colourModeData = Bytes(40, 0x5A);
    PsdFile indexed = MakeFile(kIndexed, 1, 8, 3, 2, 0, {{0, 1, 200}, {255, 128, 7}});
    indexed.colourModeData = IndexedColourTable();
    auto entry = [](int i) { return qRgb(i, 255 - i, (i * 7) & 255); };

    return {
        {"bitmap of width 10", MakeFile(kBitmap, 1, 1, 10, 2, 0, {{0xA0, 0x40}, {0xFF, 0xC0}}), QImage::Format_Mono,
         {kBlack, kWhite, kBlack, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kBlack,
          kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack}},
        {"grayscale of width 10", MakeFile(kGrayscale, 1, 8, 10, 2, 0, {grayRow0, grayRow1}), QImage::Format_Indexed8,
         grayPixels},
        {"grayscale with alpha", MakeFile(kGrayscale, 2, 8, 10, 2, 0, {grayRow0, grayRow1, Bytes(10, 0), Bytes(10, 0)}),
         QImage::Format_Indexed8, grayPixels},
        {"duotone", duotone, QImage::Format_Indexed8, grayPixels},
        {"indexed", indexed, QImage::Format_Indexed8,
         {entry(0), entry(1), entry(200), entry(255), entry(128), entry(7)}},
        {"RGB", MakeFile(kRgb, 3, 8, 2, 2, 0, rgbRows), QImage::Format_RGB888, rgbPixels},
        {"RGB with alpha", MakeFile(kRgb, 4, 8, 2, 2, 0, rgbaRows), QImage::Format_RGBA8888, rgbaPixels},
        {"RGB with alpha and an extra channel", MakeFile(kRgb, 5, 8, 2, 2, 0, fiveChannelRows), QImage::Format_RGBA8888,
         rgbaPixels},
        {"RGB of 16 bits", MakeFile(kRgb, 3, 16, 2, 2, 0, rgb16Rows), QImage::Format_RGB888, rgbPixels},
    };
}

TEST(PsdModes, EveryModeReadsItsPixelsRawAndPacked) {
    for (const ModeCase& mode : ModeCases()) {
        for (uint16_t compression : {0, 1}) {
            SCOPED_TRACE(std::string(mode.name) + (compression ? ", PackBits" : ", raw"));
            PsdFile file = mode.file;
            file.compression = compression;
            Outcome outcome = Load(Serialize(file));
            ASSERT_TRUE(outcome.opened);
            ASSERT_TRUE(outcome.read);
            EXPECT_EQ(outcome.picture.format(), mode.format);
            EXPECT_EQ(outcome.picture.size(), QSize(int(file.width), int(file.height)));
            EXPECT_EQ(Pixels(outcome.picture), mode.pixels);
        }
    }
}

TEST(PsdModes, Grayscale16KeepsItsSamplesInNativeOrder) {
    for (uint16_t compression : {0, 1}) {
        PsdFile file = MakeFile(kGrayscale, 1, 16, 3, 2, compression,
                                {{0x01, 0x02, 0xFF, 0xFE, 0x80, 0x00}, {0x00, 0x00, 0xFF, 0xFF, 0x12, 0x34}});
        Outcome outcome = Load(Serialize(file));
        ASSERT_TRUE(outcome.read);
        ASSERT_EQ(outcome.picture.format(), QImage::Format_Grayscale16);
        auto row = [&](int y) {
            const auto* samples = reinterpret_cast<const uint16_t*>(outcome.picture.constScanLine(y));
            return std::vector<uint16_t>(samples, samples + 3);
        };
        EXPECT_EQ(row(0), (std::vector<uint16_t>{0x0102, 0xFFFE, 0x8000}));
        EXPECT_EQ(row(1), (std::vector<uint16_t>{0x0000, 0xFFFF, 0x1234}));
    }
}

// Lab samples L, a, b of white, black, middle gray, and of sRGB red, green and blue.
TEST(PsdModes, LabBecomesSrgb) {
    const std::vector<Bytes> lab8 = {
        {255, 0, 128}, {138, 223, 75},    // L
        {128, 128, 128}, {209, 49, 196},  // a
        {128, 128, 128}, {198, 209, 16},  // b
        {255, 10, 20}, {30, 40, 50},      // alpha
    };
    const QRgb expected[] = {qRgba(255, 255, 255, 255), qRgba(0, 0, 0, 10), qRgba(119, 119, 119, 20),
                             qRgba(255, 0, 0, 30),      qRgba(0, 255, 0, 40), qRgba(0, 0, 255, 50)};
    for (uint16_t depth : {8, 16}) {
        for (uint16_t compression : {0, 1}) {
            SCOPED_TRACE(std::to_string(depth) + " bits, compression " + std::to_string(compression));
            PsdFile file = MakeFile(kLab, 4, depth, 3, 2, compression);
            for (const Bytes& row : lab8) {
                file.rows.push_back(depth == 8 ? row : Bytes{row[0], 0x7F, row[1], 0x80, row[2], 0xFF});
            }
            Outcome outcome = Load(Serialize(file));
            ASSERT_TRUE(outcome.read);
            ASSERT_EQ(outcome.picture.format(), QImage::Format_RGBA8888);
            EXPECT_EQ(outcome.picture.pixel(0, 0), expected[0]);
            EXPECT_EQ(outcome.picture.pixel(1, 0), expected[1]);
            for (int i = 0; i < 6; ++i) {
                SCOPED_TRACE(i);
                const QRgb got = outcome.picture.pixel(i % 3, i / 3);
                EXPECT_LE(std::abs(qRed(got) - qRed(expected[i])), 3);
                EXPECT_LE(std::abs(qGreen(got) - qGreen(expected[i])), 3);
                EXPECT_LE(std::abs(qBlue(got) - qBlue(expected[i])), 3);
                EXPECT_EQ(qAlpha(got), qAlpha(expected[i]));
            }
        }
    }
}

// A picture of several packets per row, read through a file on disk.
TEST(PsdModes, LargerPackedPictureReadsFromAFile) {
    PsdFile file = MakeFile(kRgb, 3, 8, 301, 40, 1);
    for (int c = 0; c < 3; ++c) {
        for (uint32_t y = 0; y < file.height; ++y) {
            Bytes row(file.width);
            for (uint32_t x = 0; x < file.width; ++x) row[x] = uint8_t(x < 150 ? c * 60 + y : x * (c + 1) + y);
            file.rows.push_back(row);
        }
    }
    qvtest::TempFolder temp;
    const Bytes bytes = Serialize(file);
    qvtest::WriteFile(temp / "big.psd", std::string(bytes.begin(), bytes.end()));
    StreamRef stream(OpenFileStream(temp / "big.psd", FileMode::Read));
    ASSERT_TRUE(stream);
    Outcome outcome = LoadFromStream(stream.get());
    ASSERT_TRUE(outcome.read);
    for (uint32_t y = 0; y < file.height; ++y) {
        for (uint32_t x = 0; x < file.width; ++x) {
            const QRgb want = qRgb(file.rows[y][x], file.rows[file.height + y][x], file.rows[2 * file.height + y][x]);
            ASSERT_EQ(outcome.picture.pixel(int(x), int(y)), want) << x << "," << y;
        }
    }
}

TEST(PsdModes, FileNeedNotStartTheStream) {
    const Bytes psd = Serialize(MakeFile(kRgb, 4, 8, 3, 2, 1));
    Bytes bytes = {'j', 'u', 'n', 'k', '!'};
    bytes.insert(bytes.end(), psd.begin(), psd.end());
    StreamRef stream(CreateMemoryStream(bytes));
    ASSERT_EQ(stream->Seek(5, SeekOrigin::Begin, nullptr), S_OK);
    Outcome outcome = LoadFromStream(stream.get());
    ASSERT_TRUE(outcome.read);
    EXPECT_EQ(outcome.picture, Load(psd).picture);
}

TEST(PsdModes, LargestWidthAndHeightAreRead) {
    for (auto [width, height] : {std::pair{30000u, 1u}, std::pair{1u, 30000u}}) {
        PsdFile file = MakeFile(kGrayscale, 1, 8, width, height, 1);
        Outcome outcome = Load(Serialize(file));
        ASSERT_TRUE(outcome.read);
        EXPECT_EQ(outcome.picture.size(), QSize(int(width), int(height)));
    }
}

// Packed rows of a 4-pixel grayscale picture whose first row is sound.
TEST(PsdPackBits, DamagedRowsStayWithinTheirRow) {
    const struct {
        const char* name;
        Bytes packed;
        Bytes row;
    } cases[] = {
        {"literal and repeat", {0x01, 5, 6, 0xFF, 7}, {5, 6, 7, 7}},
        {"no-op packets are skipped", {0x80, 0xFD, 9, 0x80}, {9, 9, 9, 9}},
        {"repeat past the row", {0x81, 3}, {3, 3, 3, 3}},
        {"literal past the row", {0x07, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4}},
        {"literal cut short by the row's data", {0x05, 1, 2}, {1, 2, 0, 0}},
        {"repeat without its byte", {0x00, 4, 0xFE}, {4, 0, 0, 0}},
        {"row that ends early", {0xFF, 8, 0x80}, {8, 8, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PsdFile file = MakeFile(kGrayscale, 1, 8, 4, 2, 1, {{0x03, 10, 20, 30, 40}, c.packed});
        file.prepacked = true;
        Outcome outcome = Load(Serialize(file));
        ASSERT_TRUE(outcome.read);
        for (int y = 0; y < 2; ++y) {
            const uint8_t* line = outcome.picture.constScanLine(y);
            EXPECT_EQ(Bytes(line, line + 4), y == 0 ? (Bytes{10, 20, 30, 40}) : c.row);
        }
    }
}

TEST(PsdRefusals, UnreadFilesAreRefusedOnOpen) {
    const struct {
        const char* name;
        std::function<void(PsdFile&)> change;
    } cases[] = {
        {"another signature", [](PsdFile& f) { f.signature = "8BPB"; }},
        {"version 2", [](PsdFile& f) { f.version = 2; }},
        {"version 0", [](PsdFile& f) { f.version = 0; }},
        {"CMYK", [](PsdFile& f) { f.mode = 4; f.channels = 4; }},
        {"multichannel", [](PsdFile& f) { f.mode = 7; }},
        {"unknown mode", [](PsdFile& f) { f.mode = 10; }},
        {"bitmap of three channels", [](PsdFile& f) { f.mode = kBitmap; f.depth = 1; }},
        {"bitmap of 8 bits", [](PsdFile& f) { f.mode = kBitmap; f.channels = 1; }},
        {"grayscale of 1 bit", [](PsdFile& f) { f.mode = kGrayscale; f.channels = 1; f.depth = 1; }},
        {"grayscale of 32 bits", [](PsdFile& f) { f.mode = kGrayscale; f.channels = 1; f.depth = 32; }},
        {"indexed of 16 bits",
         [](PsdFile& f) { f.mode = kIndexed; f.channels = 1; f.depth = 16; f.colourModeData = IndexedColourTable(); }},
        {"indexed of two channels",
         [](PsdFile& f) { f.mode = kIndexed; f.channels = 2; f.colourModeData = IndexedColourTable(); }},
        {"indexed table of 767 bytes",
         [](PsdFile& f) { f.mode = kIndexed; f.channels = 1; f.colourModeData = Bytes(767); }},
        {"indexed table of 769 bytes",
         [](PsdFile& f) { f.mode = kIndexed; f.channels = 1; f.colourModeData = Bytes(769); }},
        {"RGB of 1 bit", [](PsdFile& f) { f.depth = 1; }},
        {"RGB of 32 bits", [](PsdFile& f) { f.depth = 32; }},
        {"RGB of 7 bits", [](PsdFile& f) { f.depth = 7; }},
        {"RGB of two channels", [](PsdFile& f) { f.channels = 2; }},
        {"Lab of 32 bits", [](PsdFile& f) { f.mode = kLab; f.depth = 32; }},
        {"no channels", [](PsdFile& f) { f.channels = 0; }},
        {"57 channels", [](PsdFile& f) { f.channels = 57; }},
        {"width 0", [](PsdFile& f) { f.width = 0; }},
        {"width 30001", [](PsdFile& f) { f.width = 30001; }},
        {"height 0", [](PsdFile& f) { f.height = 0; }},
        {"height 30001", [](PsdFile& f) { f.height = 30001; }},
        {"ZIP compression", [](PsdFile& f) { f.compression = 2; }},
        {"ZIP compression with prediction", [](PsdFile& f) { f.compression = 3; }},
        {"colour mode data past the end", [](PsdFile& f) { f.colourModeLength = 0xFFFFFFFF; }},
        {"image resources past the end", [](PsdFile& f) { f.resourcesLength = 0xFFFFFFFF; }},
        {"layers past the end", [](PsdFile& f) { f.layersLength = 0xFFFFFFFF; }},
        {"raw data one byte short", [](PsdFile& f) { f.rows = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11}}; }},
        {"row counts past the end", [](PsdFile& f) { f.compression = 1; f.rowCounts = {2, 2, 2, 2, 2, 0xFFFF}; }},
        {"row packed into too few bytes",
         [](PsdFile& f) {
             f.compression = 1;
             f.prepacked = true;
             f.rows = std::vector<Bytes>(6, {0xFF, 0});
             f.rowCounts = {1};
         }},
        {"huge picture without its row counts",
         [](PsdFile& f) { f.compression = 1; f.width = 30000; f.height = 30000; f.rows = {{0x81, 0}}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PsdFile file = MakeFile(kRgb, 3, 8, 2, 2);
        c.change(file);
        EXPECT_FALSE(Load(Serialize(file)).opened);
    }
}

TEST(PsdRefusals, EveryTruncationIsRefusedOnOpen) {
    for (uint16_t compression : {0, 1}) {
        const PsdFile file = MakeFile(kRgb, 4, 8, 5, 3, compression);
        const Bytes whole = Serialize(file);
        ASSERT_TRUE(Load(whole).read);
        for (size_t length = 0; length < whole.size(); ++length) {
            SCOPED_TRACE(length);
            EXPECT_FALSE(Load(Bytes(whole.begin(), whole.begin() + long(length))).opened);
        }
    }
}

// Reads from the memory stream until `failAt`, then fails every read.
class FailingStream final : public IStream {
public:
    FailingStream(Bytes bytes, uint64_t failAt) : inner_(CreateMemoryStream(std::move(bytes))), failAt_(failAt) {}
    uint32_t AddRef() override { return ++references_; }
    uint32_t Release() override {
        const uint32_t left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT Read(void* buffer, size_t size, size_t* read) override {
        uint64_t position = 0;
        inner_->Seek(0, SeekOrigin::Current, &position);
        if (position + size > failAt_) {
            if (read) *read = 0;
            return STG_E_READFAULT;
        }
        return inner_->Read(buffer, size, read);
    }
    HRESULT Write(const void*, size_t, size_t*) override { return STG_E_ACCESSDENIED; }
    HRESULT Seek(int64_t offset, SeekOrigin origin, uint64_t* position) override {
        return inner_->Seek(offset, origin, position);
    }
    HRESULT SetSize(uint64_t) override { return STG_E_ACCESSDENIED; }
    HRESULT GetSize(uint64_t* size) override { return inner_->GetSize(size); }
    HRESULT Commit() override { return S_OK; }

private:
    ~FailingStream() override = default;
    StreamRef inner_;
    uint64_t failAt_;
    uint32_t references_ = 1;
};

TEST(PsdLifecycle, ReadFailureLeavesNoBitmap) {
    for (uint16_t compression : {0, 1}) {
        const PsdFile file = MakeFile(kRgb, 3, 8, 4, 4, compression);
        const Bytes bytes = Serialize(file);
        StreamRef stream(new FailingStream(bytes, bytes.size() - 3));
        PsdSource source{stream.get(), nullptr, nullptr};
        ASSERT_TRUE(OpenSrcPSD(&source));
        EXPECT_FALSE(ReadSrcPSD(&source));
        EXPECT_EQ(source.bitmap, nullptr);
        EXPECT_TRUE(CloseSrcPSD(&source));
    }
}

TEST(PsdLifecycle, CallsOutOfOrderFailWithoutLeaking) {
    StreamRef stream(CreateMemoryStream(Serialize(MakeFile(kRgb, 3, 8, 2, 2))));

    PsdSource unopened{stream.get(), nullptr, nullptr};
    EXPECT_FALSE(ReadSrcPSD(&unopened));
    EXPECT_TRUE(CloseSrcPSD(&unopened));
    EXPECT_TRUE(CloseSrcPSD(nullptr));
    EXPECT_FALSE(OpenSrcPSD(nullptr));
    PsdSource noStream{nullptr, nullptr, nullptr};
    EXPECT_FALSE(OpenSrcPSD(&noStream));

    PsdSource source{stream.get(), nullptr, nullptr};
    ASSERT_TRUE(OpenSrcPSD(&source));
    PsdPicture* state = source.state;
    EXPECT_FALSE(OpenSrcPSD(&source));
    EXPECT_EQ(source.state, state);
    ASSERT_TRUE(ReadSrcPSD(&source));
    QImage* bitmap = source.bitmap;
    EXPECT_FALSE(ReadSrcPSD(&source));
    EXPECT_EQ(source.bitmap, bitmap);
    QImage kept = *source.bitmap;
    EXPECT_TRUE(CloseSrcPSD(&source));
    EXPECT_EQ(source.state, nullptr);
    EXPECT_EQ(source.bitmap, nullptr);
    EXPECT_TRUE(CloseSrcPSD(&source));
    EXPECT_EQ(kept.size(), QSize(2, 2));
}

}  // namespace

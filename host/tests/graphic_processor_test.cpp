#include "graphic_processor.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <thread>
#include <vector>

#include "picture_fixtures.h"
#include "plain_image_object.h"
#include "stream.h"
#include "test_support.h"

using pixtest::Contents;
using pixtest::EncodeWithQt;
using pixtest::MemoryStream;
using pixtest::SolidBitmap;

namespace {

QVParamValue Number(int value) {
    QVParamValue v;
    v.Number = value;
    return v;
}

QVParamValue Text(const std::string& text) {
    QVParamValue v;
    v.String = text.c_str();
    v.Type = QV_STRING;
    return v;
}

// An operation as a page gives it: ParamCount from the table, then the arguments written.
OpInfo Op(CGProcessor& processor, const char* name, std::vector<QVParamValue> args = {}) {
    OpInfo op;
    op.Name = name;
    qv_vector<QVParamType> types;
    processor.GetOperationParams(&op, &types);
    for (const QVParamValue& arg : args) op.Params.PushBack(arg);
    return op;
}

struct Output {
    StreamRef stream{CreateMemoryStream()};
    QVImageStream target;
    explicit Output(const char* format = "jpg") {
        target.Format = format;
        target.Stream = stream.get();
    }
    QImage Picture() { return QImage::fromData(Contents(stream.get())); }
};

class GraphicProcessorTest : public testing::Test {
protected:
    void SetUp() override {
        stampPath = folder / "stamp.png";
        qvtest::WriteFile(stampPath, EncodeWithQt(SolidBitmap(8, 8, 0xFFFFFFFF), "png").toStdString());
        photo = EncodeWithQt(SolidBitmap(400, 300, 0x3366CCFF), "jpg");
    }

    IPlainImage* LoadPhoto(const QByteArray* side = nullptr) {
        StreamRef picture = MemoryStream(photo);
        StreamRef sideStream = side ? MemoryStream(*side) : StreamRef();
        QVImageStream source;
        source.Format = "jpg";
        source.Stream = picture.get();
        source.ExifStream = sideStream.get();
        return processor.LoadImage(&source);
    }

    HRESULT Run(std::vector<OpInfo> ops, Output& out, bool withPhoto = true) {
        qv_stack<OpInfo> list;
        for (OpInfo& op : ops) list.Append(op);
        IPlainImage* source = withPhoto ? LoadPhoto() : nullptr;
        const HRESULT result = processor.Execute(source, &list, &out.target);
        if (source) {
            EXPECT_EQ(source->Release(), 0) << "Execute keeps no reference of its source";
        }
        remaining = list.Count;
        return result;
    }

    std::string LastName() {
        qv_string name;
        processor.GetLastOperationName(&name);
        return name.str();
    }

    qvtest::TempFolder folder;
    std::string stampPath;
    QByteArray photo;
    CGProcessor processor;
    int remaining = 0;
};

TEST_F(GraphicProcessorTest, OperationsAreFoundWithoutRegardToCase) {
    struct Case {
        const char* name;
        bool found;
        int count;
        std::vector<QVParamType> types;
    } cases[] = {
        {"flipvert", true, 0, {}},
        {"FLIPVER", true, 0, {}},
        {"TextOut", true, 7, {QV_STRING, QV_STRING, QV_INT, QV_INT, QV_INT, QV_INT, QV_COLOR}},
        {"resizefitto", true, 4, {QV_INT, QV_INT, QV_COLOR, QV_INT}},
        {"AddTextWatermark", true, 6, {QV_STRING, QV_STRING, QV_INT, QV_INT, QV_INT, QV_COLOR}},
        {"Unknown", false, -7, {QV_SLIDER}},
        {"", false, -7, {QV_SLIDER}},
    };
    for (const Case& c : cases) {
        OpInfo op;
        op.Name = c.name;
        op.ParamCount = -7;
        qv_vector<QVParamType> types;
        types.PushBack(QV_SLIDER);  // kept: the vector is appended to
        EXPECT_EQ(processor.GetOperationParams(&op, &types), c.found) << c.name;
        EXPECT_EQ(op.ParamCount, c.count) << c.name;
        std::vector<QVParamType> got(types.begin(), types.end());
        std::vector<QVParamType> expected = c.types;
        if (c.found) expected.insert(expected.begin(), QV_SLIDER);
        EXPECT_EQ(got, expected) << c.name;
    }
}

TEST_F(GraphicProcessorTest, EveryOperationRunsOnARealPicture) {
    const std::string stamp = stampPath;
    struct Case {
        const char* name;
        std::vector<QVParamValue> args;
        HRESULT result;
        int width, height;  // of the saved picture; 0 when nothing is saved
    } cases[] = {
        {"Load", {Text("1")}, S_OK, 400, 300},
        {"LoadThumbnail", {Text("1"), Number(60), Number(50)}, S_OK, 60, 50},
        {"LoadThumbnail", {Text("1"), Number(60)}, E_FAIL, 0, 0},
        {"CreateImage", {Text(""), Number(64), Number(32), Number(0xFF0000)}, S_OK, 64, 32},
        {"CreateImage", {Text(""), Number(0), Number(32), Number(0)}, E_FAIL, 0, 0},
        {"Resize", {Number(100), Number(80)}, S_OK, 100, 80},
        {"Resize", {}, E_FAIL, 0, 0},
        {"Resize", {Number(4001), Number(80)}, E_FAIL, 0, 0},
        {"ResizeIfMore", {Number(400), Number(400)}, S_OK, 400, 300},
        {"ResizeIfMore", {Number(200), Number(400)}, S_OK, 200, 150},
        {"ResizeKeepAsp", {Number(200), Number(200)}, S_OK, 200, 150},
        {"Gray", {}, S_OK, 400, 300},
        {"Sepia", {}, S_OK, 400, 300},
        {"Colorize", {Number(0), Number(0x808080), Number(0xFFFFFF)}, S_OK, 400, 300},
        {"Colorize", {Number(0)}, E_FAIL, 0, 0},
        {"TextOut", {Text("Hello"), Text("Arial"), Number(12), Number(4), Number(100), Number(100), Number(0xFF0000)}, S_OK, 400, 300},
        {"TextOut1", {Text("Hello"), Text("Verdana"), Number(12), Number(0), Number(0), Number(0), Number(0)}, S_OK, 400, 300},
        {"TextOut", {Text("Hello"), Text("Arial"), Number(12)}, E_FAIL, 0, 0},
        {"Rotate", {Number(-90)}, S_OK, 300, 400},
        {"Rotate", {Number(450)}, S_OK, 300, 400},
        {"Rotate", {Number(360)}, S_OK, 400, 300},
        {"Rotate", {}, E_FAIL, 0, 0},
        {"Rotate90", {}, S_OK, 300, 400},
        {"Rotate180", {}, S_OK, 400, 300},
        {"Rotate270", {}, S_OK, 300, 400},
        {"AutoLevels", {}, S_OK, 400, 300},
        {"FlipVert", {}, S_OK, 400, 300},
        {"FlipVer", {}, S_OK, 400, 300},
        {"FlipHor", {}, S_OK, 400, 300},
        {"Border", {Number(0)}, S_OK, 400, 300},
        {"Border", {Number(5)}, S_OK, 410, 310},
        {"Border", {Number(5), Number(0xFF0000), Number(1)}, S_OK, 400, 300},
        {"Border", {Number(1001)}, E_FAIL, 0, 0},
        {"Border", {}, E_FAIL, 0, 0},
        {"RoundedBorder", {Number(5), Number(0), Number(12)}, S_OK, 410, 310},
        {"ResizeCanvas", {Number(10), Number(20)}, S_OK, 410, 320},
        {"ResizeCanvas", {Number(10)}, E_FAIL, 0, 0},
        {"ResizeCanvas", {Number(0), Number(20)}, E_FAIL, 0, 0},
        {"AddImage", {Text(stamp), Number(10), Number(10)}, S_OK, 400, 300},
        {"AddImage", {Text(stamp), Number(10)}, E_FAIL, 0, 0},
        {"AddImage", {Text("/no/such.png"), Number(10), Number(10)}, E_FAIL, 0, 0},
        {"AddWatermark", {Text(stamp)}, S_OK, 400, 300},
        {"AddWatermark", {}, E_FAIL, 0, 0},
        {"SetBgColor", {Number(0xFF0000)}, S_OK, 400, 300},
        {"SetBgImage", {Text(stamp)}, S_OK, 400, 300},
        {"Shine", {Number(50)}, S_OK, 400, 300},
        {"Blur", {Number(2)}, S_OK, 400, 300},
        {"Sharpen", {Number(50)}, S_OK, 400, 300},
        {"Sharpen", {}, E_FAIL, 0, 0},
        {"DropShadow", {Number(5), Number(5), Number(3), Number(0)}, S_OK, 408, 308},
        {"DropShadow", {Number(5), Number(5), Number(3)}, E_FAIL, 0, 0},
        {"HSBCG", {Number(10)}, S_OK, 400, 300},
        {"HSBCG", {}, S_OK, 400, 300},
        {"ResizeFitTo", {Number(500), Number(500), Number(0), Number(4)}, S_OK, 500, 500},
        {"ResizeFitTo", {Number(100), Number(100), Number(0xFFFFFF), Number(0)}, S_OK, 100, 100},
        {"ImageBorder", {Text(stamp), Number(10), Number(5)}, S_OK, 420, 310},
        {"ImageBorder", {Text(stamp), Number(0), Number(5)}, E_FAIL, 0, 0},
        {"AddTextWatermark", {Text("(c)"), Text("Arial"), Number(14), Number(8), Number(30), Number(0xFFFFFF)}, S_OK, 400, 300},
        {"AddTextWatermark", {Text("(c)")}, E_FAIL, 0, 0},
    };
    for (const Case& c : cases) {
        Output out;
        EXPECT_EQ(Run({Op(processor, c.name, c.args)}, out), c.result) << c.name << " with " << c.args.size();
        const QImage picture = out.Picture();
        EXPECT_EQ(picture.width(), c.width) << c.name << " with " << c.args.size();
        EXPECT_EQ(picture.height(), c.height) << c.name << " with " << c.args.size();
    }
}

TEST_F(GraphicProcessorTest, ArgumentsBeyondTheListAreNeverRead) {
    // A page that gives fewer arguments than ParamCount says: the missing ones take their
    // defaults or fail the check.
    OpInfo canvas = Op(processor, "ResizeCanvas", {Number(20), Number(10)});
    canvas.ParamCount = 4;
    OpInfo claimed = Op(processor, "Resize");
    claimed.ParamCount = 2;
    Output grown, failed;
    EXPECT_EQ(Run({canvas}, grown), S_OK);
    EXPECT_EQ(grown.Picture().size(), QSize(420, 310));
    EXPECT_EQ(Run({claimed}, failed), E_FAIL);
}

TEST_F(GraphicProcessorTest, RedStaysRed) {
    Output out;
    ASSERT_EQ(Run({Op(processor, "CreateImage", {Text(""), Number(16), Number(16), Number(0xFF0000)})}, out, false), S_OK);
    const QRgb pixel = out.Picture().pixel(8, 8);
    EXPECT_GT(qRed(pixel), 240);
    EXPECT_LT(qBlue(pixel), 16);
    EXPECT_LT(qGreen(pixel), 16);
}

TEST_F(GraphicProcessorTest, ListsAreSavedByOutOrAtTheEnd) {
    Output once;
    ASSERT_EQ(Run({Op(processor, "Resize", {Number(100), Number(80)}), Op(processor, "Out", {Text("a.jpg")})}, once), S_OK);
    EXPECT_EQ(Contents(once.stream.get()).count("\xFF\xD8\xFF"), 1);
    EXPECT_EQ(LastName(), "Out");

    // Saved by "Out" and again at the end: the stream keeps only the last picture, in memory and
    // in a file.
    const std::string path = folder / "twice.jpg";
    Output inMemory;
    Output inFile;
    inFile.stream = StreamRef(OpenFileStream(path, FileMode::Create));
    inFile.target.Stream = inFile.stream.get();
    for (Output* twice : {&inMemory, &inFile}) {
        ASSERT_EQ(Run({Op(processor, "Out", {Text("a.jpg")}), Op(processor, "Resize", {Number(100), Number(80)})}, *twice), S_OK);
        EXPECT_EQ(Contents(twice->stream.get()).count("\xFF\xD8\xFF"), 1);
        EXPECT_EQ(twice->Picture().size(), QSize(100, 80));
    }
    ASSERT_EQ(inFile.stream->Commit(), S_OK);
    const QByteArray written = QByteArray::fromStdString(qvtest::ReadFile(path));
    EXPECT_EQ(written.count("\xFF\xD8\xFF"), 1);
    EXPECT_EQ(QImage::fromData(written).size(), QSize(100, 80));

    Output unchanged;
    ASSERT_EQ(Run({}, unchanged), S_OK);
    EXPECT_EQ(unchanged.Picture().size(), QSize(400, 300));
}

TEST_F(GraphicProcessorTest, FailuresNameTheirOperationAndLeaveTheRest) {
    Output out;
    ASSERT_EQ(Run({Op(processor, "Gray")}, out), S_OK);
    EXPECT_EQ(Run({Op(processor, "NoSuchThing"), Op(processor, "Gray")}, out), E_FAIL);
    EXPECT_EQ(LastName(), "Out") << "an unknown first name keeps the stored index";
    EXPECT_EQ(remaining, 1);

    EXPECT_EQ(Run({Op(processor, "Gray"), Op(processor, "NoSuchThing"), Op(processor, "Gray")}, out), E_FAIL);
    EXPECT_EQ(LastName(), "Unknown");
    EXPECT_EQ(remaining, 1);

    EXPECT_EQ(Run({Op(processor, "Resize", {Number(4001), Number(1)}), Op(processor, "Gray")}, out), E_FAIL);
    EXPECT_EQ(LastName(), "Resize");
    EXPECT_EQ(remaining, 1);

    Output unsaveable("xyz");
    EXPECT_EQ(Run({Op(processor, "Gray")}, unsaveable), STG_E_CANTSAVE);
    EXPECT_EQ(LastName(), "Out");
    EXPECT_EQ(Run({Op(processor, "Out", {Text("a.xyz")}), Op(processor, "Gray")}, unsaveable), STG_E_CANTSAVE);
    EXPECT_EQ(remaining, 1);
}

TEST_F(GraphicProcessorTest, SettingsApplyToImagesMadeAfterwards) {
    auto savedSize = [&](int quality) {
        processor.SetJpegQuality(quality);
        IPlainImage* image = LoadPhoto();
        StreamRef out(CreateMemoryStream());
        EXPECT_TRUE(image->Save(out.get(), "jpg"));
        processor.ReleaseImage(image);
        return Contents(out.get()).size();
    };
    const qsizetype low = savedSize(5), high = savedSize(100);
    EXPECT_LT(low, high);

    // Nearest neighbour keeps pure stripes; bicubic shrinks them to grey.
    std::vector<uint32_t> stripes;
    for (int i = 0; i < 64 * 4; ++i) stripes.push_back(i % 2 ? 0xFFFFFFFF : 0x000000FF);
    const QByteArray striped = EncodeWithQt(pixtest::MakeBitmap(64, 4, stripes), "png");
    auto middle = [&](int mode) {
        processor.SetInterpolationMode(mode);
        StreamRef picture = MemoryStream(striped);
        QVImageStream source;
        source.Stream = picture.get();
        IPlainImage* image = processor.LoadImage(&source);
        EXPECT_TRUE(image->ResizeKeepAspect(16, 1, 0));
        StreamRef out(CreateMemoryStream());
        EXPECT_TRUE(image->Save(out.get(), "png"));
        processor.ReleaseImage(image);
        return qRed(QImage::fromData(Contents(out.get())).pixel(8, 0));
    };
    const int nearest = middle(5), bicubic = middle(7);
    processor.SetInterpolationMode(5);
    processor.SetJpegQuality(75);
    EXPECT_TRUE(nearest == 0 || nearest == 255) << nearest;
    EXPECT_NEAR(bicubic, 128, 24);
}

TEST_F(GraphicProcessorTest, LoadTakesTheSideFileAndRefusesBadPictures) {
    const QByteArray side = pixtest::MakeSideFile(pixtest::Tags{6, std::nullopt, {}});
    IPlainImage* turned = LoadPhoto(&side);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->GetWidth(), 300);
    processor.ReleaseImage(turned);

    StreamRef garbage = MemoryStream(QByteArray("definitely not a picture"));
    QVImageStream source;
    source.Stream = garbage.get();
    EXPECT_EQ(processor.LoadImage(&source), nullptr);
    EXPECT_EQ(processor.LoadImage(nullptr), nullptr);

    StreamRef picture = MemoryStream(photo);
    source.Stream = picture.get();
    IPlainImage* sized = processor.LoadImageSized(source, QVSize{100, 100});
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->GetWidth(), 100);
    EXPECT_EQ(sized->GetHeight(), 75);
    EXPECT_EQ(processor.ReleaseImage(sized), 0);
}

TEST_F(GraphicProcessorTest, ListsOnOneLoadedPictureEachStartFromItAsLoaded) {
    StreamRef picture = MemoryStream(photo);
    QVImageStream source;
    source.Stream = picture.get();
    IPlainImage* loaded = processor.LoadImage(&source);
    ASSERT_NE(loaded, nullptr);
    struct Case {
        std::vector<OpInfo> ops;
        QSize size;
    } cases[] = {
        {{Op(processor, "Rotate90")}, {300, 400}},
        {{Op(processor, "Resize", {Number(100), Number(80)})}, {100, 80}},
        {{Op(processor, "Border", {Number(10)})}, {420, 320}},
        {{}, {400, 300}},
    };
    for (Case& c : cases) {
        qv_stack<OpInfo> list;
        for (OpInfo& op : c.ops) list.Append(op);
        Output out;
        ASSERT_EQ(processor.Execute(loaded, &list, &out.target), S_OK);
        EXPECT_EQ(out.Picture().size(), c.size);
    }
    EXPECT_EQ(processor.ReleaseImage(loaded), 0);
}

TEST_F(GraphicProcessorTest, EachThreadNamesTheOperationItsOwnLastListFailedIn) {
    Output out;
    EXPECT_EQ(Run({Op(processor, "Resize", {Number(4001), Number(1)})}, out), E_FAIL);
    std::string otherThread;
    std::thread([&] {
        Output other;
        qv_stack<OpInfo> list;
        list.Append(Op(processor, "Border", {Number(1001)}));
        IPlainImage* image = processor.CreateImage();
        image->CreateFilled(4, 4, 0);
        if (processor.Execute(image, &list, &other.target) == E_FAIL) otherThread = LastName();
        processor.ReleaseImage(image);
    }).join();
    EXPECT_EQ(otherThread, "Border");
    EXPECT_EQ(LastName(), "Resize");
}

TEST(GraphicProcessorLifetimeTest, EveryImageMadeIsFreed) {
    const int before = pixwright::LivePlainImages();
    CGProcessor processor(pixwright::NewPlainImage);
    const QByteArray photo = EncodeWithQt(SolidBitmap(40, 30, 0xFF0000FF), "jpg");
    StreamRef garbage(CreateMemoryStream(std::vector<uint8_t>(10, 7)));
    QVImageStream bad;
    bad.Stream = garbage.get();
    EXPECT_EQ(processor.LoadImage(&bad), nullptr);

    StreamRef good = MemoryStream(photo);
    QVImageStream source;
    source.Stream = good.get();
    IPlainImage* loaded = processor.LoadImage(&source);
    ASSERT_NE(loaded, nullptr);
    for (IPlainImage* start : {static_cast<IPlainImage*>(nullptr), loaded}) {
        for (const char* name : {"CreateImage", "Gray", "Resize"}) {
            qv_stack<OpInfo> list;
            list.Append(Op(processor, name, {Number(0), Number(20), Number(10), Number(0xFF)}));
            Output out("png");
            processor.Execute(start, &list, &out.target);
        }
    }
    EXPECT_EQ(pixwright::LivePlainImages(), before + 1);
    EXPECT_EQ(processor.ReleaseImage(loaded), 0);
    EXPECT_EQ(pixwright::LivePlainImages(), before);
}

}  // namespace

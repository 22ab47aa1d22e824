// The Image class on real picture files: what each operation does to the picture written into
// the album, the checks of its arguments, and pictures that cannot be read.
#include <gtest/gtest.h>

#include <QImage>

#include "generation_fixture.h"
#include "image_object.h"

namespace {

using pixtest::ChannelDistance;
using pixtest::PixelAt;
using tessary_test::FileText;

constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kGreen = 0x00FF00FF;
constexpr uint32_t kBlue = 0x0000FFFF;
constexpr uint32_t kYellow = 0xFFFF00FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0x000000FF;

// 200 x 100 in four quadrants: red, green over blue, yellow.
QImage Quadrants() {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) pixels.push_back(y < 50 ? (x < 100 ? kRed : kGreen) : (x < 100 ? kBlue : kYellow));
    return pixtest::MakeBitmap(200, 100, pixels);
}

// The colours at the centres of the picture's four quadrants, row by row.
std::vector<uint32_t> QuadrantColours(const QImage& picture) {
    int w = picture.width(), h = picture.height();
    return {PixelAt(picture, w / 4, h / 4), PixelAt(picture, 3 * w / 4, h / 4), PixelAt(picture, w / 4, 3 * h / 4),
            PixelAt(picture, 3 * w / 4, 3 * h / 4)};
}

bool Near(uint32_t actual, uint32_t expected, int tolerance = 8) {
    return ChannelDistance(actual, expected) <= tolerance;
}

// Script calls and the colour they leave at a pixel of the picture.
struct PixelCase {
    const char* calls;
    int x, y;
    uint32_t expected;
};

class ImageClassTest : public tessary_test::GenerationTest {
protected:
    void SetUp() override {
        GenerationTest::SetUp();
        AddPicture("quadrants.png", Quadrants(), "png", "Quadrants", "line one\r\nline two", "trips/2004");
        AddPicture("photo.JPG", pixtest::SolidBitmap(320, 240, 0x3366CCFF), "jpg", "Photo");
        qvtest::WriteFile(temp / "stamp.png", "");
        QByteArray stamp = pixtest::EncodeWithQt(pixtest::SolidBitmap(10, 10, kBlue), "png");
        qvtest::WriteFile(temp / "stamp.png", std::string(stamp.constData(), static_cast<size_t>(stamp.size())));
    }

    // Runs the script, which should write nothing to the log.
    void RunClean(const std::string& source) {
        ASSERT_TRUE(Run(source)) << Log();
        EXPECT_EQ(Log(), "") << source;
    }

    // Runs each case's calls on `image`, Image(1) to begin with, and checks the saved picture's
    // pixel within the tolerance.
    void CheckPixels(const std::vector<PixelCase>& cases, int tolerance) {
        for (const PixelCase& c : cases) {
            SCOPED_TRACE(c.calls);
            RunClean(std::string("image = Image(1) ") + c.calls + " image:Save('pixel.png')");
            uint32_t pixel = PixelAt(AlbumPicture("pixel.png"), c.x, c.y);
            EXPECT_TRUE(Near(pixel, c.expected, tolerance)) << std::hex << pixel;
        }
    }
};

TEST_F(ImageClassTest, TurnsAndFlipsMoveTheQuadrants) {
    struct Case {
        const char* call;
        int width, height;
        std::vector<uint32_t> quadrants;
    };
    const Case cases[] = {
        {"Rotate90()", 100, 200, {kBlue, kRed, kYellow, kGreen}},
        {"Rotate(90)", 100, 200, {kBlue, kRed, kYellow, kGreen}},
        {"Rotate180()", 200, 100, {kYellow, kBlue, kGreen, kRed}},
        {"Rotate270()", 100, 200, {kGreen, kYellow, kRed, kBlue}},
        {"Rotate(-90)", 100, 200, {kGreen, kYellow, kRed, kBlue}},
        {"FlipVerticaly()", 200, 100, {kBlue, kYellow, kRed, kGreen}},
        {"FlipHorisontaly()", 200, 100, {kGreen, kRed, kYellow, kBlue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        RunClean(std::string("local image = Image(1) image:") + c.call + " image:Save('turned.png')");
        QImage turned = AlbumPicture("turned.png");
        EXPECT_EQ(turned.width(), c.width);
        EXPECT_EQ(turned.height(), c.height);
        EXPECT_EQ(QuadrantColours(turned), c.quadrants);
    }
}

TEST_F(ImageClassTest, SizesAfterResizing) {
    struct Case {
        const char* calls;
        int width, height;
    };
    const Case cases[] = {
        {"Resize(100, 80)", 100, 50},
        {"Resize(100, 80, 1)", 100, 50},
        {"Resize(100, 80, 0)", 100, 80},
        {"Resize(100.9, 80, 0.5)", 100, 80},
        {"Resize(400, 400)", 400, 200},
        {"ResizeCut(50, 50)", 50, 50},
        {"ResizeFitTo(100, 100, 4, 0)", 100, 100},
        {"ResizeCanvas(10, 20, 4, 0)", 210, 120},
        {"ResizeCanvas(-100, 0, 0, 0)", 100, 100},
        {"Border(5, 0, 0)", 210, 110},
        {"Border(5, 0, 1)", 200, 100},
        {"RoundedBorder(5, 0, 0)", 210, 110},
        {"ImageBorder('stamp.png', 10, 5)", 220, 110},
        {"Rotate(45)", 212, 212},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls);
        RunClean(std::string("local image = Image(1) image:") + c.calls +
                 " width, height = image:GetWidth(), image:GetHeight() image:Save('sized.png')");
        EXPECT_EQ(Global("width"), std::to_string(c.width));
        EXPECT_EQ(Global("height"), std::to_string(c.height));
        QImage sized = AlbumPicture("sized.png");
        EXPECT_EQ(sized.width(), c.width);
        EXPECT_EQ(sized.height(), c.height);
    }
}

// Script colours are red in the low byte; the picture shows the colour the script named.
TEST_F(ImageClassTest, ScriptColoursReachThePictureAsNamed) {
    CheckPixels({
        {"image:Border(5, Color(0, 0, 255):GetRGBColor(), 0)", 1, 1, kBlue},
        {"image:Border(5, Color(255, 0, 0, 0):GetRGBAColor(), 1)", 199, 1, kRed},
        {"image:RoundedBorder(5, Color(0, 255, 0):GetRGBColor(), 0)", 105, 1, kGreen},
        {"image:ResizeCanvas(10, 20, 4, Color(0, 0, 255):GetRGBColor())", 0, 0, kBlue},
        // A colour with alpha passed as an integer keeps its colour.
        {"image:ResizeCanvas(10, 20, 4, 4278190335)", 0, 0, kRed},
        {"image:ResizeFitTo(100, 100, 4, Color(0, 0, 255):GetRGBAColor())", 50, 5, kBlue},
        {"image:ResizeFitTo(100, 100, 4, 255)", 75, 37, kGreen},
        {"image = Image(0) image:SetBgColor(Color(0, 0, 255, 128):GetRGBAColor())", 0, 0, kBlue},
        {"image:DropShadow(4, 4, 0, Color(255, 0, 0):GetRGBColor()) image:SetBgColor(16777215)", 203, 103, kRed},
        {"image:Grayscale()", 150, 25, 0x969696FF},
    }, 24);
}

TEST_F(ImageClassTest, SepiaAndColorizeMapDarkAndLight) {
    std::vector<uint32_t> pixels(100, kBlack);
    std::fill(pixels.begin() + 50, pixels.end(), kWhite);
    AddPicture("halves.png", pixtest::MakeBitmap(10, 10, pixels), "png", "Halves");
    RunClean("local sepia = Image(3) sepia:Sepia() sepia:Save('sepia.png')\n"
             "local three = Image(3) three:Colorize(Color(255, 0, 0):GetRGBColor(), 0, Color(0, 0, 255):GetRGBColor())\n"
             "three:Save('three.png')");
    QImage sepia = AlbumPicture("sepia.png");
    EXPECT_TRUE(Near(PixelAt(sepia, 5, 1), 0x16120EFF, 2)) << std::hex << PixelAt(sepia, 5, 1);
    EXPECT_TRUE(Near(PixelAt(sepia, 5, 8), 0xF7F5F3FF, 2)) << std::hex << PixelAt(sepia, 5, 8);
    QImage three = AlbumPicture("three.png");
    EXPECT_TRUE(Near(PixelAt(three, 5, 1), kRed, 2));
    EXPECT_TRUE(Near(PixelAt(three, 5, 8), kBlue, 2));
}

TEST_F(ImageClassTest, DrawsPicturesFromTheScriptsFolder) {
    CheckPixels({
        {"image:AddImage('stamp.png', 0, 0, 0, 1, 0)", 5, 5, kBlue},
        {"image:AddImage('stamp.png', 0, 0, 8, 1, 0)", 195, 95, kBlue},
        {"image:AddImage('stamp.png', 20, 10, 0, 1, 0)", 25, 15, kBlue},
        {"image:AddImage('stamp.png', 0, 0, 0, 1, 100)", 5, 5, kRed},
        {"image:AddWatermark('stamp.png', 8, 0)", 195, 95, kBlue},
        {"image:ImageBorder('stamp.png', 10, 5)", 2, 2, kBlue},
        {"image = Image(0) image:Resize(20, 20, 0) image:SetBgImage('stamp.png')", 15, 15, kBlue},
    }, 8);
}

TEST_F(ImageClassTest, BitBlitDrawsAnotherImageAtThePoint) {
    RunClean("local canvas = Image(0) canvas:ResizeCanvas(299, 199, 0, 16777215)\n"
             "local tile = Image(1) tile:Resize(100, 50)\n"
             "canvas:BitBlit(tile, Point(20, 30)) canvas:Save('sheet.png')");
    QImage sheet = AlbumPicture("sheet.png");
    ASSERT_EQ(sheet.width(), 300);
    EXPECT_TRUE(Near(PixelAt(sheet, 10, 10), kWhite));
    EXPECT_TRUE(Near(PixelAt(sheet, 30, 40), kRed));
    EXPECT_TRUE(Near(PixelAt(sheet, 110, 70), kYellow));
    EXPECT_TRUE(Near(PixelAt(sheet, 125, 85), kWhite));
}

// Counts the pixels near a colour.
int PixelsNear(const QImage& picture, uint32_t colour) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) count += Near(PixelAt(picture, x, y), colour, 60);
    return count;
}

TEST_F(ImageClassTest, TextIsDrawnInTheScriptsColour) {
    RunClean("local font = Font('DejaVu Sans', 40, 'bold')\n"
             "local image = Image(0) image:ResizeCanvas(199, 99, 0, 16777215)\n"
             "image:TextOutput(font, 'Hi', Point(100, 50), Color(255, 0, 0):GetRGBColor()) image:Save('text.png')\n"
             "local marked = Image(0) marked:ResizeCanvas(199, 99, 0, 16777215)\n"
             "marked:AddTextWatermark('Hi', font, 0, Color(0, 0, 255):GetRGBColor()) marked:Save('marked.png')");
    QImage text = AlbumPicture("text.png");
    EXPECT_GT(PixelsNear(text, kRed), 100);
    EXPECT_EQ(PixelsNear(text, kBlue), 0);
    EXPECT_TRUE(Near(PixelAt(text, 2, 2), kWhite));
    EXPECT_GT(PixelsNear(AlbumPicture("marked.png"), kBlue), 100);
}

TEST_F(ImageClassTest, StrengthsChangeThePicture) {
    // Grey from 100 to 163 with a dark spot: every operation changes something.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint32_t grey = (x > 28 && x < 36 && y > 28 && y < 36) ? 20 : 100 + x;
            pixels.push_back(grey << 24 | grey << 16 | grey << 8 | 0xFF);
        }
    AddPicture("grey.png", pixtest::MakeBitmap(64, 64, pixels), "png", "Grey");
    for (const char* call : {"Blur(3)", "Sharpen(200)", "Shine(80)", "AutoLevels()"}) {
        SCOPED_TRACE(call);
        RunClean(std::string("local image = Image(3) image:Save('before.png') image:") + call +
                 " image:Save('after.png')");
        QImage before = AlbumPicture("before.png"), after = AlbumPicture("after.png");
        ASSERT_EQ(before.size(), after.size());
        EXPECT_NE(before, after);
    }
}

TEST_F(ImageClassTest, SaveWritesTheFormatItsNameGives) {
    run.JpegQuality = 95;
    RunClean("local image = Image(2)\n"
             "image:Save('pics/a.png') image:Save('thumb') image:Save('b.GIF') image:Save('folder.v2\\\\c')\n"
             "image:SetJPGQuality(5) image:Save('small.jpg') Image(2):Save('fine.jpg')");
    EXPECT_EQ(FileText(AlbumFile("pics/a.png")).substr(1, 3), "PNG");
    EXPECT_EQ(FileText(AlbumFile("thumb")).substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_EQ(FileText(AlbumFile("b.GIF")).substr(0, 3), "GIF");
    EXPECT_EQ(FileText(AlbumFile("folder.v2/c")).substr(0, 3), "\xFF\xD8\xFF");
    // The run's quality applies to every picture made, SetJPGQuality to its own picture only.
    EXPECT_LT(FileText(AlbumFile("small.jpg")).size(), FileText(AlbumFile("thumb")).size());
    EXPECT_EQ(FileText(AlbumFile("fine.jpg")), FileText(AlbumFile("thumb")));
}

TEST_F(ImageClassTest, SaveRefusesNamesOutsideTheAlbumAndTypesItCannotWrite) {
    ASSERT_TRUE(Run("local image = Image(2)\nimage:Save('../outside.jpg')\nimage:Save('picture.psd')"));
    EXPECT_EQ(Log(), At(2) + "error: 'Image::Save' : the name '../outside.jpg' leads outside the album\n" + At(3) +
                         "error: 'Image::Save' : the picture cannot be saved as '.psd'\n");
    EXPECT_FALSE(qvtest::Exists(temp / "outside.jpg"));
    EXPECT_FALSE(qvtest::Exists(AlbumFile("picture.psd")));
}

TEST_F(ImageClassTest, ArgumentsAreChecked) {
    struct Case {
        const char* call;
        std::string message;
    };
    const Case cases[] = {
        {"Save()", "error: 'Image::Save' : function does not take 0 parameters"},
        {"Resize(100)", "error: 'Image::Resize' : function does not take 1 parameters"},
        {"Resize(1, 2, 3, 4)", "error: 'Image::Resize' : function does not take 4 parameters"},
        {"Resize('a', 5)", "error: 'Resize' : cannot convert parameter 1 from 'string' to 'number'"},
        {"Resize(5, 5, {})", "error: 'Resize' : cannot convert parameter 3 from 'table' to 'number'"},
        {"GetImgName()", "error: 'Image::GetImgName' : function does not take 0 parameters"},
        {"GetImgFolder('one')", "error: 'GetImgFolder' : cannot convert parameter 1 from 'string' to 'number'"},
        {"Shine()", "error: 'Image::Shine' : function does not take 0 parameters"},
        {"Blur('x')", "error: 'Blur' : cannot convert parameter 1 from 'string' to 'number'"},
        {"Sharpen(1, 2)", "error: 'Image::Sharpen' : function does not take 2 parameters"},
        {"DropShadow(1, 2, 'x', 0)", "error: 'DropShadow' : cannot convert parameter 3 from 'string' to 'number'"},
        {"ResizeCut(1)", "error: 'Image::ResizeCut' : function does not take 1 parameters"},
        {"Rotate(nil)", "error: 'Rotate' : cannot convert parameter 1 from 'nil' to 'number'"},
        {"Border(1, 'red', 0)", "error: 'Border' : cannot convert parameter 2 from 'string' to 'number'"},
        {"RoundedBorder(1, 2)", "error: 'Image::RoundedBorder' : function does not take 2 parameters"},
        {"AddImage('stamp.png', 1, 2, 3, 4)", "error: 'Image::AddImage' : function does not take 5 parameters"},
        {"AddImage('stamp.png', 1, 2, 'x', 4, 5)", "error: 'AddImage' : cannot convert parameter 4 from 'string' to 'number'"},
        {"AddWatermark('stamp.png', {}, 1)", "error: 'AddWatermark' : cannot convert parameter 2 from 'table' to 'number'"},
        {"ResizeCanvas(1, 2, 3)", "error: 'Image::ResizeCanvas' : function does not take 3 parameters"},
        {"SetBgColor('blue')", "error: 'SetBgColor' : cannot convert parameter 1 from 'string' to 'number'"},
        {"SetBgImage()", "error: 'Image::SetBgImage' : function does not take 0 parameters"},
        {"TextOutput(Font('Arial'), 'x', Point(1, 1))", "error: 'Image::TextOutput' : function does not take 3 parameters"},
        {"Colorize(1, 2)", "error: 'Image::Colorize' : function does not take 2 parameters"},
        {"SetJPGQuality('high')", "error: 'SetJPGQuality' : cannot convert parameter 1 from 'string' to 'number'"},
        {"GetImgDescription(1, 2, 3)", "error: 'Image::GetImgDescription' : function does not take 3 parameters"},
        {"GetImgDescription()", "error: 'Image::GetImgDescription' : function does not take 0 parameters"},
        {"CopySourceFileTo()", "error: 'Image::Image::CopySourceFileTo' : function does not take 0 parameters"},
        {"ResizeFitTo(1, 2, 3, 'x')", "error: 'ResizeFitTo' : cannot convert parameter 4 from 'string' to 'number'"},
        {"ImageBorder('stamp.png', 'x', 1)", "error: 'ImageBorder' : cannot convert parameter 2 from 'string' to 'number'"},
        {"AddTextWatermark('x', Font('Arial'))", "error: 'Image::AddTextWatermark' : function does not take 2 parameters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ASSERT_TRUE(Run(std::string("local image = Image(1)\nimage:") + c.call + "\nwidth = image:GetWidth()"));
        EXPECT_EQ(Log(), At(2) + c.message + "\n");
        EXPECT_EQ(Global("width"), "200");  // a check that stops leaves the picture as it was
        run.Log.Open(temp / "test.log");
    }
}

TEST_F(ImageClassTest, CountMessagesOfOperationsWithoutArgumentsDoNotStopThem) {
    ASSERT_TRUE(Run("local image = Image(1)\nimage:Rotate90(1)\nwidth = image:GetWidth(true)"));
    EXPECT_EQ(Log(), At(2) + "error: 'Image::Rotate90' : function does not take 1 parameters\n" + At(3) +
                         "error: 'Image::GetWidth' : function does not take 1 parameters\n");
    EXPECT_EQ(Global("width"), "100");
}

TEST_F(ImageClassTest, ObjectArgumentsMustBeOfTheirClass) {
    struct Case {
        const char* call;
        std::string error;
    };
    const Case cases[] = {
        {"image:TextOutput(Point(1, 1), 'x', Point(1, 1), 0)", "bad argument #1 to 'TextOutput' (Font expected, got userdata)"},
        {"image:TextOutput(Font('Arial'), 'x', 5, 0)", "bad argument #3 to 'TextOutput' (Point expected, got number)"},
        {"image:BitBlit(image, 'here')", "bad argument #2 to 'BitBlit' (Point expected, got string)"},
        {"image:BitBlit(Point(1, 1), Point(1, 1))", "bad argument #1 to 'BitBlit' (Image expected, got userdata)"},
        {"image:AddTextWatermark('x', 5, 0, 0)", "bad argument #2 to 'AddTextWatermark' (Font expected, got number)"},
        {"Image.GetWidth(Point(1, 1))", "bad argument #1 to 'GetWidth' (Image expected, got userdata)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ASSERT_TRUE(Run(std::string("image = Image(1) ok, message = pcall(function() ") + c.call + " end)"));
        EXPECT_EQ(Global("ok"), "false");
        EXPECT_EQ(Global("message"), ScriptPath() + ":1: " + c.error);
    }
}

TEST_F(ImageClassTest, ConstructorNumbersThePicturesFromOne) {
    ASSERT_TRUE(Run("blank = Image(0) width, height = blank:GetWidth(), blank:GetHeight() id = blank:GetImageID()\n"
                    "copied = blank:CopySourceFileTo('x')\n"
                    "Image(3)\nImage(-1)\nImage('first')\nImage(1.7):Save('first.png')"));
    EXPECT_EQ(Global("width") + "x" + Global("height"), "1x1");
    EXPECT_EQ(Global("id"), "0000");
    EXPECT_EQ(Global("copied"), "x");
    EXPECT_EQ(Log(), At(3) + "Wrong Image constructor argument (there are 2 images in this album)\n" + At(4) +
                         "Wrong Image constructor argument (images numeration starts with 1)\n" + At(5) +
                         "error: 'Image' : cannot convert parameter 1 from 'string' to 'number'\n");
    EXPECT_EQ(AlbumPicture("first.png").width(), 200);
    EXPECT_EQ(qvtest::ListTree(AlbumFile("")), std::vector<std::string>{"first.png"});
}

TEST_F(ImageClassTest, ReadsTheAlbumsTitlesFoldersAndDescriptions) {
    struct Case {
        const char* call;
        std::string result;
    };
    const Case cases[] = {
        {"GetImgName(1)", "Quadrants"},
        {"GetImgName(2.9)", "Photo"},
        {"GetImgName(3)", "nil"},
        {"GetImgName(0)", "nil"},
        {"GetImgFolder(1)", "trips/2004"},
        {"GetImgFolder(2)", ""},
        {"GetImgDescription(1)", "line one<br>\r\nline two"},
        {"GetImgDescription(1, true)", "line one<br>\r\nline two"},
        {"GetImgDescription(1, false)", "line one\r\nline two"},
        {"GetImgDescription(1, nil)", "line one\r\nline two"},
        {"GetImgDescription(-1)", "nil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        RunClean(std::string("result = Image(0):") + c.call);
        EXPECT_EQ(Global("result"), c.result);
    }
}

TEST_F(ImageClassTest, DescriptionsWithLineFeedsGetLineBreakTags) {
    AddPicture("lf.png", Quadrants(), "png", "LF", "one\ntwo\n");
    RunClean("result = Image(0):GetImgDescription(3)");
    EXPECT_EQ(Global("result"), "one<br>\ntwo<br>\n");
}

TEST_F(ImageClassTest, CopySourceFileToKeepsTheSourcesExtension) {
    RunClean("first = Image(2):CopySourceFileTo('big/2004/p1')\n"
             "second = Image(2):CopySourceFileTo('big\\\\2005\\\\p2')");
    EXPECT_EQ(Global("first"), "big/2004/p1.JPG");
    EXPECT_EQ(Global("second"), "big/2005/p2.JPG");
    EXPECT_EQ(FileText(AlbumFile("big/2004/p1.JPG")), FileText(temp / "photo.JPG"));
    EXPECT_EQ(FileText(AlbumFile("big/2005/p2.JPG")), FileText(temp / "photo.JPG"));

    run.Log.Open(temp / "test.log");
    ASSERT_TRUE(Run("result = Image(2):CopySourceFileTo('../../escape')\nnumber = Image(2):CopySourceFileTo({})"));
    EXPECT_EQ(Global("result"), "nil");
    EXPECT_EQ(Global("number"), "nil");
    EXPECT_EQ(Log(), At(1) + "error: 'Image::Image::CopySourceFileTo' : the name '../../escape' leads outside the album\n");
}

TEST_F(ImageClassTest, ImageIdFoldsTheFilesWords) {
    // Words 0x04030201 and 0x08070605 land in the first two sums; the ninth byte is ignored.
    AddPictureBytes("nine.bin", "\x01\x02\x03\x04\x05\x06\x07\x08\x09", "Nine");
    std::string words;
    for (int i = 0; i < 6; ++i) words += std::string("\x10\x00\x00\x00", 4);  // sums 0 and 1 get it twice
    AddPictureBytes("words.bin", words, "Words");
    // Neither file is a picture, which the log says; the identifier reads the file all the same.
    ASSERT_TRUE(Run("nine = Image(3):GetImageID() words = Image(4):GetImageID()"));
    EXPECT_EQ(Global("nine"), "4030201807060500");
    EXPECT_EQ(Global("words"), "001010");
}

TEST_F(ImageClassTest, Base64HoldsTheEncodedPicture) {
    RunClean("local encoded = Image(1):Base64('png') local page = File('base64.txt') page:AddFile(encoded)");
    state.reset();
    std::string text = FileText(AlbumFile("base64.txt"));
    ASSERT_EQ(text.substr(0, 4), "\r\n\r\n");
    EXPECT_EQ(text.substr(4, 11), "iVBORw0KGgo");  // the PNG signature
    std::string encoded;
    size_t lineStart = 4;
    for (size_t end = text.find("\r\n", lineStart); end != std::string::npos; end = text.find("\r\n", lineStart)) {
        std::string line = text.substr(lineStart, end - lineStart);
        if (end + 2 < text.size()) {
            EXPECT_EQ(line.size(), 76u);
        }
        encoded += line;
        lineStart = end + 2;
    }
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(QByteArray::fromBase64(QByteArray::fromStdString(encoded)), "PNG"));
    EXPECT_EQ(QuadrantColours(decoded), (std::vector<uint32_t>{kRed, kGreen, kBlue, kYellow}));
}

TEST_F(ImageClassTest, PicturesThatCannotBeReadReportEveryOperation) {
    std::remove(AddPictureBytes("missing.jpg", "", "Missing").c_str());
    const std::string missing = "number 3";  // the host has no path for a picture whose file is gone
    QByteArray png = pixtest::EncodeWithQt(Quadrants(), "png");
    int data = png.indexOf("IDAT") + 4;
    for (int i = data; i < data + 40; ++i) png[i] = static_cast<char>(i * 37);
    std::string broken = AddPictureBytes("broken.png", png.toStdString(), "Broken");
    ASSERT_TRUE(Run("local gone = Image(3)\n"
                    "gone:Resize(10, 10) width = gone:GetWidth() gone:Save('gone.jpg') name = gone:GetImgName(3)\n"
                    "local damaged = Image(4)\n"
                    "damaged:Resize(10, 10) damaged:Rotate90() damaged:Save('damaged.jpg')\n"
                    "local canvas = Image(0) canvas:BitBlit(damaged, Point(0, 0)) canvas:BitBlit(gone, Point(0, 0))"));
    auto unreadable = [](const std::string& function, const std::string& path) {
        return "error: '" + function + "' : the picture " + path + " could not be read\n";
    };
    EXPECT_EQ(Log(), At(1) + unreadable("Image", missing) + At(2) + unreadable("Image::Resize", missing) + At(2) +
                         unreadable("Image::GetWidth", missing) + At(2) + unreadable("Image::Save", missing) + At(4) +
                         unreadable("Image::Resize", broken) + At(4) + unreadable("Image::Rotate90", broken) + At(4) +
                         unreadable("Image::Save", broken) + At(5) + unreadable("Image::BitBlit", broken) + At(5) +
                         unreadable("Image::BitBlit", missing));
    EXPECT_EQ(Global("width"), "nil");
    EXPECT_EQ(Global("name"), "Missing");
    EXPECT_EQ(qvtest::ListTree(AlbumFile("")), std::vector<std::string>{});
}

TEST_F(ImageClassTest, PicturesDroppedByTheScriptAreCollectedAsItGoes) {
    RunClean("for i = 1, 60 do local image = Image(2) image:Resize(32, 24) end\n"
             "kept = {} for i = 1, 30 do kept[i] = Image(1) end");
    EXPECT_LE(tessary::LiveScriptPictures(), 30 + 8);
    EXPECT_GE(tessary::LiveScriptPictures(), 30);
    state.reset();
    EXPECT_EQ(tessary::LiveScriptPictures(), 0);
}

}  // namespace

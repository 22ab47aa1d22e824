#include <gtest/gtest.h>

#include <string>

#include "recording_host.h"
#include "param_text.h"
#include "result_codes.h"

namespace {

using qv::tmpl::FormatParamValue;
using qv::tmpl::FormatPlainValue;
using qv::tmpl::InterpolationModeOf;
using qvtest::Param;

QVParamInfo Font(bool bold, bool italic, bool underline) {
    QVFontBlock block;
    block.lfFaceName = "Verdana";
    block.iPointSize = 120;
    block.rgbColors = 0x0000FF;  // red
    block.lfWeight = bold ? 700 : 400;
    block.lfItalic = italic;
    block.lfUnderline = underline;
    QVParamInfo font = Param("font", QV_FONT, QV_VALUE_DEFAULT);
    font.Values[0].FontBlock = QVFontBlockRef(block);
    return font;
}

struct Case {
    QVParamInfo Parameter;
    const char* Suffix;  // null: the plain value
    std::string Text;
    int Result;
};

void Check(const Case& c) {
    std::string text = "left over";
    int result = c.Suffix ? FormatParamValue(c.Parameter, &text, c.Suffix) : FormatPlainValue(c.Parameter, &text);
    EXPECT_EQ(text, c.Text) << c.Parameter.InternalName.str() << " " << (c.Suffix ? c.Suffix : "(plain)");
    EXPECT_EQ(result, c.Result) << c.Parameter.InternalName.str() << " " << (c.Suffix ? c.Suffix : "(plain)");
}

TEST(ParamText, PlainValuesByType) {
    QVParamInfo list = Param("list", QV_COMBOBOX, QV_VALUE_DEFAULT, 0, "Grid");
    list.Values.PushBack(ParamValue(QV_VALUE_ENUM, 0, "List"));
    list.Values.PushBack(ParamValue(QV_VALUE_ENUM, 0, "Strip"));
    QVParamInfo chosen = list;
    chosen.Values[2].Kind = QV_VALUE_INPUTED;
    QVParamInfo range = Param("range", QV_INT_RANGE, QV_VALUE_DEFAULT, 3);
    range.Values.PushBack(ParamValue(QV_VALUE_MIN, 1));
    range.Values.PushBack(ParamValue(QV_VALUE_INPUTED, 4));
    range.Values.PushBack(ParamValue(QV_VALUE_INPUTED, 7));
    QVParamInfo untouched = Param("untouched", QV_SLIDER, QV_VALUE_DEFAULT, 80);
    QVParamInfo file = Param("file", QV_FILE, QV_VALUE_DEFAULT, 0, "/t/bg.gif");
    file.Values.PushBack(ParamValue(QV_VALUE_INPUTED, 0, "images/bg.gif"));
    QVParamInfo noFace = Param("face", QV_FONT, QV_VALUE_DEFAULT);

    const Case cases[] = {
        {Param("int", QV_INT, QV_VALUE_DEFAULT, -12), nullptr, "-12", QV_OK},
        {range, nullptr, "7", QV_OK},  // the last user value
        {untouched, nullptr, "", QV_OK},
        {Param("edit", QV_EDIT, QV_VALUE_INPUTED, 0, "Holiday"), nullptr, "Holiday", QV_OK},
        {Param("url", QV_URL, QV_VALUE_DEFAULT, 0, "http://x/"), nullptr, "http://x/", QV_OK},
        {list, nullptr, "Grid", QV_OK},
        {chosen, nullptr, "Strip", QV_OK},
        {Param("red", QV_COLOR, QV_VALUE_DEFAULT, 255), nullptr, "#ff0000", QV_OK},
        {Font(false, false, false), nullptr, "Verdana", QV_OK},
        {noFace, nullptr, "", QV_OK},
        {file, nullptr, "images/bg.gif", QV_OK},
        {Param("image", QV_IMAGE, QV_VALUE_DEFAULT, 0, "x.png"), nullptr, "", QV_E_INVALID_PARAMETER},
        {Param("yes", QV_BOOL, QV_VALUE_DEFAULT, 1), nullptr, "", QV_E_INVALID_PARAMETER},
        {Param("line", QV_SEPARATOR, QV_VALUE_DEFAULT), nullptr, "", QV_E_INVALID_PARAMETER},
    };
    for (const Case& c : cases) Check(c);
}

TEST(ParamText, SuffixFormats) {
    QVParamInfo file = Param("file", QV_FILE, QV_VALUE_DEFAULT, 0, "/t/bg.gif");
    file.Values.PushBack(ParamValue(QV_VALUE_INPUTED, 0, "images/bg.gif"));
    QVParamInfo red = Param("red", QV_COLOR, QV_VALUE_DEFAULT, 255);
    QVParamInfo plainFont = Font(false, false, false);
    QVParamInfo noBlock = Param("face", QV_FONT, QV_VALUE_DEFAULT);

    const Case cases[] = {
        {red, "hex", "0x000000ff", QV_OK},
        {red, "hexA", "0000ff", QV_OK},
        {red, "HEX", "", QV_E_INVALID_PARAMETER},
        {red, "css", "", QV_E_INVALID_PARAMETER},
        {plainFont, "name", "Verdana", QV_OK},
        {plainFont, "color", "#ff0000", QV_OK},
        {plainFont, "colorhex", "0x000000ff", QV_OK},
        {plainFont, "colorhexA", "0000ff", QV_OK},
        {plainFont, "sizepx", "16", QV_OK},
        {plainFont, "sizept", "12", QV_OK},
        {plainFont, "css", "font-family: Verdana; color: #ff0000; font-size: 12pt;", QV_OK},
        {Font(true, true, true), "css",
         "font-family: Verdana; color: #ff0000; font-size: 12pt; font-weight: bold; font-style: italic; "
         "text-decoration: underline;",
         QV_OK},
        {plainFont, "bold", "", QV_E_INVALID_PARAMETER},
        {noBlock, "css", "", QV_OK},
        {file, "src", "/t/bg.gif", QV_OK},
        {file, "name", "", QV_E_INVALID_PARAMETER},
        // Other types ignore the suffix.
        {Param("edit", QV_EDIT, QV_VALUE_DEFAULT, 0, "Holiday"), "css", "Holiday", QV_OK},
    };
    for (const Case& c : cases) Check(c);
}

TEST(ParamText, TheResizeMethodsChosenEntryGivesTheInterpolationMode) {
    struct Mode {
        int Kind;
        const char* Chosen;
        int Expected;
    };
    const Mode cases[] = {
        {QV_VALUE_INPUTED, "Bicubic", 7},          {QV_VALUE_INPUTED, "Bilinear", 6},
        {QV_VALUE_INPUTED, "Nearest Neighbor", 5}, {QV_VALUE_DEFAULT, "Bilinear", 6},
        {QV_VALUE_ENUM, "Bicubic", 5},  // nothing chosen at all
    };
    for (const Mode& c : cases) {
        QVParamInfo method;
        method.Type = QV_COMBOBOX;
        for (const char* entry : {"Nearest Neighbor", "Bilinear", "Bicubic"}) {
            method.Values.PushBack(ParamValue(std::string(entry) == c.Chosen ? c.Kind : QV_VALUE_ENUM, 0, entry));
        }
        EXPECT_EQ(InterpolationModeOf(method), c.Expected) << c.Chosen << " " << c.Kind;
    }
}

}  // namespace

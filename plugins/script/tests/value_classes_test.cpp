// The value classes Color, Font and Point, the Param class of the parameters run, and fonts that
// travel from a Param through the host back into the generation run.
#include <gtest/gtest.h>

#include "color_object.h"
#include "font_object.h"
#include "generation_fixture.h"
#include "lua50/lua50.h"
#include "param_object.h"
#include "point_object.h"
#include "script_classes.h"
#include "script_globals.h"

namespace {

using tessary::ScriptClass;

class ValueClassesTest : public tessary_test::GenerationTest {
protected:
    // The native object behind a script global of the class.
    template <typename Native>
    const Native* Object(const char* global) {
        const Native* object = nullptr;
        state->Protected([&](lua_State* L) {
            lua_getglobal(L, global);
            object = ScriptClass<Native>::Test(L, -1);
        });
        return object;
    }
    void ClearLog() { run.Log.Open(temp / "test.log"); }
};

TEST_F(ValueClassesTest, ColorsKeepRedInTheLowByte) {
    struct Case {
        const char* made;
        const char* components;  // red green blue alpha, then GetRGBColor, GetRGBAColor, GetStrHexColor
        std::string message;
    };
    const Case cases[] = {
        {"Color(255, 0, 0)", "255 0 0 255 255 4278190335 #ff0000", ""},
        {"Color(255, 0, 0, 128)", "255 0 0 128 255 2147483903 #ff0000", ""},
        {"Color(1.9, 2.9, 3.9)", "1 2 3 255 197121 4278387201 #010203", ""},
        {"Color(2164195328)", "0 0 255 128 16711680 2164195328 #0000ff", ""},
        {"Color(300, 0, 0)", "44 1 0 255 300 4278190380 #2c0100", ""},
        {"Color(-1, 0, 0)", "255 255 255 255 16777215 4294967295 #ffffff", ""},
        {"Color(1, 2)", "0 0 0 0 0 0 #000000", ""},
        {"Color()", "0 0 0 0 0 0 #000000", ""},
        {"Color(1, 2, 3, 4, 5)", "0 0 0 0 0 0 #000000", ""},
        {"Color('x', 0, 0)", "0 0 0 0 0 0 #000000", "error: 'Color' : cannot convert parameter 1 from 'string' to 'number'"},
        {"Color(10, 20, 30, 'x')", "10 20 30 255 1971210 4280161290 #0a141e",
         "error: 'Color' : cannot convert parameter 4 from 'string' to 'number'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made);
        ClearLog();
        ASSERT_TRUE(Run(std::string("local c = ") + c.made +
                        "\nresult = string.format('%d %d %d %d %.0f %.0f %s', c:GetRed(), c:GetGreen(), c:GetBlue(), "
                        "c:GetAlpha(), c:GetRGBColor(), c:GetRGBAColor(), c:GetStrHexColor())"));
        EXPECT_EQ(Global("result"), c.components);
        EXPECT_EQ(Log(), c.message.empty() ? "" : At(1) + c.message + "\n");
    }
}

TEST_F(ValueClassesTest, ColorMethodsTakeNoArguments) {
    ASSERT_TRUE(Run("result = Color(1, 2, 3):GetRed(7)"));
    EXPECT_EQ(Global("result"), "1");
    EXPECT_EQ(Log(), At(1) + "error: 'GetRed' : function does not take 1 parameters\n");
}

TEST_F(ValueClassesTest, FontsFromWords) {
    struct Case {
        const char* made;
        int height, weight, alignment;
        const char* described;  // GetName GetHeight GetWeight GetStrHexColor IsUnderline IsStrikeOut
        std::string messages;
    };
    const std::string faceWarning =
        "warning 'Font': font FaceName parameter wasn't specified correctly. Default FaceName applied.\n";
    const std::string unrecognized = "warning 'Font': unrecognized parameter.\n";
    const Case cases[] = {
        {"Font('Arial', 12, 'bold', 'align:right', 'align:bottom')", 12, 700, 8, "Arial -9 bold #000000 false false", ""},
        {"Font('Arial', 'Italic', 'UNDERLINE', 'strikeout')", 8, 10, 4, "Arial -6 regular #000000 true true", ""},
        {"Font('Arial', 'align:left', 'align:top')", 8, 10, 0, "Arial -6 regular #000000 false false", ""},
        {"Font('Arial', 'align:right', 'align:left', 'align:bottom')", 8, 10, 6, "Arial -6 regular #000000 false false", ""},
        {"Font('Arial', 24, 16)", 16, 10, 4, "Arial -12 regular #000000 false false", ""},
        {"Font('Arial', Color(255, 0, 0))", 8, 10, 4, "Arial -6 regular #ff0000 false false", ""},
        {"Font(12)", 8, 10, 4, "MS Sans Serif -6 regular #000000 false false", faceWarning},
        {"Font()", 8, 10, 4, "MS Sans Serif -6 regular #000000 false false",
         "warning 'Font': default function constructor called\n"},
        {"Font('Arial', 'wavy', {}, '12')", 8, 10, 4, "Arial -6 regular #000000 false false",
         unrecognized + unrecognized + unrecognized},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made);
        ClearLog();
        ASSERT_TRUE(Run(std::string("font = ") + c.made +
                        "\nresult = string.format('%s %d %s %s %s %s', font:GetName(), font:GetHeight(), "
                        "font:GetWeight(), font:GetStrHexColor(), tostring(font:IsUnderline()), "
                        "tostring(font:IsStrikeOut()))"));
        EXPECT_EQ(Global("result"), c.described);
        std::string expected;
        for (size_t at = 0; at < c.messages.size();) {
            size_t end = c.messages.find('\n', at) + 1;
            expected += At(1) + c.messages.substr(at, end - at);
            at = end;
        }
        EXPECT_EQ(Log(), expected);
        const tessary::ScriptFont* font = Object<tessary::ScriptFont>("font");
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->Font().LogFont.lfHeight, c.height);
        EXPECT_EQ(font->Font().LogFont.lfWeight, c.weight);
        EXPECT_EQ(font->Font().Alignment, c.alignment);
    }
}

TEST_F(ValueClassesTest, FontColoursHaveNoAlphaAndFaceNamesFitALogicalFont) {
    ASSERT_TRUE(Run("font = Font('Nimbus Sans Narrow Condensed Bold Oblique', Color(1, 2, 3, 200))"));
    const tessary::ScriptFont* font = Object<tessary::ScriptFont>("font");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Font().Color.Value, 0x030201u);
    EXPECT_EQ(font->Font().LogFont.lfFaceName, "Nimbus Sans Narrow Condensed Bo");
    ASSERT_TRUE(Run(std::string("font = Font('") + std::string(30, 'a') + "\xC3\xA9')"));
    EXPECT_EQ(Object<tessary::ScriptFont>("font")->Font().LogFont.lfFaceName, std::string(30, 'a'));
}

TEST_F(ValueClassesTest, SetAlignmentTakesAnyNumber) {
    ASSERT_TRUE(Run("font = Font('Arial')\nfont:SetAlignment(11.7)\nother = Font('Arial', 'align:right')\nother:SetAlignment()"));
    EXPECT_EQ(Object<tessary::ScriptFont>("font")->Font().Alignment, 11);
    EXPECT_EQ(Object<tessary::ScriptFont>("other")->Font().Alignment, 0);
    EXPECT_EQ(Log(), At(4) + "error: 'SetAlignment' : function does not take 0 parameters\n");
}

TEST_F(ValueClassesTest, PointsTruncateTheirCoordinates) {
    ASSERT_TRUE(Run("a = Point(1.9, -2.5)\nb = Point('left', 3)\nc = Point(4)"));
    const tessary::ScriptPoint* a = Object<tessary::ScriptPoint>("a");
    EXPECT_EQ(a->X, 1);
    EXPECT_EQ(a->Y, -2);
    EXPECT_EQ(Object<tessary::ScriptPoint>("b")->X, 0);
    EXPECT_EQ(Object<tessary::ScriptPoint>("c")->X, 0);
    EXPECT_EQ(Log(), At(2) + "error: 'Point' : cannot convert parameter 1 from 'string' to 'number'\n" + At(3) +
                         "error: 'Point' : function does not take 1 parameters\n" + At(3) +
                         "error: 'Point' : cannot convert parameter 2 from 'no value' to 'number'\n");
}

TEST_F(ValueClassesTest, FontParametersBecomeFonts) {
    QVParamInfo param;
    param.InternalName = "TitleFont";
    param.Type = QV_FONT;
    QVParamValueInfo value;
    value.Kind = QV_VALUE_INPUTED;
    QVFontBlock block;
    block.lfHeight = -16;
    block.lfWeight = 700;
    block.lfUnderline = 1;
    block.lfFaceName = "DejaVu Serif";
    block.rgbColors = 0x00FF8000;  // blue 255, green 128
    value.FontBlock = QVFontBlockRef(block);
    param.Values.PushBack(value);
    host.params.PushBack(param);
    ASSERT_TRUE(state->Protected([this](lua_State* L) { tessary::ImportHostParams(L, run); }));
    ASSERT_TRUE(Run("result = string.format('%s %d %s %s %s', TitleFont:GetName(), TitleFont:GetHeight(), "
                    "TitleFont:GetWeight(), TitleFont:GetStrHexColor(), tostring(TitleFont:IsUnderline()))"));
    EXPECT_EQ(Global("result"), "DejaVu Serif 12 bold #0080ff true");
    const tessary::ScriptFont* font = Object<tessary::ScriptFont>("TitleFont");
    EXPECT_EQ(font->Font().Alignment, 4);
    EXPECT_EQ(font->Font().Color.Value, 0xFFFF8000u);
    EXPECT_EQ(font->TextFont().PointSize, 12);
}

// The parameters run's state: the constants, Param, Color and Font, filling a list of the test's.
class ParamClassTest : public tessary_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        run.ParamList = &params;
        ASSERT_TRUE(state->Protected([](lua_State* L) {
            tessary::RegisterParameterConstants(L);
            tessary::RegisterParameterClasses(L);
            lua50::OpenBase(L);
        }));
    }

    qv_vector<QVParamInfo> params;
};

TEST_F(ParamClassTest, ValuesAreKeptAsTheTypeNeeds) {
    ASSERT_TRUE(Run("local function push(type, value) local p = Param(type) p:SetParamName('p' .. type) "
                    "p:SetParamValue(DEFAULT, value) p:PushParam() end\n"
                    "push(INT, 1.9) push(SLIDER, 4294967295) push(INT_RANGE, -3.5) push(EDIT, 5) push(URL, 'http://x') "
                    "push(qv_string, 'text') push(COLOR, Color(255, 0, 0)) push(COLOR, Color(1, 2, 3, 4)) "
                    "push(BOOL, true) push(IMAGE, 'picture.jpg') push(99, 7) push(FILE, nil)"));
    EXPECT_EQ(Log(), "");
    struct Expected {
        QVParamType type;
        int number;
        std::string text;
    };
    const Expected expected[] = {
        {QV_INT, 1, ""},         {QV_SLIDER, -1, ""},           {QV_INT_RANGE, -3, ""}, {QV_EDIT, 0, "5"},
        {QV_URL, 0, "http://x"}, {QV_STRING, 0, "text"},        {QV_COLOR, 255, ""},    {QV_COLOR, 0x030201, ""},
        {QV_BOOL, 0, ""},        {QV_IMAGE, 0, ""},             {QV_INT, 7, ""},        {QV_FILE, 0, ""},
    };
    ASSERT_EQ(params.size(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < params.size(); ++i) {
        SCOPED_TRACE(params[i].InternalName.str());
        EXPECT_EQ(params[i].Type, expected[i].type);
        ASSERT_EQ(params[i].Values.size(), 1);
        EXPECT_EQ(params[i].Values[0].Kind, QV_VALUE_DEFAULT);
        EXPECT_EQ(params[i].Values[0].Number, expected[i].number);
        EXPECT_EQ(params[i].Values[0].String.str(), expected[i].text);
        EXPECT_FALSE(params[i].Values[0].FontBlock);
    }
}

TEST_F(ParamClassTest, ParametersCarryTheirTextsValuesAndIds) {
    ASSERT_TRUE(Run("local size = Param(INT_RANGE) local early = Param(EDIT)\n"
                    "size:SetParamName('Size') size:SetParamDisplayName('Thumbnail size') "
                    "size:SetParamDescription('Longest side')\n"
                    "size:SetParamValue(DEFAULT, 160) size:SetParamValue(MIN, 40) size:SetParamValue(MAX, 400) "
                    "size:SetParamValue(7, 1)\n"
                    "size:PushParam() local late = Param(EDIT) size:SetParamValue(INPUTED, 200) size:PushParam()\n"
                    "early:PushParam() late:PushParam()"));
    EXPECT_EQ(Log(), "");
    ASSERT_EQ(params.size(), 4);
    const QVParamInfo& first = params[0];
    EXPECT_EQ(first.Id, 0);
    EXPECT_EQ(first.InternalName.str(), "Size");
    EXPECT_EQ(first.FriendlyName.str(), "Thumbnail size");
    EXPECT_EQ(first.Description.str(), "Longest side");
    ASSERT_EQ(first.Values.size(), 4);
    EXPECT_EQ(first.Values[1].Kind, QV_VALUE_MIN);
    EXPECT_EQ(first.Values[2].Number, 400);
    EXPECT_EQ(first.Values[3].Kind, 7);
    // Pushed again, the parameter is listed twice, the second time with every value.
    EXPECT_EQ(params[1].Id, 0);
    ASSERT_EQ(params[1].Values.size(), 5);
    EXPECT_EQ(params[1].Values[4].Kind, QV_VALUE_INPUTED);
    EXPECT_EQ(params[2].Id, 0);  // made before anything was pushed
    EXPECT_EQ(params[3].Id, 1);
}

TEST_F(ParamClassTest, FontValuesBecomeFontBlocks) {
    ASSERT_TRUE(Run("local p = Param(FONT) p:SetParamValue(DEFAULT, Font('Arial', 12, 'bold', 'underline', "
                    "'italic', Color(255, 128, 0))) p:PushParam()"));
    ASSERT_EQ(params.size(), 1);
    ASSERT_EQ(params[0].Values.size(), 1);
    const QVFontBlockRef& block = params[0].Values[0].FontBlock;
    ASSERT_TRUE(block);
    EXPECT_EQ(block->lfHeight, -16);
    EXPECT_EQ(block->lfWeight, 700);
    EXPECT_EQ(block->lfItalic, 1);
    EXPECT_EQ(block->lfUnderline, 0);
    EXPECT_EQ(block->lfFaceName, "Arial");
    EXPECT_EQ(block->rgbColors, 0x0080FFu);
    EXPECT_EQ(block->nSizeMin, 8);
    EXPECT_EQ(block->nSizeMax, 72);
    EXPECT_EQ(block->PointSize(), 12.0);
}

TEST_F(ParamClassTest, ChecksAndWrongValues) {
    ASSERT_TRUE(Run("local p = Param('big')\n"
                    "p:SetParamName()\n"
                    "p:SetParamValue('x', 1)\n"
                    "p:SetParamValue(DEFAULT)\n"
                    "p:PushParam(1)"));
    EXPECT_EQ(Log(), At(1) + "error: 'Param' : cannot convert parameter 1 from 'string' to 'number'\n" + At(2) +
                         "error: 'Param::SetParamName' : function does not take 0 parameters\n" + At(3) +
                         "error: 'Param::SetParamValue' : cannot convert parameter 1 from 'string' to 'number'\n" +
                         At(4) + "error: 'Param::SetParamValue' : function does not take 1 parameters\n" + At(5) +
                         "error: 'Param::PushParam' : function does not take 1 parameters\n");
    ASSERT_EQ(params.size(), 1);
    EXPECT_EQ(params[0].Type, QV_INT);
    ASSERT_EQ(params[0].Values.size(), 1);
    EXPECT_EQ(params[0].Values[0].Number, 0);
}

TEST_F(ParamClassTest, ColourAndFontValuesMustBeOfTheirClass) {
    ASSERT_TRUE(Run("ok1, colour = pcall(function() Param(COLOR):SetParamValue(DEFAULT, 255) end)\n"
                    "ok2, font = pcall(function() Param(FONT):SetParamValue(DEFAULT, Color(1, 2, 3)) end)"));
    EXPECT_EQ(Global("colour"), ScriptPath() + ":1: bad argument #2 to 'SetParamValue' (Color expected, got number)");
    EXPECT_EQ(Global("font"), ScriptPath() + ":2: bad argument #2 to 'SetParamValue' (Font expected, got userdata)");
}

}  // namespace

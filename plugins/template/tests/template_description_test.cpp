#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "template_description.h"
#include "template_installer.h"
#include "test_support.h"

namespace {

using qv::tmpl::HTMLQVParamInfo;
using qv::tmpl::TemplateDescription;
using qv::tmpl::TemplatePage;

struct Value {
    int Kind;
    int Number;
    std::string Text;
};

bool operator==(const Value& a, const Value& b) {
    return a.Kind == b.Kind && a.Number == b.Number && a.Text == b.Text;
}

void PrintTo(const Value& value, std::ostream* out) {
    *out << "{" << value.Kind << ", " << value.Number << ", \"" << value.Text << "\"}";
}

std::vector<Value> ValuesOf(const QVParamInfo& param) {
    std::vector<Value> values;
    for (const QVParamValueInfo& entry : param.Values) values.push_back({entry.Kind, entry.Number, entry.String.str()});
    return values;
}

// A template folder holding one info.td.
class Description : public ::testing::Test {
protected:
    TemplateDescription Write(const std::string& text) {
        qvtest::WriteFile(InfoPath(), text);
        return TemplateDescription(InfoPath());
    }
    std::string InfoPath() const { return folder_ / "Blue/info.td"; }
    std::string TemplateFolder() const { return folder_ / "Blue/"; }

    // A description with one page whose only parameter is the given section body.
    HTMLQVParamInfo OnlyParam(const std::string& body) {
        std::vector<HTMLQVParamInfo> params =
            Write("[General]\nNumPages=1\n[Page1]\nNumParameters=1\n[Page1Param1]\n" + body).Params();
        EXPECT_EQ(params.size(), 1u) << body;
        return params.empty() ? HTMLQVParamInfo() : params[0];
    }

    qvtest::TempFolder folder_;
};

TEST_F(Description, EveryParameterTypeGivesItsValueEntries) {
    const std::string folder = TemplateFolder();
    struct Case {
        std::string Body;
        QVParamType Type;
        std::vector<Value> Values;
    };
    const Case cases[] = {
        {"Type=QV_INT\nDefaultValue=42", QV_INT, {{QV_VALUE_DEFAULT, 42, ""}}},
        {"Type=QV_INT", QV_INT, {{QV_VALUE_DEFAULT, 0, ""}}},
        {"Type=QV_INT_RANGE\nDefaultValue=5\nMinValue=1\nMaxValue=9", QV_INT_RANGE,
         {{QV_VALUE_DEFAULT, 5, ""}, {QV_VALUE_MIN, 1, ""}, {QV_VALUE_MAX, 9, ""}}},
        {"Type=QV_SLIDER\nDefaultValue=-3\nMaxValue=100", QV_SLIDER,
         {{QV_VALUE_DEFAULT, -3, ""}, {QV_VALUE_MIN, 0, ""}, {QV_VALUE_MAX, 100, ""}}},
        {"Type=QV_EDIT\nDefaultValue=My album", QV_EDIT, {{QV_VALUE_DEFAULT, 0, "My album"}}},
        {"Type=QV_EDIT", QV_EDIT, {}},
        {"Type=QV_LOCAL_FOLDER\nDefaultValue=photos", QV_LOCAL_FOLDER, {{QV_VALUE_DEFAULT, 0, "photos"}}},
        {"Type=QV_URL\nDefaultValue=http://example.com/", QV_URL, {{QV_VALUE_DEFAULT, 0, "http://example.com/"}}},
        // NumValues counts the default: three keys present, the last one is not read.
        {"Type=QV_COMBOBOX\nNumValues=3\nDefaultValue=Red\nValue0=Green\nValue1=Blue\nValue2=Black", QV_COMBOBOX,
         {{QV_VALUE_DEFAULT, 0, "Red"}, {QV_VALUE_ENUM, 0, "Green"}, {QV_VALUE_ENUM, 0, "Blue"}}},
        {"Type=QV_COMBOBOX\nNumValues=1\nValue0=Green", QV_COMBOBOX, {}},
        {"Type=QV_COMBOBOX\nNumValues=4\nValue2=Late\nValue0=Early\nValue1=", QV_COMBOBOX,
         {{QV_VALUE_ENUM, 0, "Early"}, {QV_VALUE_ENUM, 0, "Late"}}},
        {"Type=QV_LOCAL_FILE_PATH\nDefaultValue=img\\logo.png\nDestination=logo.png\nExtension=PNG (*.png)|*.png||",
         QV_LOCAL_FILE_PATH,
         {{QV_VALUE_DEFAULT, 0, folder + "img/logo.png"}, {QV_VALUE_INPUTED, 0, "logo.png"},
          {QV_VALUE_ENUM, 0, "PNG (*.png)|*.png||"}}},
        {"Type=QV_FILE", QV_FILE,
         {{QV_VALUE_DEFAULT, 0, ""}, {QV_VALUE_INPUTED, 0, ""}, {QV_VALUE_ENUM, 0, "All files (*.*)|*.*||"}}},
        {"Type=QV_COLOR\nDefaultValue=#ff0000", QV_COLOR, {{QV_VALUE_DEFAULT, 255, ""}}},
        {"Type=QV_COLOR\nDefaultValue=#102030", QV_COLOR, {{QV_VALUE_DEFAULT, 0x302010, ""}}},
        {"Type=QV_COLOR\nDefaultValue=ff0000", QV_COLOR, {{QV_VALUE_DEFAULT, 0, ""}}},
        {"Type=QV_COLOR\nDefaultValue=#-1-1-1", QV_COLOR, {{QV_VALUE_DEFAULT, 0, ""}}},
        {"Type=QV_COLOR", QV_COLOR, {}},
        {"Type=QV_IMAGE\nDefaultValue=x.jpg", QV_IMAGE, {}},
        {"Type=QV_SEPARATOR", QV_SEPARATOR, {}},
        {"Type=QV_FONT\nDefaultFace=", QV_FONT, {}},
        {"Type=QV_FONT\nDefaultColor=", QV_FONT, {}},
    };
    for (const Case& c : cases) {
        HTMLQVParamInfo param = OnlyParam(c.Body);
        EXPECT_EQ(param.Type, c.Type) << c.Body;
        EXPECT_EQ(ValuesOf(param), c.Values) << c.Body;
    }
}

TEST_F(Description, ParameterTextsAndTagAreRead) {
    HTMLQVParamInfo param =
        OnlyParam("Name=title\nDisplayName=Album title\nDescription=Shown on top\nTag=#TITLE#\nType=QV_EDIT");
    EXPECT_EQ(param.Id, 0);
    EXPECT_EQ(param.InternalName.str(), "title");
    EXPECT_EQ(param.FriendlyName.str(), "Album title");
    EXPECT_EQ(param.Description.str(), "Shown on top");
    EXPECT_EQ(param.Tag.str(), "#TITLE#");
}

TEST_F(Description, FontKeysGiveTheFontBlock) {
    struct Case {
        std::string Body;
        std::string Face;
        int PointSize;  // tenths of a point
        int Height;
        uint32_t Rgb;
        bool Bold;
        bool Italic;
    };
    const Case cases[] = {
        // The defaults: one point, white, regular Verdana.
        {"", "Verdana", 10, -1, 0xFFFFFF, false, false},
        // A colour written as red is kept as red.
        {"DefaultFace=Georgia\nDefaultSize=12\nDefaultColor=#ff8000\nDefaultWeight=bold\nDefaultStyle=italic",
         "Georgia", 120, -16, 0xFF8000, true, true},
        {"DefaultColor=ff0000\nDefaultWeight=Bold\nDefaultStyle=Italic", "Verdana", 10, -1, 0xFF0000, false, false},
        {"DefaultSize=2147483647\nDefaultFace=" + std::string(40, 'F'), std::string(31, 'F'), 2147483647, 1, 0xFFFFFF,
         false, false},
        {"DefaultSize=-1610612736", "Verdana", INT32_MIN, 2147483647, 0xFFFFFF, false, false},
    };
    for (const Case& c : cases) {
        HTMLQVParamInfo param = OnlyParam("Type=QV_FONT\n" + c.Body);
        ASSERT_EQ(param.Values.size(), 1) << c.Body;
        ASSERT_TRUE(param.Values[0].FontBlock) << c.Body;
        const QVFontBlock& font = *param.Values[0].FontBlock;
        EXPECT_EQ(font.lfFaceName, c.Face) << c.Body;
        EXPECT_EQ(font.iPointSize, c.PointSize) << c.Body;
        EXPECT_EQ(font.lfHeight, c.Height) << c.Body;
        EXPECT_EQ(font.ColorRgb(), c.Rgb) << c.Body;
        EXPECT_EQ(font.IsBold(), c.Bold) << c.Body;
        EXPECT_EQ(font.lfItalic, c.Italic ? 1 : 0) << c.Body;
        // The font dialog starts from the logical font, shows effects, and offers 8 to 72 points.
        EXPECT_EQ(font.Flags, 0x140u);
        EXPECT_EQ(font.nSizeMin, 8);
        EXPECT_EQ(font.nSizeMax, 72);
    }
}

TEST_F(Description, UnknownTypesAreSkippedAndIdsCountOverAllPages) {
    TemplateDescription description = Write(
        "[General]\nNumPages=2\n"
        "[Page1]\nPath=index.htm\nNumParameters=3\n"
        "[Page1Param1]\nName=a\nType=QV_INT\n"
        "[Page1Param2]\nName=lower\nType=qv_int\n"
        "[Page1Param3]\nName=b\nType=QV_EDIT\n"
        "[Page2]\nPath=photo.htm\nNumParameters=2\n"
        "[Page2Param1]\nName=c\nType=QV_COLOR\n"
        "[Page2Param2]\nName=d\nType=QV_SEPARATOR\n");
    std::vector<std::string> names;
    std::vector<int> ids;
    for (const HTMLQVParamInfo& param : description.Params()) {
        names.push_back(param.InternalName.str());
        ids.push_back(param.Id);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(Description, PagesAreListedInOrderAndMissingSectionsStillCount) {
    TemplateDescription description = Write(
        "[general]\nnumpages=3\n"
        "[Page1]\nPath=pages\\index.htm\nOutFileExtension=html\nNumParameters=4\n"
        "[Page3]\nPath=photo.htm\nOutFileExtension=htm\n");
    std::vector<TemplatePage> pages = description.Pages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].Index, 0);
    EXPECT_EQ(pages[0].Path, "pages\\index.htm");
    EXPECT_EQ(pages[0].OutFileExtension, "html");
    EXPECT_EQ(pages[0].NumParameters, 4);
    EXPECT_EQ(pages[1].Index, 1);
    EXPECT_EQ(pages[1].Path, "");
    EXPECT_EQ(pages[2].Path, "photo.htm");
    EXPECT_EQ(pages[2].NumParameters, 0);
    EXPECT_EQ(description.Folder(), TemplateFolder());
}

TEST_F(Description, MissingFileAndCountsBelowOneReadAsNothing) {
    EXPECT_TRUE(TemplateDescription(folder_ / "none/info.td").Pages().empty());
    EXPECT_TRUE(TemplateDescription(folder_ / "none/info.td").Params().empty());
    EXPECT_TRUE(Write("[General]\nNumPages=-4\n[Page1]\nNumParameters=1\n[Page1Param1]\nType=QV_INT\n").Params().empty());
    EXPECT_TRUE(Write("[General]\nNumPages=1\n[Page1]\n[Page1Param1]\nType=QV_INT\n").Params().empty());
}

TEST_F(Description, HugeCountsReadOnlyWhatTheFileHolds) {
    TemplateDescription description = Write(
        "[General]\nNumPages=2147483647\n"
        "[Page1]\nNumParameters=2147483647\n"
        "[Page1Param1000000]\nName=far\nType=QV_COMBOBOX\nNumValues=2147483647\nValue1999999999=last\n"
        "[Page1Param01]\nName=padded\nType=QV_INT\n");
    std::vector<HTMLQVParamInfo> params = description.Params();
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0].InternalName.str(), "far");
    EXPECT_EQ(ValuesOf(params[0]), (std::vector<Value>{{QV_VALUE_ENUM, 0, "last"}}));
}

TEST_F(Description, GeneralValuesAreCutAndDefaulted) {
    TemplateDescription description = Write("[General]\nName=" + std::string(300, 'n') + "\n");
    EXPECT_EQ(description.General("Name", "", 259), std::string(259, 'n'));
    EXPECT_EQ(description.General("StartPage", "default.htm"), "default.htm");
}

TEST(PluginVersion, OnlyVersionsUpToThePluginsOwnPass) {
    struct Case {
        const char* Text;
        bool Accepted;
    };
    const Case cases[] = {
        {"1.6", true},   {"1.0", true},  {"-2", true},   {" 1.5", true},  {"+1.2", true},  {"1.6 beta", true},
        {"1.60001", true}, {"1.7", false}, {"1.61", false}, {"0", false},    {"", false},     {"0.001", false},
        {"abc", false},  {"nan", false}, {"inf", false}, {"1e30", false}, {"-1e30", true}, {"-inf", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::tmpl::CTemplateInstaller::CheckPluginVersion(c.Text), c.Accepted) << '"' << c.Text << '"';
    }
}

}  // namespace

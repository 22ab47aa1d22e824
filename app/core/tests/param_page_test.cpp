#include "param_page.h"

#include <gtest/gtest.h>

#include "scoped_hive.h"

namespace qv::wizard {
namespace {

QVParamInfo Param(QVParamType type, const char* name, std::vector<QVParamValueInfo> values) {
    QVParamInfo param;
    param.InternalName = name;
    param.FriendlyName = name;
    param.Type = type;
    for (const QVParamValueInfo& value : values) param.Values.PushBack(value);
    return param;
}

TEST(ParamPageTest, ValuesAreCheckedByTheirType) {
    QVParamInfo range = Param(QV_INT_RANGE, "Quality", {ParamValue(QV_VALUE_MIN, 1), ParamValue(QV_VALUE_MAX, 100)});
    struct Case {
        QVParamType type;
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {QV_INT, "42", true},      {QV_INT, "-3", true},   {QV_INT, "1.5", true},  {QV_INT, "", true},
        {QV_INT, "4-2", false},    {QV_INT, "12a", false}, {QV_INT, "--1", false}, {QV_INT_RANGE, "100", true},
        {QV_INT_RANGE, "1", true}, {QV_INT_RANGE, "150", false}, {QV_INT_RANGE, "0", false},
        {QV_EDIT, "", false},      {QV_STRING, "", false}, {QV_EDIT, "Summer", true}, {QV_URL, "", true},
        {QV_LOCAL_FOLDER, "", true}, {QV_SLIDER, "", true},
    };
    for (const Case& entry : cases) {
        QVParamInfo param = entry.type == QV_INT_RANGE ? range : Param(entry.type, "p", {ParamValue(QV_VALUE_DEFAULT, 0, "x")});
        EXPECT_EQ(ValidateParamValue(param, entry.text), entry.valid) << entry.type << " '" << entry.text << "'";
    }
    // A text that the theme leaves empty ("leave it empty for none") may stay empty.
    EXPECT_TRUE(ValidateParamValue(Param(QV_EDIT, "Subtitle", {ParamValue(QV_VALUE_DEFAULT, 0, "")}), ""));
    EXPECT_TRUE(ValidateParamValue(Param(QV_EDIT, "Subtitle", {}), ""));
    EXPECT_FALSE(ValidateParamValue(Param(QV_STRING, "Name", {ParamValue(QV_VALUE_DEFAULT, 0, "Ann")}), ""));
}

TEST(ParamPageTest, StoringMakesTheValueTheUsersAndSaysWhetherItChanged) {
    QVParamInfo title = Param(QV_EDIT, "Title", {ParamValue(QV_VALUE_DEFAULT, 0, "Photo Album")});
    EXPECT_FALSE(StoreParamValue(title, {"photo album", 0})) << "texts compare without regard to case";
    EXPECT_EQ(title.Values[0].Kind, QV_VALUE_INPUTED);
    EXPECT_TRUE(StoreParamValue(title, {"Provence", 0}));
    EXPECT_EQ(title.Values.size(), 1);
    EXPECT_EQ(title.Values[0].String.str(), "Provence");

    QVParamInfo empty = Param(QV_INT, "Columns", {});
    EXPECT_TRUE(StoreParamValue(empty, {"4", 0}));
    ASSERT_EQ(empty.Values.size(), 1);
    EXPECT_EQ(empty.Values[0].Kind, QV_VALUE_INPUTED);
    EXPECT_EQ(empty.Values[0].Number, 4);

    QVParamInfo slider = Param(QV_SLIDER, "Margin", {ParamValue(QV_VALUE_DEFAULT, 80), ParamValue(QV_VALUE_MIN, 0)});
    EXPECT_FALSE(StoreParamValue(slider, {"", 80}));
    EXPECT_TRUE(StoreParamValue(slider, {"", 35}));
    EXPECT_EQ(slider.Values[0].Number, 35);
}

TEST(ParamPageTest, AListMarksTheChosenEntryAsTheUsers) {
    QVParamInfo list = Param(QV_COMBOBOX, "Layout", {ParamValue(QV_VALUE_DEFAULT, 0, "Grid"), ParamValue(QV_VALUE_ENUM, 0, "Rows"),
                                                     ParamValue(QV_VALUE_ENUM, 0, "Mosaic")});
    ParamList shown = ListOf(list);
    EXPECT_EQ(shown.entries, (std::vector<std::string>{"Grid", "Rows", "Mosaic"}));
    EXPECT_EQ(shown.selected, 0);
    EXPECT_FALSE(StoreParamValue(list, {"Grid", 0})) << "the default chosen again is no change";
    EXPECT_TRUE(StoreParamValue(list, {"mosaic", 0}));
    EXPECT_EQ(list.Values[0].Kind, QV_VALUE_ENUM);
    EXPECT_EQ(list.Values[2].Kind, QV_VALUE_INPUTED);
    EXPECT_EQ(ListOf(list).selected, 2);
    EXPECT_EQ(ListOf(list).entries.size(), 3u);
}

TEST(ParamPageTest, AChosenFileGivesItsExtensionToTheDestination) {
    QVParamInfo file = Param(QV_FILE, "Background", {ParamValue(QV_VALUE_DEFAULT, 0, ""), ParamValue(QV_VALUE_INPUTED, 0, "bg.gif"),
                                                     ParamValue(QV_VALUE_ENUM, 0, "Pictures|*.jpg;*.gif||")});
    EXPECT_TRUE(StoreParamValue(file, {"/photos/photo.jpg", 0}));
    EXPECT_EQ(file.Values[0].String.str(), "/photos/photo.jpg");
    EXPECT_EQ(file.Values[1].String.str(), "bg.jpg");
    const struct {
        const char *destination, *chosen, *result;
    } cases[] = {{"bg.gif", "/a/photo.jpeg", "bg.jpeg"}, {"bg", "/a/photo.png", "bg.png"},
                 {"bg.gif", "/a/README", "bg.gif"}, {"bg.gif", "/a.b/photo", "bg.gif"},
                 {"top.bg.gif", "/a/p.tar.gz", "top.bg.gz"}};
    for (const auto& entry : cases)
        EXPECT_EQ(DestinationWithExtension(entry.destination, entry.chosen), entry.result) << entry.chosen;
}

TEST(ParamPageTest, ChosenColoursAndFontsAreTheUsersOwnValues) {
    QVParamInfo colour = Param(QV_COLOR, "Background", {ParamValue(QV_VALUE_DEFAULT, 0x102030)});
    EXPECT_FALSE(StoreChosenColor(colour, 0x102030));
    EXPECT_TRUE(StoreChosenColor(colour, 0x0000FF));
    EXPECT_EQ(colour.Values[0].Kind, QV_VALUE_INPUTED);
    EXPECT_EQ(colour.Values[0].Number, 0x0000FF);
    EXPECT_FALSE(StoreParamValue(colour, {"", 0})) << "the rows of choosers store nothing on Next";

    QVFontBlock georgia;
    georgia.lfFaceName = "Georgia";
    georgia.lfHeight = -40;
    QVParamInfo font = Param(QV_FONT, "TitleFont", {ParamValue(QV_VALUE_DEFAULT, 0)});
    font.Values[0].FontBlock = QVFontBlockRef(georgia);
    qv_vector<QVParamInfo> before;
    before.PushBack(font);
    qv_vector<QVParamInfo> after = before;  // copies share the block until a font is chosen
    EXPECT_FALSE(StoreChosenFont(after[0], georgia));
    QVFontBlock bold = georgia;
    bold.lfWeight = 700;
    EXPECT_TRUE(StoreChosenFont(after[0], bold));
    EXPECT_EQ(before[0].Values[0].FontBlock->lfWeight, 0) << "the album's list keeps its own font";
    EXPECT_TRUE(ParamsDiffer(before, after));
}

TEST(ParamPageTest, ListsDifferByNamesPresenceAndValues) {
    qv_vector<QVParamInfo> base;
    base.PushBack(Param(QV_EDIT, "Title", {ParamValue(QV_VALUE_DEFAULT, 0, "Summer")}));
    base.PushBack(Param(QV_COLOR, "Text", {ParamValue(QV_VALUE_DEFAULT, 5)}));
    base.PushBack(Param(QV_IMAGE, "Logo", {ParamValue(QV_VALUE_DEFAULT, 1)}));
    EXPECT_FALSE(ParamsDiffer(base, base));
    struct Case {
        const char* what;
        std::function<void(qv_vector<QVParamInfo>&)> change;
        bool differs;
    };
    const Case cases[] = {
        {"a longer list", [](auto& p) { p.PushBack(QVParamInfo()); }, true},
        {"another name", [](auto& p) { p[0].InternalName = "Heading"; }, true},
        {"a name in other case", [](auto& p) { p[0].InternalName = "title"; }, true},
        {"another text", [](auto& p) { p[0].Values[0].String = "summer"; }, true},
        {"the value made the user's", [](auto& p) { p[0].Values[0].Kind = QV_VALUE_INPUTED; }, false},
        {"no value", [](auto& p) { p[1].Values[0].Kind = QV_VALUE_MIN; }, true},
        {"another colour", [](auto& p) { p[1].Values[0].Number = 6; }, true},
        {"an image compared by presence", [](auto& p) { p[2].Values[0].Number = 9; }, false},
    };
    for (const Case& entry : cases) {
        qv_vector<QVParamInfo> changed = base;
        entry.change(changed);
        EXPECT_EQ(ParamsDiffer(base, changed), entry.differs) << entry.what;
    }
}

TEST(ParamPageTest, TheBuiltInParametersGoToTheSettings) {
    qvtest::ScopedHive hive;
    WizardSettings settings;
    qv_vector<QVParamInfo> params;
    params.PushBack(Param(QV_INT_RANGE, "jpegquality", {ParamValue(QV_VALUE_MIN, 1), ParamValue(QV_VALUE_MAX, 100),
                                                        ParamValue(QV_VALUE_INPUTED, 90)}));
    params.PushBack(Param(QV_COMBOBOX, "InterpolationMode", {ParamValue(QV_VALUE_ENUM, 5, "Nearest Neighbor"),
                                                             ParamValue(QV_VALUE_ENUM, 6, "Bilinear"),
                                                             ParamValue(QV_VALUE_INPUTED, 7, "Bicubic")}));
    StoreImageSettings(params, settings);
    EXPECT_EQ(settings.Get(setting::JPEGQuality), 90);
    EXPECT_EQ(settings.Get(setting::InterpolationMode), 7);
    for (auto [entry, mode] : {std::pair{"Bilinear", 6}, {"Nearest Neighbor", 5}}) {
        StoreParamValue(params[1], {entry, 0});
        StoreImageSettings(params, settings);
        EXPECT_EQ(settings.Get(setting::InterpolationMode), mode) << entry;
    }
}

}  // namespace
}  // namespace qv::wizard

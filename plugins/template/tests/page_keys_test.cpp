#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "recording_host.h"
#include "page_keys.h"

namespace {

constexpr size_t kAnySize = SIZE_MAX;

using qv::tmpl::CKeyPass;
using qv::tmpl::HTMLQVParamInfo;
using qv::tmpl::ParamKey;
using qv::tmpl::RegisterParamKeys;
using qvtest::Param;

HTMLQVParamInfo Definition(int id, const char* name, QVParamType type, const char* tag) {
    HTMLQVParamInfo definition;
    definition.Id = id;
    definition.InternalName = name;
    definition.Type = type;
    definition.Tag = tag;
    return definition;
}

std::vector<std::string> KeyTexts(const std::vector<ParamKey>& keys) {
    std::vector<std::string> texts;
    for (const ParamKey& key : keys) texts.push_back(std::to_string(key.ParamIndex) + " " + key.Key);
    return texts;
}

TEST(PageKeys, EveryTagGivesItsKeyAndItsTypesSuffixKeys) {
    qv_vector<QVParamInfo> params;
    params.PushBack(Param("colour", QV_COLOR, QV_VALUE_DEFAULT, 255));
    params.PushBack(Param("font", QV_FONT, QV_VALUE_DEFAULT));
    params.PushBack(Param("file", QV_FILE, QV_VALUE_DEFAULT));
    params.PushBack(Param("title", QV_EDIT, QV_VALUE_DEFAULT));
    const std::vector<HTMLQVParamInfo> definitions = {
        Definition(0, "colour", QV_COLOR, "#BG#"),
        Definition(1, "font", QV_FONT, "#FONT#"),
        Definition(2, "file", QV_FILE, "#FILE#"),
        Definition(3, "title", QV_EDIT, "#TITLE#"),
    };
    EXPECT_EQ(KeyTexts(RegisterParamKeys(definitions, params)),
              (std::vector<std::string>{"0 #BG#", "0 #BG.hex#", "0 #BG.hexA#", "1 #FONT#", "1 #FONT.css#",
                                        "1 #FONT.name#", "1 #FONT.sizepx#", "1 #FONT.sizept#", "1 #FONT.color#",
                                        "1 #FONT.colorhex#", "1 #FONT.colorhexA#", "2 #FILE#", "2 #FILE.src#",
                                        "3 #TITLE#"}));
}

TEST(PageKeys, KeysArePairedByNameAndUntaggedOrUnknownParametersGetNone) {
    // The template gained a parameter before "title" after the host read it, and lost "gone".
    qv_vector<QVParamInfo> params;
    params.PushBack(Param("Title", QV_EDIT, QV_VALUE_DEFAULT, 0, "Holiday"));
    params.PushBack(Param("untagged", QV_EDIT, QV_VALUE_DEFAULT));
    const std::vector<HTMLQVParamInfo> definitions = {
        Definition(0, "new", QV_EDIT, "#NEW#"),
        Definition(1, "title", QV_EDIT, "#TITLE#"),
        Definition(2, "untagged", QV_EDIT, ""),
        Definition(9, "gone", QV_EDIT, "#GONE#"),
    };
    EXPECT_EQ(KeyTexts(RegisterParamKeys(definitions, params)), (std::vector<std::string>{"0 #TITLE#"}));
}

class KeyPass : public ::testing::Test {
protected:
    KeyPass() {
        Add("#TITLE#", Param("title", QV_EDIT, QV_VALUE_INPUTED, 0, "Tom's trip"));
        Add("#INTRO#", Param("intro", QV_STRING, QV_VALUE_INPUTED, 0, "Welcome to #TITLE#"));
        Add("#BG.hex#", Param("colour", QV_COLOR, QV_VALUE_DEFAULT, 255));
        Add("#COLS#", Param("cols", QV_INT, QV_VALUE_DEFAULT, 4));
        Add("#NOTE#", Param("note", QV_URL, QV_VALUE_DEFAULT, 0, "it's"));
        Add("#LOOP#", Param("loop", QV_EDIT, QV_VALUE_DEFAULT, 0, "<#LOOP#>"));
        Add("#PING#", Param("ping", QV_EDIT, QV_VALUE_DEFAULT, 0, "#PONG#"));
        Add("#PONG#", Param("pong", QV_EDIT, QV_VALUE_DEFAULT, 0, "#PING##PING#"));
        Add("CAPTION", Param("caption", QV_EDIT, QV_VALUE_DEFAULT, 0, "Look"));
        Add("#SEP#", Param("sep", QV_SEPARATOR, QV_VALUE_DEFAULT, 0, "unused"));
    }

    void Add(const char* key, const QVParamInfo& param) {
        keys_.push_back({params_.size(), key});
        params_.PushBack(param);
    }

    std::vector<ParamKey> keys_;
    qv_vector<QVParamInfo> params_;
};

TEST_F(KeyPass, KeysAreReplacedByTheirValues) {
    CKeyPass webloom(keys_, params_, qv::tmpl::kWebloom);
    CKeyPass corvane(keys_, params_, qv::tmpl::kCorvane);
    struct Case {
        std::string Text;
        std::string Webloom;
        std::string Corvane;
    };
    const Case cases[] = {
        {"<h1>#TITLE#</h1>", "<h1>Tom&#146;s trip</h1>", "<h1>Tom&apos;s trip</h1>"},
        {"#INTRO#!", "Welcome to Tom&#146;s trip!", "Welcome to Tom&apos;s trip!"},
        {"#BG.hex# #COLS##COLS#", "0x000000ff 44", "0x000000ff 44"},
        {"#NOTE#", "it's", "it's"},  // only edit and string values change their apostrophes
        {"#SEP#|", "|", "|"},        // a type without text leaves nothing
        {"CAPTION #x CAPTION #", "Look #x Look #", "Look #x Look #"},
        // Keys are looked for only while the text holds two "#".
        {"CAPTION #COLS#", "CAPTION 4", "CAPTION 4"},
    };
    for (const Case& c : cases) {
        std::string webloomText = c.Text;
        std::string corvaneText = c.Text;
        EXPECT_TRUE(webloom.Apply(webloomText, kAnySize)) << c.Text;
        EXPECT_TRUE(corvane.Apply(corvaneText, kAnySize)) << c.Text;
        EXPECT_EQ(webloomText, c.Webloom);
        EXPECT_EQ(corvaneText, c.Corvane);
    }
}

TEST_F(KeyPass, TextsWithoutTwoHashesAreLeftAlone) {
    CKeyPass pass(keys_, params_, qv::tmpl::kWebloom);
    for (std::string text : {"", "CAPTION", "# CAPTION", "no keys #here# at all"}) {
        const std::string before = text;
        EXPECT_FALSE(pass.Apply(text, kAnySize)) << before;
        EXPECT_EQ(text, before);
    }
}

TEST_F(KeyPass, ValuesThatLeadBackToTheirKeysStopAfterTheLastRound) {
    CKeyPass pass(keys_, params_, qv::tmpl::kWebloom);
    const int rounds = qv::tmpl::kMaxSubstitutionRounds;

    std::string loop = "[#LOOP#]";
    EXPECT_TRUE(pass.Apply(loop, kAnySize));
    EXPECT_EQ(loop, "[" + std::string(rounds, '<') + "#LOOP#" + std::string(rounds, '>') + "]");

    // #PONG# doubles the #PING# it came from: the text grows with the rounds, then stops.
    std::string echo = "#PING#";
    EXPECT_TRUE(pass.Apply(echo, kAnySize));
    EXPECT_LE(echo.size(), size_t{6} << rounds);
    EXPECT_NE(echo.find('#'), std::string::npos);

    // Given a limit, the pass stops once the text is past it.
    std::string limited = "#PING#";
    EXPECT_TRUE(pass.Apply(limited, 20));
    EXPECT_GT(limited.size(), 20u);
    EXPECT_LT(limited.size(), echo.size());
}

}  // namespace

#include "tips.h"

#include <gtest/gtest.h>

#include "scoped_hive.h"
#include "string_table.h"

namespace qv::wizard {
namespace {

std::vector<std::string> Read(CTipReader& reader, int count) {
    std::vector<std::string> tips;
    for (int n = 0; n < count; ++n) tips.push_back(reader.Next().value_or("<none>"));
    return tips;
}

TEST(TipReaderTest, CommentsAreSkippedAndTheEndStartsOver) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> tips;  // the first four read
    };
    const std::string longLine(1200, 'x');
    const Case cases[] = {
        {"comments", "; a comment\n\tindented\n blank\n\nFirst\nSecond\n", {"First\n", "Second\n", "First\n", "Second\n"}},
        {"windows line ends", "Tip one\r\n\r\nTip two\r\n", {"Tip one\r\n", "Tip two\r\n", "Tip one\r\n", "Tip two\r\n"}},
        {"no final line end", "Only", {"Only", "Only", "Only", "Only"}},
        {"long line", longLine + "\n", {std::string(999, 'x'), std::string(201, 'x') + "\n", std::string(999, 'x'),
                                        std::string(201, 'x') + "\n"}},
        {"comments only", "; one\n two\n\n", {"<none>", "<none>", "<none>", "<none>"}},
        {"empty", "", {"<none>", "<none>", "<none>", "<none>"}},
    };
    for (const Case& entry : cases) {
        CTipReader reader(entry.text);
        EXPECT_EQ(Read(reader, 4), entry.tips) << entry.name;
    }
}

TEST(TipReaderTest, APositionPastTheEndStartsAtTheFirstTip) {
    CTipReader reader("First\nSecond\n");
    EXPECT_TRUE(reader.Seek(6));
    EXPECT_EQ(reader.Next(), "Second\n");
    EXPECT_EQ(reader.position(), 13);
    EXPECT_TRUE(reader.Seek(5000));
    EXPECT_EQ(reader.Next(), "First\n");
    EXPECT_FALSE(reader.Seek(-1));
}

class TipOfTheDayTest : public ::testing::Test {
protected:
    qvtest::ScopedHive hive;
    WizardSettings settings;
};

TEST_F(TipOfTheDayTest, TheNextRunContinuesAfterTheLastTipShown) {
    const std::string text = "; tips\nOne\nTwo\nThree\n";
    {
        TipOfTheDay tips(text, settings);
        EXPECT_TRUE(tips.ShowAtStartUp());
        EXPECT_EQ(tips.tip(), "One\n");
        tips.NextTip();
        EXPECT_EQ(tips.tip(), "Two\n");
    }
    EXPECT_EQ(settings.Get(setting::TipFilePos), 15);
    TipOfTheDay again(text, settings);
    EXPECT_EQ(again.tip(), "Three\n");
}

TEST_F(TipOfTheDayTest, UncheckingTheBoxStopsTipsAtTheNextStart) {
    {
        TipOfTheDay tips(std::string("One\n"), settings);
        tips.SetShowAtStartUp(false);
    }
    EXPECT_EQ(settings.Get(setting::TipStartUp), 1);
    TipOfTheDay next(std::string("One\n"), settings);
    EXPECT_FALSE(next.ShowAtStartUp());
    next.SetShowAtStartUp(true);
    EXPECT_EQ(settings.Get(setting::TipStartUp), 0);
}

TEST_F(TipOfTheDayTest, WithoutATipsTextOrAtAnUnreadablePositionTheDialogSaysSo) {
    TipOfTheDay missing(std::nullopt, settings);
    EXPECT_FALSE(missing.HasTips());
    EXPECT_EQ(missing.tip(), LoadString(text::kNoTipsFile));
    settings.Set(setting::TipFilePos, -4);
    TipOfTheDay unreadable(std::string("One\n"), settings);
    EXPECT_EQ(unreadable.tip(), LoadString(text::kTipsReadError));
    settings.Set(setting::TipFilePos, 0);
    TipOfTheDay none(std::string(";only comments\n"), settings);
    EXPECT_EQ(none.tip(), "");
    none.NextTip();
    EXPECT_EQ(none.tip(), "");
}

TEST(TipsAtStartUpTest, OnlyEmbeddingOrAutomationKeepsThemAway) {
    struct Case {
        std::vector<std::string> arguments;
        bool allowed;
    };
    const Case cases[] = {
        {{}, true},
        {{"/home/anna/Summer.qvp"}, true},
        {{"-Embedding"}, false},
        {{"/automation"}, false},
        {{"/Embedding/file.qvp"}, true},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(TipsAllowedAtStartUp(entry.arguments), entry.allowed)
            << (entry.arguments.empty() ? "" : entry.arguments[0]);
    }
}

}  // namespace
}  // namespace qv::wizard

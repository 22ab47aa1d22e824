// The editing view's commands against a component that records what it is sent and answers
// with the status and values the test gives it.
#include <gtest/gtest.h>

#include <map>

#include "edit_view_commands.h"
#include "engine_commands.h"
#include "test_support.h"

namespace {

using postrel::EditValue;
using postrel::EditViewCommands;
namespace command = postrel::command;
namespace editor = postrel::editor;

struct SentCommand {
    int command;
    EditValue in;
    bool prompt;
    bool operator==(const SentCommand&) const = default;
};

class RecordingEditor : public postrel::IHtmlEditor {
public:
    int ExecCommand(int command, const EditValue& in, EditValue* out, bool prompt) override {
        if (out) {
            auto value = values.find(command);
            if (value != values.end()) *out = value->second;
            reads.push_back(command);
        } else {
            sent.push_back({command, in, prompt});
        }
        auto result = results.find(command);
        return result == results.end() ? postrel::kEditOk : result->second;
    }
    unsigned QueryCommandStatus(int command) override {
        auto flags = status.find(command);
        return flags == status.end() ? 0 : flags->second;
    }
    void SetBackgroundColor(const std::string& color) override { backgrounds.push_back(color); }

    std::map<int, unsigned> status;
    std::map<int, EditValue> values;
    std::map<int, int> results;
    std::vector<SentCommand> sent;
    std::vector<int> reads;
    std::vector<std::string> backgrounds;
};

constexpr unsigned kEnabled = postrel::kCommandSupported | postrel::kCommandEnabled;

class EditViewCommandsTest : public ::testing::Test {
protected:
    RecordingEditor component;
    qvtest::ScriptedPrompt prompt;
    EditViewCommands view{component, prompt, 0x102030};
};

TEST_F(EditViewCommandsTest, TheKeyPrintsWithoutTheComponentsPromptAndTheMenuWithIt) {
    view.OnEditCommand(command::kPrintNoPrompt);
    view.OnEditCommand(command::kPrint);
    view.OnEditCommand(command::kBold);
    EXPECT_EQ(component.sent, (std::vector<SentCommand>{{editor::kPrint, {}, false},
                                                        {editor::kPrint, {}, true},
                                                        {editor::kBold, {}, false}}));
}

TEST_F(EditViewCommandsTest, ConstrainAlternatesFromTrueEvenWhenItFails) {
    component.results[editor::kConstrain] = postrel::kEditFailed;
    for (int i = 0; i < 3; ++i) view.OnEditCommand(command::kConstrain);
    EXPECT_EQ(component.sent, (std::vector<SentCommand>{{editor::kConstrain, true, false},
                                                        {editor::kConstrain, false, false},
                                                        {editor::kConstrain, true, false}}));
    EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(EditViewCommandsTest, CommandsWithoutTheirArgumentAreNeverSentButInsertTableFollowsItsStatus) {
    component.status[editor::kInsertTable] = kEnabled;
    for (unsigned id : {command::kInsertTable, command::kNudgeElement, command::kSetAlignment, 32800u, 32887u}) {
        view.OnEditCommand(id);
    }
    EXPECT_TRUE(component.sent.empty());
    EXPECT_EQ(view.EditCommandState(command::kInsertTable)->enabled, true);
    component.status[editor::kInsertTable] = postrel::kCommandSupported;
    EXPECT_EQ(view.EditCommandState(command::kInsertTable)->enabled, false);
    EXPECT_FALSE(view.EditCommandState(32800).has_value()) << "an id without a command is left as it is";
}

TEST_F(EditViewCommandsTest, OnlyAFailingPromptingCommandOtherThanPrintIsReported) {
    struct Case {
        unsigned id;
        int result;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {command::kInsertImage, postrel::kEditFailed, {"The command could not be carried out."}},
        {command::kFindText, postrel::kEditNotSupported, {"The command is not available here."}},
        {command::kInsertAnchor, postrel::kEditCancelled, {}},
        {command::kPrint, postrel::kEditFailed, {}},
        {command::kBold, postrel::kEditFailed, {}},
        {command::kFontDialog, postrel::kEditOk, {}},
    };
    for (const Case& c : cases) {
        prompt.asked.clear();
        component.results[postrel::LookupEditCommand(c.id).command] = c.result;
        view.OnEditCommand(c.id);
        EXPECT_EQ(prompt.asked, c.asked) << c.id;
    }
}

TEST_F(EditViewCommandsTest, ItemsFollowTheComponentsStatus) {
    component.status[editor::kBold] = kEnabled | postrel::kCommandLatched;
    component.status[editor::kItalic] = kEnabled;
    auto bold = view.EditCommandState(command::kBold);
    auto italic = view.EditCommandState(command::kItalic);
    auto underline = view.EditCommandState(command::kUnderline);
    EXPECT_TRUE(bold->enabled && bold->checked);
    EXPECT_TRUE(italic->enabled && !italic->checked);
    EXPECT_FALSE(underline->enabled || underline->checked) << "without a document every item is disabled";
}

TEST_F(EditViewCommandsTest, StyleBarSelectsTheComponentsFontAndSize) {
    const std::vector<std::string> fonts{"DejaVu Sans", "Lato", "lato"};
    struct Case {
        unsigned nameFlags;
        EditValue name;
        unsigned sizeFlags;
        EditValue size;
        int nameEntry;
        int sizeEntry;
    };
    constexpr unsigned kMixed = kEnabled | postrel::kCommandIndeterminate;
    constexpr int kKeep = EditViewCommands::kKeepSelection;
    constexpr int kClear = EditViewCommands::kClearSelection;
    const Case cases[] = {
        {kEnabled, std::string("lato"), kEnabled, 4, 2, 3},
        {kEnabled, std::string("Courier"), kEnabled, 0, kKeep, kKeep},
        {kEnabled, EditValue{}, kEnabled, std::string("4"), kKeep, kKeep},
        {kMixed, std::string("Lato"), kMixed, 4, kClear, kClear},
        {postrel::kCommandSupported, std::string("Lato"), 0, 4, kClear, kClear},
        {kEnabled, std::string("Lato"), kEnabled, 7, 1, 6},
        {kEnabled, std::string("Lato"), kEnabled, 8, 1, kKeep},
    };
    for (const Case& c : cases) {
        component.status = {{editor::kFontName, c.nameFlags}, {editor::kFontSize, c.sizeFlags}};
        component.values = {{editor::kFontName, c.name}, {editor::kFontSize, c.size}};
        EditViewCommands::StyleBarState state = view.UpdateStyleBar(fonts);
        EXPECT_EQ(state.nameEnabled, (c.nameFlags & postrel::kCommandEnabled) != 0);
        EXPECT_EQ(state.sizeEnabled, (c.sizeFlags & postrel::kCommandEnabled) != 0);
        EXPECT_EQ(state.nameEntry, c.nameEntry);
        EXPECT_EQ(state.sizeEntry, c.sizeEntry);
    }
}

TEST_F(EditViewCommandsTest, StyleBarBoxesSendFontNameAndSize) {
    view.OnFontName("Lato");
    view.OnFontSize(3);
    view.OnFontSize(-1);
    EXPECT_EQ(component.sent, (std::vector<SentCommand>{{editor::kFontName, std::string("Lato"), false},
                                                        {editor::kFontSize, 4, false}}));
}

TEST_F(EditViewCommandsTest, FontColourMenuChecksOnlyAnExactColour) {
    struct Case {
        EditValue value;
        int result;
        int item;
    };
    const Case cases[] = {
        {0x800000, postrel::kEditOk, 1},           {0x7F000000 | 0xFFFFFF, postrel::kEditOk, 15},
        {0x123456, postrel::kEditOk, -1},          {-1, postrel::kEditOk, -1},
        {std::string("#800000"), postrel::kEditOk, -1}, {0x800000, postrel::kEditFailed, -1},
        {0x102030, postrel::kEditOk, -1},  // Automatic's colour never carries the check
    };
    for (const Case& c : cases) {
        component.values[editor::kForeColor] = c.value;
        component.results[editor::kForeColor] = c.result;
        EXPECT_EQ(view.CurrentFontColorItem(), c.item) << testing::PrintToString(c.item);
    }
}

TEST_F(EditViewCommandsTest, ColourItemsSendTheirColours) {
    view.OnFontColor(command::kFirstFontColor + 9);
    view.OnFontColor(command::kFirstFontColor + postrel::kAutomaticColorItem);
    EXPECT_EQ(component.sent, (std::vector<SentCommand>{{editor::kForeColor, 0xFF0000, false},
                                                        {editor::kForeColor, 0x102030, false}}));
    EXPECT_EQ(view.backgroundColorId(), command::kFirstBackgroundColor);
    view.OnBackgroundColor(command::kFirstBackgroundColor + 15);
    view.SetBackgroundColor(0x123456);
    EXPECT_EQ(component.backgrounds, (std::vector<std::string>{"#FFFFFF", "#123456"}));
    EXPECT_EQ(view.backgroundColorId(), command::kFirstBackgroundColor + 15);
}

TEST_F(EditViewCommandsTest, BlockFormatsAreReadOnceKeptToThirtyTwoAndListedToTwentyOne) {
    std::vector<std::string> many;
    for (int i = 0; i < 40; ++i) many.push_back("Format " + std::to_string(i));
    component.values[editor::kBlockFormatNames] = many;
    EXPECT_EQ(view.BlockFormats().size(), 32u);
    std::vector<std::string> menu = view.StyleMenuNames();
    EXPECT_EQ(menu, std::vector<std::string>(many.begin(), many.begin() + 21));
    EXPECT_EQ(std::count(component.reads.begin(), component.reads.end(), editor::kBlockFormatNames), 1);

    view.OnBlockFormat(command::kFirstBlockFormat + 20);
    view.OnBlockFormat(command::kFirstBlockFormat + 32);
    EXPECT_EQ(component.sent, (std::vector<SentCommand>{{editor::kBlockFormat, std::string("Format 20"), false}}));
}

TEST_F(EditViewCommandsTest, TheStyleMenuChecksTheCurrentFormatExactly) {
    component.values[editor::kBlockFormatNames] = postrel::BlockFormatNames();
    struct Case {
        EditValue format;
        int item;
    };
    const Case cases[] = {{std::string("Heading 1"), 3}, {std::string("heading 1"), -1}, {EditValue{}, -1},
                          {std::string("Normal"), 0}};
    for (const Case& c : cases) {
        component.values[editor::kBlockFormat] = c.format;
        EXPECT_EQ(view.CurrentStyleItem(), c.item);
    }
}

TEST_F(EditViewCommandsTest, OptionsGoOutInTheirOrder) {
    view.ApplyOptions();
    EXPECT_EQ(component.sent, (std::vector<SentCommand>{{editor::kActivateDesignTimeControls, false, false},
                                                        {editor::kActivateActiveXControls, false, false},
                                                        {editor::kActivateApplets, false, false},
                                                        {editor::kShowDetails, false, false},
                                                        {editor::kShowBorders, true, false}}));
}

TEST(EditCommands, EveryCommandTheViewSendsIsOneTheEngineCarriesOut) {
    for (unsigned id = command::kFirstEditCommand; id <= command::kLastEditCommand; ++id) {
        postrel::EditCommandRow row = postrel::LookupEditCommand(id);
        EXPECT_EQ(row.id, id);
        if (row.command >= 0) {
            EXPECT_NE(postrel::FindEngineCommand(row.command), nullptr) << id;
        }
    }
    for (int option : {23, 24, 25, 27, 36, 37, 38, 39, 55, 56}) EXPECT_NE(postrel::FindEngineCommand(option), nullptr);
    EXPECT_EQ(postrel::FindEngineCommand(13), nullptr);
}

TEST(EditCommands, BackgroundColourText) {
    EXPECT_EQ(postrel::BackgroundColorText(0xFFFFFF), "#FFFFFF");
    EXPECT_EQ(postrel::BackgroundColorText(0x123456), "#123456");
    EXPECT_EQ(postrel::BackgroundColorText(0x0A0B0C), "#0A0B0C");
    EXPECT_EQ(postrel::BackgroundColorText(0xFF000000), "#000000");
}

TEST(EditCommands, BlockFormatsMakeTheirElements) {
    EXPECT_EQ(postrel::BlockFormatElement("Heading 2"), "h2");
    EXPECT_EQ(postrel::BlockFormatElement("heading 2"), "");
    EXPECT_EQ(postrel::BlockFormatOfElement("PRE"), "Formatted");
    EXPECT_EQ(postrel::BlockFormatOfElement(""), "");
}

}  // namespace

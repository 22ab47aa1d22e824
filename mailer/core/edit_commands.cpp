#include "edit_commands.h"

#include <algorithm>
#include <array>

#include "html_editor.h"

namespace postrel {
namespace {

// Searched in order: the first row with the id is the command's.
constexpr std::array kEditCommandTable{
    EditCommandRow{command::kInsertImage, editor::kImage, EditArgument::None, true},
    EditCommandRow{command::kInsertAnchor, editor::kHyperlink, EditArgument::None, true},
    EditCommandRow{command::kFontDialog, editor::kFontDialog, EditArgument::None, true},
    EditCommandRow{command::kAlignLeft, editor::kJustifyLeft},
    EditCommandRow{command::kAlignRight, editor::kJustifyRight},
    EditCommandRow{command::kAlignCenter, editor::kJustifyCenter},
    EditCommandRow{command::kNumberList, editor::kOrderedList},
    EditCommandRow{command::kBulletList, editor::kUnorderedList},
    EditCommandRow{command::kIncreaseIndent, editor::kIndent},
    EditCommandRow{command::kDecreaseIndent, editor::kOutdent},
    EditCommandRow{command::kUndo, editor::kUndo},
    EditCommandRow{command::kRedo, editor::kRedo},
    EditCommandRow{command::kDelete, editor::kDelete},
    EditCommandRow{command::kSelectAll, editor::kSelectAll},
    EditCommandRow{command::kFindText, editor::kFindText, EditArgument::None, true},
    EditCommandRow{command::kCut, editor::kCut},
    EditCommandRow{command::kCopy, editor::kCopy},
    EditCommandRow{command::kPaste, editor::kPaste},
    EditCommandRow{command::kBold, editor::kBold},
    EditCommandRow{command::kItalic, editor::kItalic},
    EditCommandRow{command::kUnderline, editor::kUnderline},
    EditCommandRow{command::kPrintNoPrompt, editor::kPrint},
    EditCommandRow{command::kPrint, editor::kPrint, EditArgument::None, true},
    EditCommandRow{command::kInsertTable, editor::kInsertTable, EditArgument::Withheld},
    EditCommandRow{command::kInsertRow, editor::kInsertRow},
    EditCommandRow{command::kInsertColumn, editor::kInsertColumn},
    EditCommandRow{command::kDeleteRows, editor::kDeleteRows},
    EditCommandRow{command::kDeleteColumns, editor::kDeleteColumns},
    EditCommandRow{command::kMergeCells, editor::kMergeCells},
    EditCommandRow{command::kSplitCell, editor::kSplitCell},
    EditCommandRow{command::kInsertCell, editor::kInsertCell},
    EditCommandRow{command::kDeleteCells, editor::kDeleteCells},
    EditCommandRow{command::kMakeAbsolute, editor::kMakeAbsolute},
    EditCommandRow{command::kLockElement, editor::kLockElement},
    EditCommandRow{command::kSendToBack, editor::kSendToBack},
    EditCommandRow{command::kBringToFront, editor::kBringToFront},
    EditCommandRow{command::kSendBackward, editor::kSendBackward},
    EditCommandRow{command::kBringForward, editor::kBringForward},
    EditCommandRow{command::kSendBelowText, editor::kSendBelowText},
    EditCommandRow{command::kBringAboveText, editor::kBringAboveText},
    EditCommandRow{command::kConstrain, editor::kConstrain, EditArgument::Constrain},
    EditCommandRow{command::kNudgeElement, editor::kNudgeElement, EditArgument::Withheld},
    EditCommandRow{command::kSetAlignment, editor::kSetAlignment, EditArgument::Withheld},
};

struct ColorItem {
    const char* name;
    uint32_t color;
};

constexpr std::array<ColorItem, kColorItemCount - 1> kColors{{
    {"Black", 0x000000},  {"Maroon", 0x800000}, {"Green", 0x008000},  {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080}, {"Teal", 0x008080},   {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},    {"Lime", 0x00FF00},   {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF},
}};

}  // namespace

EditCommandRow LookupEditCommand(unsigned id) {
    auto row = std::find_if(kEditCommandTable.begin(), kEditCommandTable.end(),
                            [id](const EditCommandRow& r) { return r.id == id; });
    if (row != kEditCommandTable.end()) return *row;
    return EditCommandRow{id, -1};
}

const char* ColorItemName(int item) {
    if (item == kAutomaticColorItem) return "Automatic";
    return item >= 0 && item < kAutomaticColorItem ? kColors[item].name : "";
}

uint32_t ColorItemColor(int item, uint32_t windowText) {
    return item >= 0 && item < kAutomaticColorItem ? kColors[item].color : windowText;
}

int ColorItemOf(int64_t value) {
    uint32_t color = static_cast<uint32_t>(value) & 0xFFFFFF;
    for (int item = 0; item < kAutomaticColorItem; ++item) {
        if (kColors[item].color == color) return item;
    }
    return -1;
}

std::string BackgroundColorText(uint32_t color) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "#000000";
    for (int byte = 0; byte < 3; ++byte) {
        unsigned value = (color >> (16 - 8 * byte)) & 0xFF;
        text[1 + 2 * byte] = kHex[value >> 4];
        text[2 + 2 * byte] = kHex[value & 0xF];
    }
    return text;
}

}  // namespace postrel

// The composer's editing commands: which component command each menu item, toolbar button and
// key runs, the colour menus and the block-format menu. Colours are 0xRRGGBB integers.
#pragma once

#include <cstdint>
#include <string>

namespace postrel {

// The application's command ids around the editing view.
namespace command {
inline constexpr unsigned kFirstEditCommand = 32800;
inline constexpr unsigned kLastEditCommand = 32887;
inline constexpr unsigned kPrintNoPrompt = 32801;
inline constexpr unsigned kFindText = 32802;
inline constexpr unsigned kCut = 32803;
inline constexpr unsigned kCopy = 32804;
inline constexpr unsigned kPaste = 32805;
inline constexpr unsigned kUndo = 32806;
inline constexpr unsigned kRedo = 32807;
inline constexpr unsigned kPrint = 32808;
inline constexpr unsigned kDelete = 32809;
inline constexpr unsigned kSelectAll = 32810;
inline constexpr unsigned kFontDialog = 32811;
inline constexpr unsigned kBold = 32821;
inline constexpr unsigned kFontNameBox = 32823;
inline constexpr unsigned kFontSizeBox = 32824;
inline constexpr unsigned kItalic = 32825;
inline constexpr unsigned kUnderline = 32826;
inline constexpr unsigned kAlignCenter = 32827;
inline constexpr unsigned kAlignLeft = 32828;
inline constexpr unsigned kAlignRight = 32829;
inline constexpr unsigned kBulletList = 32831;
inline constexpr unsigned kDecreaseIndent = 32832;
inline constexpr unsigned kIncreaseIndent = 32833;
inline constexpr unsigned kNumberList = 32834;
inline constexpr unsigned kInsertAnchor = 32836;
inline constexpr unsigned kInsertImage = 32838;
inline constexpr unsigned kInsertTable = 32841;
inline constexpr unsigned kInsertRow = 32846;
inline constexpr unsigned kInsertColumn = 32847;
inline constexpr unsigned kDeleteRows = 32848;
inline constexpr unsigned kDeleteColumns = 32849;
inline constexpr unsigned kMergeCells = 32850;
inline constexpr unsigned kSplitCell = 32851;
inline constexpr unsigned kInsertCell = 32852;
inline constexpr unsigned kDeleteCells = 32853;
inline constexpr unsigned kMakeAbsolute = 32854;
inline constexpr unsigned kLockElement = 32855;
inline constexpr unsigned kSendToBack = 32856;
inline constexpr unsigned kBringToFront = 32857;
inline constexpr unsigned kSendBackward = 32858;
inline constexpr unsigned kBringForward = 32859;
inline constexpr unsigned kSendBelowText = 32860;
inline constexpr unsigned kBringAboveText = 32861;
inline constexpr unsigned kConstrain = 32862;
inline constexpr unsigned kNudgeElement = 32863;
inline constexpr unsigned kSetAlignment = 32864;
inline constexpr unsigned kFirstFontColor = 32888;
inline constexpr unsigned kFirstBackgroundColor = 32905;
inline constexpr unsigned kFirstBlockFormat = 32922;
inline constexpr unsigned kLastBlockFormat = 32942;
inline constexpr unsigned kStyleItem = 32943;
inline constexpr unsigned kBackgroundColorItem = 32944;
inline constexpr unsigned kFontColorButton = 32945;
inline constexpr unsigned kFormatButton = 32946;
inline constexpr unsigned kBackgroundColorDialog = 130;
inline constexpr unsigned kSave = 57603;
inline constexpr unsigned kSaveAs = 32963;
}  // namespace command

// What a command needs before it is sent.
enum class EditArgument {
    None,       // sent as it is
    Constrain,  // a Boolean that alternates from true at each use
    Withheld,   // needs an argument that nothing produces: never sent
};

// One row of the table: application command, component command (-1: none), argument, prompt.
struct EditCommandRow {
    unsigned id = 0;
    int command = -1;
    EditArgument argument = EditArgument::None;
    bool prompt = false;
};

// The row of an application command; component command -1 when it has none.
EditCommandRow LookupEditCommand(unsigned id);

// The colour menus: 16 colours and Automatic, their command ids from a base id.
inline constexpr int kColorItemCount = 17;
inline constexpr int kAutomaticColorItem = 16;
// The item's name, such as "Maroon" or "Automatic".
const char* ColorItemName(int item);
// The item's colour; Automatic gives windowText.
uint32_t ColorItemColor(int item, uint32_t windowText);
// The first of the 16 colours (Automatic excluded) equal to the low 24 bits of value, or -1.
int ColorItemOf(int64_t value);

// The page background text for a colour: "#RRGGBB" in capital hexadecimal digits.
std::string BackgroundColorText(uint32_t color);

// The block-format menu lists at most this many names.
inline constexpr int kBlockFormatMenuSize = 21;
// At most this many names are kept from the component's list.
inline constexpr int kBlockFormatNamesKept = 32;

// The font sizes of the style bar's size box; entry i is component size i + 1.
inline constexpr int kFontSizePoints[] = {8, 10, 12, 14, 18, 24, 36};

}  // namespace postrel

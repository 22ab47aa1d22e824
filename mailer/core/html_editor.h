// The editing component as the composer's view sees it: an editable page that takes numbered
// commands and reports their status. The numbers are the component's own, so the menus, the
// toolbar and the keys map onto them through one table (edit_commands.h).
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace postrel {

// A command's input or output: nothing, a Boolean, an integer, a text or a list of texts.
using EditValue = std::variant<std::monostate, bool, int, std::string, std::vector<std::string>>;

// Status flags of a command.
inline constexpr unsigned kCommandSupported = 1;
inline constexpr unsigned kCommandEnabled = 2;
inline constexpr unsigned kCommandLatched = 4;
inline constexpr unsigned kCommandIndeterminate = 8;

// Result codes of a command.
inline constexpr int kEditOk = 0;
inline constexpr int kEditNotSupported = -2147221248;  // the command is unknown or not enabled
inline constexpr int kEditFailed = -2147467259;        // the command ran and failed
inline constexpr int kEditCancelled = -2147221492;     // the user cancelled the command's dialog

// The component's command numbers.
namespace editor {
inline constexpr int kNudgeElement = 2;
inline constexpr int kSetAlignment = 3;
inline constexpr int kMakeAbsolute = 4;
inline constexpr int kLockElement = 5;
inline constexpr int kSendToBack = 6;
inline constexpr int kBringToFront = 7;
inline constexpr int kSendBackward = 8;
inline constexpr int kBringForward = 9;
inline constexpr int kSendBelowText = 10;
inline constexpr int kBringAboveText = 11;
inline constexpr int kConstrain = 12;
inline constexpr int kInsertRow = 14;
inline constexpr int kInsertColumn = 15;
inline constexpr int kDeleteRows = 16;
inline constexpr int kDeleteColumns = 17;
inline constexpr int kMergeCells = 18;
inline constexpr int kSplitCell = 19;
inline constexpr int kInsertCell = 20;
inline constexpr int kDeleteCells = 21;
inline constexpr int kInsertTable = 22;
inline constexpr int kActivateActiveXControls = 23;
inline constexpr int kActivateApplets = 24;
inline constexpr int kActivateDesignTimeControls = 25;
inline constexpr int kBlockFormat = 27;
inline constexpr int kBold = 28;
inline constexpr int kCopy = 30;
inline constexpr int kCut = 31;
inline constexpr int kDelete = 32;
inline constexpr int kFindText = 34;
inline constexpr int kFontDialog = 35;
inline constexpr int kFontName = 36;
inline constexpr int kFontSize = 37;
inline constexpr int kForeColor = 38;
inline constexpr int kBlockFormatNames = 39;
inline constexpr int kHyperlink = 40;
inline constexpr int kImage = 41;
inline constexpr int kIndent = 42;
inline constexpr int kItalic = 43;
inline constexpr int kJustifyCenter = 44;
inline constexpr int kJustifyLeft = 45;
inline constexpr int kJustifyRight = 46;
inline constexpr int kOrderedList = 47;
inline constexpr int kOutdent = 48;
inline constexpr int kPaste = 50;
inline constexpr int kPrint = 51;
inline constexpr int kRedo = 52;
inline constexpr int kSelectAll = 54;
inline constexpr int kShowBorders = 55;
inline constexpr int kShowDetails = 56;
inline constexpr int kUnderline = 57;
inline constexpr int kUndo = 58;
inline constexpr int kUnorderedList = 60;
}  // namespace editor

class IHtmlEditor {
public:
    virtual ~IHtmlEditor() = default;
    // Runs a command with an optional input; out, when given, receives the command's answer.
    // prompt lets the component ask the user (its own dialogs).
    virtual int ExecCommand(int command, const EditValue& in, EditValue* out, bool prompt) = 0;
    // The status flags of a command; 0 before the page is editable.
    virtual unsigned QueryCommandStatus(int command) = 0;
    // Sets the page's background colour, a text like "#12AB34".
    virtual void SetBackgroundColor(const std::string& color) = 0;
};

}  // namespace postrel

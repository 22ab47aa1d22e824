#include "engine_commands.h"

#include <algorithm>

#include "html_editor.h"
#include "text.h"

namespace postrel {
namespace {

using enum EngineCommandKind;

const std::vector<EngineCommand> kEngineCommands{
    {editor::kNudgeElement, "nudgeElement", Script},
    {editor::kSetAlignment, "setAlignment", Script},
    {editor::kMakeAbsolute, "makeAbsolute", Script},
    {editor::kLockElement, "lockElement", Script},
    {editor::kSendToBack, "sendToBack", Script},
    {editor::kBringToFront, "bringToFront", Script},
    {editor::kSendBackward, "sendBackward", Script},
    {editor::kBringForward, "bringForward", Script},
    {editor::kSendBelowText, "sendBelowText", Script},
    {editor::kBringAboveText, "bringAboveText", Script},
    {editor::kConstrain, "constrain", Script},
    {editor::kInsertRow, "insertRow", Script},
    {editor::kInsertColumn, "insertColumn", Script},
    {editor::kDeleteRows, "deleteRows", Script},
    {editor::kDeleteColumns, "deleteColumns", Script},
    {editor::kMergeCells, "mergeCells", Script},
    {editor::kSplitCell, "splitCell", Script},
    {editor::kInsertCell, "insertCell", Script},
    {editor::kDeleteCells, "deleteCells", Script},
    {editor::kInsertTable, "insertTable", Script},
    {editor::kActivateActiveXControls, "activateActiveXControls", Option},
    {editor::kActivateApplets, "activateApplets", Option},
    {editor::kActivateDesignTimeControls, "activateDesignTimeControls", Option},
    {editor::kBlockFormat, "formatBlock", Browser},
    {editor::kBold, "bold", Browser},
    {editor::kCopy, "copy", Browser},
    {editor::kCut, "cut", Browser},
    {editor::kDelete, "delete", Browser},
    {editor::kFindText, "find", Host},
    {editor::kFontDialog, "font", Host},
    {editor::kFontName, "fontName", Browser},
    {editor::kFontSize, "fontSize", Browser},
    {editor::kForeColor, "foreColor", Browser},
    {editor::kBlockFormatNames, "blockFormatNames", Host},
    {editor::kHyperlink, "createLink", Host},
    {editor::kImage, "insertImage", Host},
    {editor::kIndent, "indent", Browser},
    {editor::kItalic, "italic", Browser},
    {editor::kJustifyCenter, "justifyCenter", Browser},
    {editor::kJustifyLeft, "justifyLeft", Browser},
    {editor::kJustifyRight, "justifyRight", Browser},
    {editor::kOrderedList, "insertOrderedList", Browser},
    {editor::kOutdent, "outdent", Browser},
    {editor::kPaste, "paste", Host},
    {editor::kPrint, "print", Host},
    {editor::kRedo, "redo", Browser},
    {editor::kSelectAll, "selectAll", Browser},
    {editor::kShowBorders, "showBorders", Script},
    {editor::kShowDetails, "showDetails", Option},
    {editor::kUnderline, "underline", Browser},
    {editor::kUndo, "undo", Browser},
    {editor::kUnorderedList, "insertUnorderedList", Browser},
};

struct BlockFormat {
    std::string_view name;
    std::string_view element;
};

constexpr BlockFormat kBlockFormats[] = {
    {"Normal", "p"},         {"Formatted", "pre"},    {"Address", "address"},   {"Heading 1", "h1"},
    {"Heading 2", "h2"},     {"Heading 3", "h3"},     {"Heading 4", "h4"},      {"Heading 5", "h5"},
    {"Heading 6", "h6"},     {"Definition Term", "dt"}, {"Definition", "dd"}, {"Paragraph", "div"},
};

}  // namespace

const EngineCommand* FindEngineCommand(int command) {
    auto found = std::find_if(kEngineCommands.begin(), kEngineCommands.end(),
                              [command](const EngineCommand& c) { return c.command == command; });
    return found == kEngineCommands.end() ? nullptr : &*found;
}

const std::vector<EngineCommand>& EngineCommands() { return kEngineCommands; }

std::vector<std::string> BlockFormatNames() {
    std::vector<std::string> names;
    for (const BlockFormat& format : kBlockFormats) names.emplace_back(format.name);
    return names;
}

std::string BlockFormatElement(std::string_view name) {
    for (const BlockFormat& format : kBlockFormats) {
        if (format.name == name) return std::string(format.element);
    }
    return "";
}

std::string BlockFormatOfElement(std::string_view element) {
    for (const BlockFormat& format : kBlockFormats) {
        if (qv::AsciiEqualsNoCase(format.element, element)) return std::string(format.name);
    }
    return "";
}

}  // namespace postrel

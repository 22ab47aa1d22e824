#include "edit_view_commands.h"

#include <algorithm>

namespace postrel {

std::string EditResultText(int code) {
    switch (code) {
        case kEditCancelled:
            return "";
        case kEditNotSupported:
            return "The command is not available here.";
        default:
            return "The command could not be carried out.";
    }
}

EditViewCommands::EditViewCommands(IHtmlEditor& editor, IUserPrompt& prompt, uint32_t windowText)
    : editor_(editor), prompt_(prompt), windowText_(windowText) {}

void EditViewCommands::ApplyOptions() {
    constexpr std::pair<int, bool> kOptions[] = {
        {editor::kActivateDesignTimeControls, false}, {editor::kActivateActiveXControls, false},
        {editor::kActivateApplets, false},            {editor::kShowDetails, false},
        {editor::kShowBorders, true},
    };
    for (auto [option, value] : kOptions) editor_.ExecCommand(option, value, nullptr, false);
}

void EditViewCommands::OnEditCommand(unsigned id) {
    EditCommandRow row = LookupEditCommand(id);
    if (row.command < 0 || row.argument == EditArgument::Withheld) return;
    EditValue argument;
    if (row.argument == EditArgument::Constrain) {
        constrain_ = !constrain_;
        argument = constrain_;
    }
    int result = editor_.ExecCommand(row.command, argument, nullptr, row.prompt);
    if (result == kEditOk || !row.prompt || row.command == editor::kPrint) return;
    std::string text = EditResultText(result);
    if (!text.empty()) prompt_.Ask(text, PromptButtons::Ok, PromptIcon::Warning);
}

std::optional<EditViewCommands::ItemState> EditViewCommands::EditCommandState(unsigned id) {
    EditCommandRow row = LookupEditCommand(id);
    if (row.command < 0) return std::nullopt;
    unsigned flags = editor_.QueryCommandStatus(row.command);
    return ItemState{(flags & kCommandEnabled) != 0, (flags & kCommandLatched) != 0};
}

bool EditViewCommands::IsEnabled(int command) {
    return (editor_.QueryCommandStatus(command) & kCommandEnabled) != 0;
}

void EditViewCommands::OnFontName(const std::string& name) {
    editor_.ExecCommand(editor::kFontName, name, nullptr, false);
}

void EditViewCommands::OnFontSize(int entry) {
    if (entry >= 0) editor_.ExecCommand(editor::kFontSize, entry + 1, nullptr, false);
}

EditViewCommands::StyleBarState EditViewCommands::UpdateStyleBar(const std::vector<std::string>& fontNames) {
    StyleBarState state;
    unsigned nameFlags = editor_.QueryCommandStatus(editor::kFontName);
    unsigned sizeFlags = editor_.QueryCommandStatus(editor::kFontSize);
    state.nameEnabled = (nameFlags & kCommandEnabled) != 0;
    state.sizeEnabled = (sizeFlags & kCommandEnabled) != 0;

    if ((nameFlags & kCommandIndeterminate) || !state.nameEnabled) {
        state.nameEntry = kClearSelection;
    } else {
        EditValue name;
        editor_.ExecCommand(editor::kFontName, {}, &name, false);
        if (auto* text = std::get_if<std::string>(&name)) {
            auto entry = std::find(fontNames.begin(), fontNames.end(), *text);
            if (entry != fontNames.end()) state.nameEntry = static_cast<int>(entry - fontNames.begin());
        }
    }

    if ((sizeFlags & kCommandIndeterminate) || !state.sizeEnabled) {
        state.sizeEntry = kClearSelection;
    } else {
        EditValue size;
        editor_.ExecCommand(editor::kFontSize, {}, &size, false);
        const int* points = std::get_if<int>(&size);
        constexpr int kSizes = static_cast<int>(std::size(kFontSizePoints));
        if (points && *points > 0 && *points <= kSizes) state.sizeEntry = *points - 1;
    }
    return state;
}

uint32_t EditViewCommands::ItemColor(unsigned base, unsigned id) const {
    return ColorItemColor(static_cast<int>(id - base), windowText_);
}

void EditViewCommands::OnFontColor(unsigned id) {
    int color = static_cast<int>(ItemColor(command::kFirstFontColor, id));
    editor_.ExecCommand(editor::kForeColor, color, nullptr, false);
}

void EditViewCommands::OnBackgroundColor(unsigned id) {
    SetBackgroundColor(ItemColor(command::kFirstBackgroundColor, id));
    backgroundColorId_ = id;
}

void EditViewCommands::SetBackgroundColor(uint32_t color) {
    editor_.SetBackgroundColor(BackgroundColorText(color));
}

int EditViewCommands::CurrentFontColorItem() {
    EditValue color = -1;
    if (editor_.ExecCommand(editor::kForeColor, {}, &color, false) != kEditOk) return -1;
    const int* value = std::get_if<int>(&color);
    if (!value || *value == -1) return -1;
    return ColorItemOf(*value);
}

const std::vector<std::string>& EditViewCommands::BlockFormats() {
    if (!blockFormats_.empty()) return blockFormats_;
    EditValue names;
    if (editor_.ExecCommand(editor::kBlockFormatNames, {}, &names, false) != kEditOk) return blockFormats_;
    if (auto* list = std::get_if<std::vector<std::string>>(&names)) {
        size_t kept = std::min(list->size(), static_cast<size_t>(kBlockFormatNamesKept));
        blockFormats_.assign(list->begin(), list->begin() + static_cast<std::ptrdiff_t>(kept));
    }
    return blockFormats_;
}

std::vector<std::string> EditViewCommands::StyleMenuNames() {
    const std::vector<std::string>& names = BlockFormats();
    size_t listed = std::min(names.size(), static_cast<size_t>(kBlockFormatMenuSize));
    return {names.begin(), names.begin() + static_cast<std::ptrdiff_t>(listed)};
}

void EditViewCommands::OnBlockFormat(unsigned id) {
    const std::vector<std::string>& names = BlockFormats();
    size_t item = id - command::kFirstBlockFormat;
    if (item >= names.size()) return;
    editor_.ExecCommand(editor::kBlockFormat, names[item], nullptr, false);
}

int EditViewCommands::CurrentStyleItem() {
    EditValue format;
    editor_.ExecCommand(editor::kBlockFormat, {}, &format, false);
    auto* text = std::get_if<std::string>(&format);
    if (!text) return -1;
    std::vector<std::string> names = StyleMenuNames();
    auto name = std::find(names.begin(), names.end(), *text);
    return name == names.end() ? -1 : static_cast<int>(name - names.begin());
}

}  // namespace postrel

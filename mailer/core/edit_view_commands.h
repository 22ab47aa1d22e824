// What the editing view does with the editing commands, without a window: it runs the table's
// commands on the component, reports a prompting command that fails, and tells how the menu
// items, the style bar and the colour and block-format menus show after the component's status.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "edit_commands.h"
#include "html_editor.h"
#include "user_interaction.h"

namespace postrel {

// The message shown when a prompting command fails with code; empty for a cancelled dialog.
std::string EditResultText(int code);

class EditViewCommands {
public:
    // windowText is the colour of Automatic in the colour menus.
    EditViewCommands(IHtmlEditor& editor, IUserPrompt& prompt, uint32_t windowText = 0x000000);

    // The component's editing options, sent once when it first shows its page.
    void ApplyOptions();

    // A command of the range 32800 to 32887.
    void OnEditCommand(unsigned id);
    // How its menu item or button shows; none leaves the item as it is.
    struct ItemState {
        bool enabled = false;
        bool checked = false;
    };
    std::optional<ItemState> EditCommandState(unsigned id);
    // Whether a component command is enabled now (the pop-up items and drop-down buttons).
    bool IsEnabled(int command);

    // The style bar's boxes: a font name chosen, a size entry chosen (-1: none).
    void OnFontName(const std::string& name);
    void OnFontSize(int entry);
    // What the boxes show after the component's status; entries are indexes into fontNames and
    // kFontSizePoints.
    static constexpr int kKeepSelection = -2;
    static constexpr int kClearSelection = -1;
    struct StyleBarState {
        bool nameEnabled = false;
        bool sizeEnabled = false;
        int nameEntry = kKeepSelection;
        int sizeEntry = kKeepSelection;
    };
    StyleBarState UpdateStyleBar(const std::vector<std::string>& fontNames);

    // The colour menus: the ids 32888 to 32904 colour the text, 32905 to 32921 the page.
    void OnFontColor(unsigned id);
    void OnBackgroundColor(unsigned id);
    // The background colour dialog's choice.
    void SetBackgroundColor(uint32_t color);
    // The background colour menu's current id: the last colour chosen, Black at first.
    unsigned backgroundColorId() const { return backgroundColorId_; }
    // The colour item of the font colour menu that carries the radio check, or -1.
    int CurrentFontColorItem();
    // The colour of an item of a menu with this base id.
    uint32_t ItemColor(unsigned base, unsigned id) const;

    // The component's block-format names, read at their first use.
    const std::vector<std::string>& BlockFormats();
    // The names the block-format menu lists.
    std::vector<std::string> StyleMenuNames();
    // A block-format item (32922 + i) chosen.
    void OnBlockFormat(unsigned id);
    // The block-format item that carries the radio check, or -1.
    int CurrentStyleItem();

private:
    IHtmlEditor& editor_;
    IUserPrompt& prompt_;
    uint32_t windowText_;
    bool constrain_ = false;
    std::vector<std::string> blockFormats_;
    unsigned backgroundColorId_ = command::kFirstBackgroundColor;
};

}  // namespace postrel

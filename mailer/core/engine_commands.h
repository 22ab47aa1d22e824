// How the browser engine that stands in for the editing component carries out each component
// command: one of the browser's own editing commands, an operation of the editor script, a
// dialog of the host, or an option that the page takes as it is. Also the component's list of
// block formats and the element each one makes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace postrel {

enum class EngineCommandKind {
    Browser,  // document.execCommand with the operation's name
    Script,   // an operation of the editor script
    Host,     // carried out by the host (dialogs, the clipboard, printing, lists)
    Option,   // an editing option: accepted, nothing to do
};

struct EngineCommand {
    int command = -1;
    std::string_view operation;
    EngineCommandKind kind = EngineCommandKind::Option;
};

// The engine's way for a component command; nullptr for a number the component does not know.
const EngineCommand* FindEngineCommand(int command);
// Every component command, in number order.
const std::vector<EngineCommand>& EngineCommands();

// The component's block-format names ("Normal", "Heading 1", ...).
std::vector<std::string> BlockFormatNames();
// The element a block format makes ("p", "h1", ...); empty for an unknown name.
std::string BlockFormatElement(std::string_view name);
// The name of the block format of an element as the browser reports it; empty when none.
std::string BlockFormatOfElement(std::string_view element);

}  // namespace postrel

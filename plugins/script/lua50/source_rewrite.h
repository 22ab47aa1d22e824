// The source rewrite that lets Lua 5.1 read album scripts written for Lua 5.0, for the two
// language features that no library function can restore:
//   - `for k, v in t do` over a table t: every generic for's expression list is wrapped in a call
//     of the global kForInHelper, which turns a table into its `next` iteration and hands every
//     other list back unchanged;
//   - nested `[[ ]]` long strings and comments: a level-0 long bracket whose text holds a nested
//     `[[` gets a level (`[==[ ... ]==]`) that its text does not contain.
// The rewrite only inserts text inside lines and changes bracket levels, so every line keeps its
// number and the engine's messages point at the script's own lines. A first line starting with
// '#' is emptied, as Lua 5.0 skipped it.
#pragma once

#include <string>
#include <string_view>

namespace lua50 {

constexpr const char* kForInHelper = "_FORIN";

std::string RewriteSource(std::string_view source);

}  // namespace lua50

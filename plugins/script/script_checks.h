// The diagnostics that every script-facing function writes to the script log, and the
// conversions of script arguments shared by the script classes and globals.
//
// A message is one line: the calling script's short source name and current line in parentheses
// (or "No location" when the caller has no line), a colon, a tab, the message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <lua.hpp>

namespace tessary {

void ReportScriptMessage(lua_State* L, std::string_view message);
// Reports "error: '<function>' : <message>".
void ReportScriptError(lua_State* L, std::string_view function, std::string_view message);

// True when exactly count arguments were passed; otherwise reports
// "error: '<name>' : function does not take <passed> parameters".
bool CheckArgCount(lua_State* L, const char* name, int count);

// True when argument index is a number or a text that reads as one; otherwise reports
// "error: '<name>' : cannot convert parameter <index> from '<type>' to 'number'".
bool CheckNumberArg(lua_State* L, const char* name, int index);

// Argument conversions (the engine's number truncated toward zero; see lua_numbers.h).
int32_t IntegerArg(lua_State* L, int index);
uint32_t ColorArg(lua_State* L, int index);
// The engine's text of the value (a number becomes its text); nothing for other values.
std::optional<std::string> TextArg(lua_State* L, int index);
// The same text, or "" for a value without one.
std::string TextOrEmpty(lua_State* L, int index);
// The file that the text at index names relative to the script's folder, with '/' separators.
std::string ScriptFolderFile(lua_State* L, int index);

// The block of a full userdata whose metatable is the registry's metatable of className, else
// null; never raises (the test Lua 5.0's luaL_checkudata made).
void* TestUserData(lua_State* L, int index, const char* className);

}  // namespace tessary

#include "script_checks.h"

#include "lua_numbers.h"
#include "paths.h"
#include "script_run.h"

namespace tessary {

void ReportScriptMessage(lua_State* L, std::string_view message) {
    std::string line;
    lua_Debug caller{};
    if (lua_getstack(L, 1, &caller) && lua_getinfo(L, "Sl", &caller)) {
        if (caller.currentline > 0) {
            line = caller.short_src;
            line += '(';
            line += std::to_string(caller.currentline);
            line += ')';
        } else {
            line = "No location";
        }
    }
    line += ":\t";
    line += message;
    line += '\n';
    RunOf(L).Log.Write(line);
}

void ReportScriptError(lua_State* L, std::string_view function, std::string_view message) {
    std::string line = "error: '";
    line += function;
    line += "' : ";
    line += message;
    ReportScriptMessage(L, line);
}

bool CheckArgCount(lua_State* L, const char* name, int count) {
    int passed = lua_gettop(L);
    if (passed == count) return true;
    ReportScriptError(L, name, "function does not take " + std::to_string(passed) + " parameters");
    return false;
}

bool CheckNumberArg(lua_State* L, const char* name, int index) {
    if (lua_isnumber(L, index)) return true;
    ReportScriptError(L, name, "cannot convert parameter " + std::to_string(index) + " from '" +
                                   lua_typename(L, lua_type(L, index)) + "' to 'number'");
    return false;
}

int32_t IntegerArg(lua_State* L, int index) {
    return NumberToInt(lua_tonumber(L, index));
}

uint32_t ColorArg(lua_State* L, int index) {
    return NumberToColor(lua_tonumber(L, index));
}

std::optional<std::string> TextArg(lua_State* L, int index) {
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    if (!text) return std::nullopt;
    return std::string(text, length);
}

std::string TextOrEmpty(lua_State* L, int index) {
    return TextArg(L, index).value_or(std::string());
}

std::string ScriptFolderFile(lua_State* L, int index) {
    return qv::NormaliseSeparators(RunOf(L).Folder + TextOrEmpty(L, index));
}

void* TestUserData(lua_State* L, int index, const char* className) {
    void* block = lua_touserdata(L, index);
    if (!block || lua_islightuserdata(L, index) || !lua_getmetatable(L, index)) return nullptr;
    luaL_getmetatable(L, className);
    bool matches = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return matches ? block : nullptr;
}

}  // namespace tessary

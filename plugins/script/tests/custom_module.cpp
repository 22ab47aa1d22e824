// A native module as scripts load it with LoadCustom: its ImportLUAStates registers a function
// and pushes one value, yet answers three results.
#include <lua.hpp>

#include "export.h"

namespace {

int FromModule(lua_State* L) {
    lua_pushstring(L, "module function");
    return 1;
}

}  // namespace

extern "C" QV_EXPORT int ImportLUAStates(lua_State* L) {
    lua_register(L, "FromModule", FromModule);
    lua_pushnumber(L, 7);
    return 3;
}

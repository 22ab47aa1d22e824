#include "script_class.h"

#include <cinttypes>
#include <cstdio>

namespace tessary {

void BeginClassRegistration(lua_State* L, const char* className, lua_CFunction construct, lua_CFunction toText,
                            lua_CFunction destroy) {
    lua_newtable(L);
    int methods = lua_gettop(L);
    luaL_newmetatable(L, className);
    int metatable = lua_gettop(L);
    lua_pushvalue(L, methods);
    lua_setglobal(L, className);

    lua_pushvalue(L, methods);
    lua_setfield(L, metatable, "__metatable");
    lua_pushvalue(L, methods);
    lua_setfield(L, metatable, "__index");
    lua_pushcfunction(L, toText);
    lua_setfield(L, metatable, "__tostring");
    lua_pushcfunction(L, destroy);
    lua_setfield(L, metatable, "__gc");

    lua_newtable(L);
    lua_pushcfunction(L, construct);
    lua_pushvalue(L, -1);
    lua_setfield(L, methods, "new");
    lua_setfield(L, -2, "__call");
    lua_setmetatable(L, methods);
    lua_settop(L, methods);
}

void PushObjectText(lua_State* L, const char* className, const void* object) {
    char address[2 * sizeof(void*) + 1];
    snprintf(address, sizeof address, "%0*" PRIXPTR, static_cast<int>(2 * sizeof(void*)),
             reinterpret_cast<uintptr_t>(object));
    lua_pushfstring(L, "%s (%s)", className, address);
}

}  // namespace tessary

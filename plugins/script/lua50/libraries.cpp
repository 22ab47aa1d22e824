// The string, input/output and mathematics libraries as the loader globals open them.
#include "lua50.h"

namespace lua50 {

namespace {

void CallOpener(lua_State* L, lua_CFunction opener) {
    lua_pushcfunction(L, opener);
    lua_call(L, 0, 0);
}

}  // namespace

void OpenString(lua_State* L) {
    CallOpener(L, luaopen_string);
}

void OpenIO(lua_State* L, FILE* errorStream) {
    CallOpener(L, luaopen_io);
    CallOpener(L, luaopen_os);
    // io.stderr is a handle to a FILE*; pointing it at the log sends the script's error output
    // there without touching the process's standard error. The handle is a standard file, which
    // the library never closes.
    lua_getglobal(L, LUA_IOLIBNAME);
    lua_getfield(L, -1, "stderr");
    auto** handle = static_cast<FILE**>(luaL_checkudata(L, -1, LUA_FILEHANDLE));
    *handle = errorStream;
    lua_pop(L, 2);
}

void OpenMath(lua_State* L) {
    CallOpener(L, luaopen_math);
    lua_getglobal(L, LUA_MATHLIBNAME);
    lua_getfield(L, -1, "pow");
    lua_setglobal(L, "__pow");
    lua_pop(L, 1);
}

}  // namespace lua50

// The base library as Lua 5.0 had it, over 5.1's, and the helper of rewritten generic for loops.
#include <climits>
#include <cstdlib>
#include <string>

#include "lua50.h"
#include "lua_guard.h"
#include "lua_numbers.h"
#include "source_rewrite.h"
#include "text.h"

namespace lua50 {

namespace {

constexpr const char* kLoadedTable = "_LOADED";
constexpr const char* kRequiredName = "_REQUIREDNAME";
constexpr const char* kDefaultPath = "?;?.lua";

int Next(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_settop(L, 2);
    if (lua_next(L, 1)) return 2;
    lua_pushnil(L);
    return 1;
}

// A table becomes its `next` iteration, as 5.0's generic for did; any other list is handed back.
int ForIn(lua_State* L) {
    if (lua_type(L, 1) != LUA_TTABLE) return lua_gettop(L);
    lua_settop(L, 3);
    lua_pushcfunction(L, Next);
    lua_replace(L, 2);
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);
    lua_replace(L, 1);
    lua_replace(L, 2);
    return 3;
}

int OptionalInt(lua_State* L, int index, int fallback) {
    return lua_isnoneornil(L, index) ? fallback : NumberToInt(luaL_checknumber(L, index));
}

int Unpack(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    int first = OptionalInt(L, 2, 1);
    int last = lua_isnoneornil(L, 3) ? GetN(L, 1) : NumberToInt(luaL_checknumber(L, 3));
    if (first > last) return 0;
    long long count = static_cast<long long>(last) - first + 1;
    if (count >= INT_MAX || !lua_checkstack(L, static_cast<int>(count))) return luaL_error(L, "table too big to unpack");
    for (int i = first;; ++i) {
        lua_rawgeti(L, 1, i);
        if (i == last) break;
    }
    return static_cast<int>(count);
}

// Kilobytes in use and the threshold of the next collection, which 5.1 keeps at twice the use
// after a cycle.
int GcInfo(lua_State* L) {
    int kilobytes = lua_gc(L, LUA_GCCOUNT, 0);
    lua_pushnumber(L, kilobytes);
    lua_pushnumber(L, 2.0 * kilobytes);
    return 2;
}

// collectgarbage([limit]): collects at once when the limit (in kilobytes, default 0) lies below
// what is in use. 5.1's options (texts) still reach 5.1's function, kept as upvalue 1.
int CollectGarbage(lua_State* L) {
    if (lua_type(L, 1) == LUA_TSTRING) {
        int arguments = lua_gettop(L);
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_insert(L, 1);
        lua_call(L, arguments, LUA_MULTRET);
        return lua_gettop(L);
    }
    lua_Number limit = luaL_optnumber(L, 1, 0);
    lua_Number inUse = lua_gc(L, LUA_GCCOUNT, 0) * 1024.0 + lua_gc(L, LUA_GCCOUNTB, 0);
    if (limit * 1024.0 <= inUse) lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

// The search path of require: the global LUA_PATH, else the environment's, else the default.
std::string RequirePath(lua_State* L) {
    lua_getglobal(L, "LUA_PATH");
    std::string path;
    if (lua_isstring(L, -1)) {
        path = lua_tostring(L, -1);
    } else {
        const char* environment = getenv("LUA_PATH");
        path = environment ? environment : kDefaultPath;
    }
    lua_pop(L, 1);
    return path;
}

int Require(lua_State* L) {
    std::string name = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    std::string path = RequirePath(L);
    lua_getglobal(L, kLoadedTable);
    if (!lua_istable(L, 2)) return luaL_error(L, "`%s' is not a table", kLoadedTable);
    lua_getfield(L, 2, name.c_str());
    if (lua_toboolean(L, -1)) return 1;
    lua_pop(L, 1);

    bool found = false;
    for (size_t start = 0; start <= path.size() && !found;) {
        size_t end = path.find(';', start);
        if (end == std::string::npos) end = path.size();
        std::string pattern = path.substr(start, end - start);
        start = end + 1;
        if (pattern.empty()) continue;
        qv::ReplaceAll(pattern, "?", name);
        int status = LoadFile(L, pattern);
        if (status == 0) {
            found = true;
        } else if (status == LUA_ERRFILE) {
            lua_pop(L, 1);
        } else {
            return luaL_error(L, "error loading package `%s' (%s)", name.c_str(), lua_tostring(L, -1));
        }
    }
    if (!found) return luaL_error(L, "could not load package `%s' from path `%s'", name.c_str(), path.c_str());

    lua_getglobal(L, kRequiredName);
    lua_insert(L, -2);
    lua_pushstring(L, name.c_str());
    lua_setglobal(L, kRequiredName);
    lua_call(L, 0, 1);
    lua_insert(L, -2);
    lua_setglobal(L, kRequiredName);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_pushboolean(L, 1);
    }
    lua_pushvalue(L, -1);
    lua_setfield(L, 2, name.c_str());
    return 1;
}

// The results of the load functions: the chunk, or nil and the message.
int LoadResults(lua_State* L, int status) {
    if (status == 0) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int LoadString(lua_State* L) {
    size_t length = 0;
    const char* source = luaL_checklstring(L, 1, &length);
    const char* chunkName = luaL_optstring(L, 2, source);
    return LoadResults(L, LoadChunk(L, std::string_view(source, length), chunkName));
}

int LoadFileFunction(lua_State* L) {
    return LoadResults(L, LoadFile(L, luaL_checkstring(L, 1)));
}

int DoFile(lua_State* L) {
    const char* path = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    if (LoadFile(L, path) != 0) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

// load(reader [, name]): the pieces the reader returns up to nil or an empty text form the chunk.
int Load(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    std::string chunkName = luaL_optstring(L, 2, "=(load)");
    lua_settop(L, 1);
    std::string source;
    for (;;) {
        lua_pushvalue(L, 1);
        lua_call(L, 0, 1);
        if (lua_isnil(L, -1)) break;
        if (!lua_isstring(L, -1)) return luaL_error(L, "reader function must return a string");
        size_t length = 0;
        const char* piece = lua_tolstring(L, -1, &length);
        if (length == 0) break;
        source.append(piece, length);
        lua_pop(L, 1);
    }
    lua_settop(L, 1);
    return LoadResults(L, LoadChunk(L, source, chunkName));
}

void SetGlobalFunction(lua_State* L, const char* name, lua_CFunction function) {
    lua_pushcfunction(L, function);
    lua_setglobal(L, name);
}

}  // namespace

void OpenCore(lua_State* L) {
    SetGlobalFunction(L, kForInHelper, ForIn);
}

void OpenBase(lua_State* L) {
    lua_pushcfunction(L, luaopen_base);
    lua_call(L, 0, 0);
    lua_getglobal(L, "collectgarbage");
    lua_pushcclosure(L, CollectGarbage, 1);
    lua_setglobal(L, "collectgarbage");
    SetGlobalFunction(L, "unpack", Unpack);
    SetGlobalFunction(L, "gcinfo", GcInfo);
    SetGlobalFunction(L, "require", Guarded<Require>);
    SetGlobalFunction(L, "loadstring", Guarded<LoadString>);
    SetGlobalFunction(L, "loadfile", Guarded<LoadFileFunction>);
    SetGlobalFunction(L, "dofile", Guarded<DoFile>);
    SetGlobalFunction(L, "load", Guarded<Load>);
    lua_getglobal(L, kLoadedTable);
    bool haveLoaded = lua_istable(L, -1);
    lua_pop(L, 1);
    if (!haveLoaded) {
        lua_newtable(L);
        lua_setglobal(L, kLoadedTable);
    }
}

}  // namespace lua50

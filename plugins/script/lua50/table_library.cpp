// The table library with Lua 5.0's table sizes: a numeric field n, else a size recorded by setn
// (kept beside the table in a table with weak keys), else the count up to the first nil.
#include <algorithm>
#include <climits>

#include "lua50.h"
#include "lua_numbers.h"

namespace lua50 {

namespace {

constexpr const char* kSizesKey = "lua50.sizes";

// The registry's table of recorded sizes, created on first use, pushed.
void PushSizes(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kSizesKey);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, kSizesKey);
}

// A size read as 5.0 read it: a number (or numeric text) of at least 0, else -1. Pops the value.
int PopSize(lua_State* L) {
    int size = lua_isnumber(L, -1) ? NumberToInt(lua_tonumber(L, -1)) : -1;
    lua_pop(L, 1);
    return size < 0 ? -1 : size;
}

int AbsoluteIndex(lua_State* L, int index) {
    return index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(L) + index + 1;
}

// Raises the argument error unless position lies in 1 to INT_MAX: moving elements down to a
// negative position would take billions of steps.
int CheckPosition(lua_State* L, int argument) {
    int position = NumberToInt(luaL_checknumber(L, argument));
    luaL_argcheck(L, position >= 1, argument, "position out of bounds");
    return position;
}

int GetNFunction(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_pushnumber(L, GetN(L, 1));
    return 1;
}

int SetNFunction(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    SetN(L, 1, NumberToInt(luaL_checknumber(L, 2)));
    return 0;
}

int Insert(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    int value = lua_gettop(L);
    long long size = static_cast<long long>(GetN(L, 1)) + 1;
    long long position = size;
    if (value != 2) {
        position = CheckPosition(L, 2);
        size = std::max(size, position);
        value = 3;
    }
    if (size > INT_MAX) return luaL_error(L, "table overflow");
    SetN(L, 1, static_cast<int>(size));
    for (long long i = size - 1; i >= position; --i) {
        lua_rawgeti(L, 1, static_cast<int>(i));
        lua_rawseti(L, 1, static_cast<int>(i + 1));
    }
    lua_pushvalue(L, value);
    lua_rawseti(L, 1, static_cast<int>(position));
    return 0;
}

int Remove(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    int size = GetN(L, 1);
    int position = lua_isnoneornil(L, 2) ? size : CheckPosition(L, 2);
    if (size <= 0) return 0;
    SetN(L, 1, size - 1);
    lua_rawgeti(L, 1, position);
    for (; position < size; ++position) {
        lua_rawgeti(L, 1, position + 1);
        lua_rawseti(L, 1, position);
    }
    lua_pushnil(L);
    lua_rawseti(L, 1, size);
    return 1;
}

int ForEachI(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    int size = GetN(L, 1);
    for (int i = 1; i <= size; ++i) {
        lua_pushvalue(L, 2);
        lua_pushnumber(L, i);
        lua_rawgeti(L, 1, i);
        lua_call(L, 2, 1);
        if (!lua_isnil(L, -1)) return 1;
        lua_pop(L, 1);
    }
    return 0;
}

int Concat(lua_State* L) {
    size_t separatorLength = 0;
    const char* separator = luaL_optlstring(L, 2, "", &separatorLength);
    int first = lua_isnoneornil(L, 3) ? 1 : NumberToInt(luaL_checknumber(L, 3));
    int last = lua_isnoneornil(L, 4) ? 0 : NumberToInt(luaL_checknumber(L, 4));
    luaL_checktype(L, 1, LUA_TTABLE);
    if (last == 0) last = GetN(L, 1);
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    for (long long i = first; i <= last; ++i) {
        lua_rawgeti(L, 1, static_cast<int>(i));
        luaL_argcheck(L, lua_isstring(L, -1), 1, "table contains non-strings");
        luaL_addvalue(&buffer);
        if (i != last) luaL_addlstring(&buffer, separator, separatorLength);
    }
    luaL_pushresult(&buffer);
    return 1;
}

// The merge sort behind sort: it needs nothing of the order function to end, unlike a quicksort
// that an inconsistent order function can lead past the array.
class Sorter {
public:
    Sorter(lua_State* L, int size, bool hasOrder) : L_(L), size_(size), hasOrder_(hasOrder) {}

    // The table is at 1; works in two tables at 3 and 4, then writes the result back.
    void Sort() {
        lua_settop(L_, 2);
        lua_newtable(L_);
        lua_newtable(L_);
        for (int i = 1; i <= size_; ++i) {
            lua_rawgeti(L_, 1, i);
            lua_rawseti(L_, kSource, i);
        }
        for (long long width = 1; width < size_; width *= 2) {
            for (long long low = 1; low <= size_; low += 2 * width) {
                Merge(static_cast<int>(low), static_cast<int>(std::min(low + width, size_ + 1LL)),
                      static_cast<int>(std::min(low + 2 * width, size_ + 1LL)));
            }
            lua_pushvalue(L_, kSource);
            lua_remove(L_, kSource);  // the merged table becomes the source of the next pass
        }
        for (int i = 1; i <= size_; ++i) {
            lua_rawgeti(L_, kSource, i);
            lua_rawseti(L_, 1, i);
        }
    }

private:
    static constexpr int kSource = 3;
    static constexpr int kTarget = 4;

    // Merges the sorted runs [low, middle) and [middle, high) of the source into the target.
    void Merge(int low, int middle, int high) {
        int left = low, right = middle;
        for (int out = low; out < high; ++out) {
            bool takeRight = left >= middle;
            if (!takeRight && right < high) {
                lua_rawgeti(L_, kSource, right);
                lua_rawgeti(L_, kSource, left);
                takeRight = Less(-2, -1);
                lua_pop(L_, 2);
            }
            lua_rawgeti(L_, kSource, takeRight ? right++ : left++);
            lua_rawseti(L_, kTarget, out);
        }
    }

    bool Less(int a, int b) {
        if (!hasOrder_) return lua_lessthan(L_, a, b);
        a = AbsoluteIndex(L_, a);
        b = AbsoluteIndex(L_, b);
        lua_pushvalue(L_, 2);
        lua_pushvalue(L_, a);
        lua_pushvalue(L_, b);
        lua_call(L_, 2, 1);
        bool less = lua_toboolean(L_, -1);
        lua_pop(L_, 1);
        return less;
    }

    lua_State* L_;
    int size_;
    bool hasOrder_;
};

int Sort(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    int size = GetN(L, 1);
    bool hasOrder = !lua_isnoneornil(L, 2);
    if (hasOrder) luaL_checktype(L, 2, LUA_TFUNCTION);
    if (size > 1) Sorter(L, size, hasOrder).Sort();
    return 0;
}

}  // namespace

int GetN(lua_State* L, int table) {
    table = AbsoluteIndex(L, table);
    lua_pushliteral(L, "n");
    lua_rawget(L, table);
    int size = PopSize(L);
    if (size >= 0) return size;
    PushSizes(L);
    lua_pushvalue(L, table);
    lua_rawget(L, -2);
    size = PopSize(L);
    lua_pop(L, 1);
    if (size >= 0) return size;
    for (size = 0; size < INT_MAX; ++size) {
        lua_rawgeti(L, table, size + 1);
        bool end = lua_isnil(L, -1);
        lua_pop(L, 1);
        if (end) break;
    }
    return size;
}

void SetN(lua_State* L, int table, int size) {
    table = AbsoluteIndex(L, table);
    lua_pushliteral(L, "n");
    lua_rawget(L, table);
    bool hasField = PopSize(L) >= 0;
    if (hasField) {
        lua_pushliteral(L, "n");
        lua_pushnumber(L, size);
        lua_rawset(L, table);
        return;
    }
    PushSizes(L);
    lua_pushvalue(L, table);
    lua_pushnumber(L, size);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void OpenTable(lua_State* L) {
    lua_pushcfunction(L, luaopen_table);
    lua_call(L, 0, 0);
    static const luaL_Reg functions[] = {
        {"getn", GetNFunction}, {"setn", SetNFunction},   {"insert", Insert}, {"remove", Remove},
        {"foreachi", ForEachI}, {"concat", Concat},       {"sort", Sort},     {nullptr, nullptr},
    };
    lua_getglobal(L, "table");
    for (const luaL_Reg* entry = functions; entry->name; ++entry) {
        lua_pushcfunction(L, entry->func);
        lua_setfield(L, -2, entry->name);
    }
    lua_pop(L, 1);
}

}  // namespace lua50

// The Lua 5.0 layer over the Lua 5.1 engine: what album scripts rely on from 5.0 and 5.1 lacks.
//
// Chunks are loaded through LoadChunk only: the source rewrite (source_rewrite.h) is applied and
// precompiled chunks are refused, for the script file and for everything a script loads itself
// (loadstring, loadfile, dofile, load, require). The libraries are opened on request by the
// host's loader globals; each Open function must be called from inside the engine's protection
// (a running script or a protected call).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include <lua.hpp>

namespace lua50 {

// Pushes the compiled chunk and answers 0, or pushes a message and answers the engine's error
// status. chunkName follows the engine's rules ("@path" for a file).
int LoadChunk(lua_State* L, std::string_view source, const std::string& chunkName);
// The same for a file, named "@path"; LUA_ERRFILE with "cannot open <path>" when unreadable.
int LoadFile(lua_State* L, const std::string& path);

// Every state gets these: the helper of rewritten generic for loops (kForInHelper).
void OpenCore(lua_State* L);

// The base and coroutine libraries, with 5.0's unpack (sizes through GetN), gcinfo (count and
// threshold), collectgarbage (a number or nothing forces a collection), require (LUA_PATH, then
// the environment's LUA_PATH, then "?;?.lua"; _LOADED and _REQUIREDNAME) and the loaders
// through LoadChunk. The package library is not opened.
void OpenBase(lua_State* L);
// The table library with 5.0's sizes: getn, setn, insert, remove, foreachi, sort and concat use
// GetN and SetN.
void OpenTable(lua_State* L);
void OpenString(lua_State* L);
// io together with os; io.stderr writes to errorStream (the run's log).
void OpenIO(lua_State* L, FILE* errorStream);
// math, and the global __pow that 5.0's ^ operator called.
void OpenMath(lua_State* L);

// 5.0's size of a table: its field n when that is a number of at least 0, else the size SetN
// recorded, else the count of elements before the first nil.
int GetN(lua_State* L, int table);
// Records a size: in the field n when the table has a numeric one, else beside the table.
void SetN(lua_State* L, int table, int size);

}  // namespace lua50

// The global functions and values that the runs define for scripts, besides the classes.
#pragma once

#include <lua.hpp>

#include "script_run.h"

namespace tessary {

// Every run: LoadMath, LoadIO, LoadStrings, LoadTables, LoadBase (the library loaders),
// LoadCustom (a native module's ImportLUAStates), LaunchApp (the shell's open) and LaunchEml
// (the e-mail sender, on the text of a file the script wrote).
void RegisterHostGlobals(lua_State* L);

// The parameters run: the parameter types INT to FILE and the value kinds DEFAULT to EXTENSION.
void RegisterParameterConstants(lua_State* L);

// The generation run: GetImgCount, Abs, CheckAbort, CopyDir, CopyFile, CopyFileFull, div and
// StrToInt.
void RegisterAlbumGlobals(lua_State* L);

// Sets each function of the list, ended by {nullptr, nullptr}, as the global of its name.
void RegisterGlobalFunctions(lua_State* L, const luaL_Reg* functions);

// The generation run: one global per host parameter, named by its internal name; also takes the
// JPEG quality and interpolation mode of the built-in parameters into the run.
void ImportHostParams(lua_State* L, ScriptRun& run);

}  // namespace tessary

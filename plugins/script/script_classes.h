// The script classes that the runs offer: the registration point of the script object model.
// Each class is bound with ScriptClass (script_class.h) and registered here, in the order given.
#pragma once

#include <lua.hpp>

#include "font_block.h"

namespace tessary {

// The parameters run's classes: Param, Color, Font.
void RegisterParameterClasses(lua_State* L);
// The generation run's classes: Image, Point, File, Font, Color, MemoryFile.
void RegisterGenerationClasses(lua_State* L);
// Finishes what the generation run's objects still hold open (the pages of File objects), so
// that failures reach the log before the run judges it.
void FinishGenerationClasses(lua_State* L);
// Pushes a new Font object made from a font parameter's block.
void PushFontParameter(lua_State* L, const QVFontBlock& block);

}  // namespace tessary

#include "script_classes.h"

namespace tessary {

// The object model (Image, Point, File, MemoryFile, Color, Font, Param) is bound here; until then
// the runs offer their globals alone.

void RegisterParameterClasses(lua_State*) {}

void RegisterGenerationClasses(lua_State*) {}

bool PushFontParameter(lua_State*, const QVFontBlock&) {
    return false;
}

}  // namespace tessary

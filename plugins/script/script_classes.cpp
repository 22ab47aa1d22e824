#include "script_classes.h"

#include "color_object.h"
#include "file_object.h"
#include "font_object.h"
#include "image_object.h"
#include "param_object.h"
#include "point_object.h"

namespace tessary {

void RegisterParameterClasses(lua_State* L) {
    ScriptClass<ScriptParam>::Register(L);
    ScriptClass<ScriptColor>::Register(L);
    ScriptClass<ScriptFont>::Register(L);
}

void RegisterGenerationClasses(lua_State* L) {
    ScriptClass<ScriptImage>::Register(L);
    ScriptClass<ScriptPoint>::Register(L);
    ScriptClass<ScriptFile>::Register(L);
    ScriptClass<ScriptFont>::Register(L);
    ScriptClass<ScriptColor>::Register(L);
    ScriptClass<ScriptMemoryFile>::Register(L);
}

void FinishGenerationClasses(lua_State* L) {
    CommitScriptFiles(L);
}

void PushFontParameter(lua_State* L, const QVFontBlock& block) {
    ScriptClass<ScriptFont>::Push(L, ScriptFont::FromBlock(block));
}

}  // namespace tessary

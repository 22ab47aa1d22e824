#include <cstdint>

#include "album_output.h"
#include "file_tools.h"
#include "lua_guard.h"
#include "paths.h"
#include "result_codes.h"
#include "script_checks.h"
#include "script_globals.h"
#include "text.h"

namespace tessary {

namespace {

int GetImgCount(lua_State* L) {
    CheckArgCount(L, "GetImgCount", 0);
    lua_pushnumber(L, RunOf(L).PictureList.size());
    return 1;
}

int Abs(lua_State* L) {
    if (!CheckArgCount(L, "Abs", 1) || !CheckNumberArg(L, "Abs", 1)) return 0;
    lua_pushnumber(L, ColorArg(L, 1));
    return 1;
}

// The last number and the last text among the arguments, looking from the end, become the
// progress; the answer tells whether the user cancelled.
int CheckAbort(lua_State* L) {
    ScriptRun& run = RunOf(L);
    for (int i = lua_gettop(L); i >= 1; --i) {
        if (lua_type(L, i) == LUA_TNUMBER) run.ProgressValue = IntegerArg(L, i);
        else if (lua_type(L, i) == LUA_TSTRING) run.ProgressText = lua_tostring(L, i);
    }
    bool cancelled = run.Host && run.Host->SetProgress(run.ProgressValue, run.ProgressText.c_str());
    if (cancelled) run.Cancelled = true;
    lua_pushboolean(L, cancelled);
    return 1;
}

int CopyDir(lua_State* L) {
    if (!CheckArgCount(L, "CopyDir", 2)) return 0;
    std::string source = ScriptFolderFile(L, 1);
    std::optional<std::string> target = AlbumOutputPath(L, "CopyDir", TextOrEmpty(L, 2), true);
    if (!target) return 0;
    if (CopyFolderTree(source, *target, true) == QV_E_INVALID_PARAMETER) {
        ReportScriptError(L, "CopyDir", "cannot copy a folder into itself");
    }
    return 0;
}

// Copies the file source to the album file the text at 2 names, overwriting.
void CopyIntoAlbum(lua_State* L, const char* function, const std::string& source) {
    std::optional<std::string> target = AlbumOutputPath(L, function, TextOrEmpty(L, 2), false);
    if (target) CopyOneFile(source, *target, true);
}

// CopyFile takes its source from the script's folder, CopyFileFull as a full path.
int CopyFileGlobal(lua_State* L) {
    if (CheckArgCount(L, "CopyFile", 2)) CopyIntoAlbum(L, "CopyFile", ScriptFolderFile(L, 1));
    return 0;
}

int CopyFileFull(lua_State* L) {
    if (CheckArgCount(L, "CopyFileFull", 2)) {
        CopyIntoAlbum(L, "CopyFileFull", qv::NormaliseSeparators(TextOrEmpty(L, 1)));
    }
    return 0;
}

// Integer division truncated toward zero, the remainder taking the sign of the dividend; the
// third argument chooses the quotient (not 0) or the remainder (0).
int Div(lua_State* L) {
    if (!CheckArgCount(L, "div", 3)) return 0;
    for (int i = 1; i <= 3; ++i) {
        if (!CheckNumberArg(L, "div", i)) return 0;
    }
    int64_t dividend = IntegerArg(L, 1);
    int64_t divisor = IntegerArg(L, 2);
    if (divisor == 0) {
        ReportScriptError(L, "div", "division by zero");
        return 0;
    }
    // In 64 bits, INT_MIN / -1 is an ordinary quotient.
    lua_pushnumber(L, static_cast<lua_Number>(IntegerArg(L, 3) != 0 ? dividend / divisor : dividend % divisor));
    return 1;
}

int StrToInt(lua_State* L) {
    CheckArgCount(L, "StrToInt", 1);
    std::optional<std::string> text = TextArg(L, 1);
    lua_pushnumber(L, text ? qv::AtoI(*text) : 0);
    return 1;
}

}  // namespace

void RegisterAlbumGlobals(lua_State* L) {
    static const luaL_Reg globals[] = {
        {"GetImgCount", Guarded<GetImgCount>}, {"Abs", Guarded<Abs>},
        {"CheckAbort", Guarded<CheckAbort>},   {"CopyDir", Guarded<CopyDir>},
        {"CopyFile", Guarded<CopyFileGlobal>}, {"CopyFileFull", Guarded<CopyFileFull>},
        {"div", Guarded<Div>},                 {"StrToInt", Guarded<StrToInt>},
        {nullptr, nullptr},
    };
    RegisterGlobalFunctions(L, globals);
}

}  // namespace tessary

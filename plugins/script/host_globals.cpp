#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "file_object.h"
#include "lua50/lua50.h"
#include "lua_guard.h"
#include "module.h"
#include "paths.h"
#include "process.h"
#include "script_checks.h"
#include "script_globals.h"

namespace tessary {

namespace {

// The e-mail sender, beside the host program.
constexpr const char* kMailerProgram = "Postrel";
// The export a native module offers scripts: it takes the state and answers its result count.
constexpr const char* kImportExport = "ImportLUAStates";
using ImportFunction = int (*)(lua_State* L);

// What a script wrote, through its File objects or the io library, must be on disk before another
// program reads it.
void CommitWrittenFiles(lua_State* L) {
    CommitScriptFiles(L);
    fflush(nullptr);
}

// LoadMath, LoadStrings, LoadTables and LoadBase.
template <void (*Open)(lua_State*)>
int LoadLibrary(lua_State* L) {
    Open(L);
    return 0;
}

int LoadIO(lua_State* L) {
    lua50::OpenIO(L, RunOf(L).Log.Stream());
    return 0;
}

// The module is loaded by its name as the module layer finds it (a relative name in the host
// program's folder), else by its file name in the host program's folder, and is never freed: the
// functions it registered stay in use.
int LoadCustom(lua_State* L) {
    if (!CheckArgCount(L, "LoadCustom", 1)) return 0;
    std::optional<std::string> name = TextArg(L, 1);
    if (!name || name->empty()) return 0;
    std::string path = qv::NormaliseSeparators(*name);
    QVModuleHandle module = qv::LoadModule(path);
    if (!module) module = qv::LoadModule(qv::FileName(path));
    auto import = module ? qv::ModuleFunction<ImportFunction>(module, kImportExport) : nullptr;
    if (!import) return 0;
    int before = lua_gettop(L);
    int results = import(L);
    // A module answering more results than it pushed would hand out stack slots it never set.
    return std::clamp(results, 0, std::max(lua_gettop(L) - before, 0));
}

// The working folder is the path up to its last separator, or the path itself without one.
std::string WorkingFolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(0, slash + 1);
}

int LaunchApp(lua_State* L) {
    if (!CheckArgCount(L, "LaunchApp", 1)) return 0;
    std::optional<std::string> text = TextArg(L, 1);
    if (!text) return 0;
    std::string target = qv::NormaliseSeparators(*text);
    std::string folder = WorkingFolderOf(target);
    // The opener runs in the working folder, where a relative path would mean something else.
    if (!target.empty() && target[0] != '/' && (qv::FileExists(target) || qv::FolderExists(target))) {
        char current[PATH_MAX];
        if (getcwd(current, sizeof current)) target = qv::JoinPath(current, target);
    }
    CommitWrittenFiles(L);
    qv::ShellOpen(target, qv::FolderExists(folder) ? folder : std::string());
    return 0;
}

int LaunchEml(lua_State* L) {
    if (!CheckArgCount(L, "LaunchEml", 1)) return 0;
    std::optional<std::string> name = TextArg(L, 1);
    if (!name) return 0;
    CommitWrittenFiles(L);
    std::string commandLine;
    if (!ReadScriptFile(L, qv::NormaliseSeparators(*name), &commandLine)) return 0;
    qv::StartProgram(qv::JoinPath(qv::ProgramFolder(), kMailerProgram), qv::SplitCommandLine(commandLine));
    return 0;
}

}  // namespace

void RegisterHostGlobals(lua_State* L) {
    static const luaL_Reg globals[] = {
        {"LoadMath", Guarded<LoadLibrary<lua50::OpenMath>>},
        {"LoadIO", Guarded<LoadIO>},
        {"LoadStrings", Guarded<LoadLibrary<lua50::OpenString>>},
        {"LoadTables", Guarded<LoadLibrary<lua50::OpenTable>>},
        {"LoadBase", Guarded<LoadLibrary<lua50::OpenBase>>},
        {"LoadCustom", Guarded<LoadCustom>},
        {"LaunchApp", Guarded<LaunchApp>},
        {"LaunchEml", Guarded<LaunchEml>},
        {nullptr, nullptr},
    };
    RegisterGlobalFunctions(L, globals);
}

void RegisterGlobalFunctions(lua_State* L, const luaL_Reg* functions) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    luaL_register(L, nullptr, functions);
    lua_pop(L, 1);
}

}  // namespace tessary

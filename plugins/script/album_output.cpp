#include "album_output.h"

#include "paths.h"
#include "script_checks.h"
#include "script_run.h"

namespace tessary {

std::optional<std::string> ConfinedAlbumName(lua_State* L, const char* function, const std::string& name) {
    std::optional<std::string> confined = qv::ConfinedName(name);
    if (!confined) {
        ReportScriptError(L, function, "the name '" + name + "' leads outside the album");
    }
    return confined;
}

std::optional<std::string> AlbumOutputPath(lua_State* L, const char* function, const std::string& name,
                                           bool albumFolder) {
    std::optional<std::string> confined;
    if (!(albumFolder && name.empty())) {
        confined = ConfinedAlbumName(L, function, name);
        if (!confined) return std::nullopt;
    }
    ScriptRun& run = RunOf(L);
    if (!run.Host) return std::nullopt;
    qv_string* path = run.Host->GetOutputPath(qv_string(confined ? confined->c_str() : ""));
    if (!path) return std::nullopt;
    return path->str();
}

}  // namespace tessary

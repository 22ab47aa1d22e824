// One run of a script: the values the run shares with the host functions and script classes it
// calls (ScriptRun), and the engine state it runs in (ScriptState).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <lua.hpp>

#include "plugin_contract.h"
#include "script_log.h"

namespace tessary {

// What carries over from one generation run to the next while the plug-in is loaded.
struct CarriedRunValues {
    int JpegQuality = 0;      // given to every picture made
    int Interpolation = 0;
    int ProgressValue = 0;    // the last progress CheckAbort reported
    std::string ProgressText;
};

struct ScriptRun : CarriedRunValues {
    IQuivera* Host = nullptr;                       // the generation run's host
    qv_vector<QVImageInfo> PictureList;             // the album's pictures, in album order
    std::string Folder;                             // the script's folder, ending in '/'
    qv_vector<QVParamInfo>* ParamList = nullptr;    // the host's list the parameters run fills
    bool Cancelled = false;                         // the host reported that the user cancelled
    ScriptLog Log;
};

// The run a state belongs to.
ScriptRun& RunOf(lua_State* L);

// A generation run starts with what the last one left and leaves its own for the next.
void TakeCarriedValues(ScriptRun& run);
void KeepCarriedValues(const ScriptRun& run);
// Back to what a freshly loaded plug-in starts with.
void ForgetCarriedValues();

// A fresh engine state bound to a run. The thread works in the C locale while the state exists,
// so that the engine reads and writes numbers the same whatever the user's locale.
class ScriptState {
public:
    explicit ScriptState(ScriptRun& run);  // throws std::bad_alloc when no state can be made
    // Forces a collection and closes the state, which runs the __gc of every script object left.
    ~ScriptState();
    ScriptState(const ScriptState&) = delete;
    ScriptState& operator=(const ScriptState&) = delete;

    lua_State* get() const { return L_; }

    // Runs body inside the engine's protection; false when it raised, with the message in *error.
    bool Protected(const std::function<void(lua_State*)>& body, std::string* error = nullptr);
    // Loads the script and runs its main chunk; on failure the engine's message goes to the log.
    bool RunScript(const std::string& path);
    // Calls the script's global function with text arguments, asking for results results, which
    // come back as texts (a value that has none gives ""); false with the message in *error.
    bool CallFunction(const char* name, const std::vector<std::string>& arguments, int results,
                      std::vector<std::string>* texts, std::string* error);

private:
    lua_State* L_;
    locale_t previousLocale_;
};

}  // namespace tessary

#include "script_run.h"

#include <clocale>
#include <mutex>
#include <new>
#include <stdexcept>

#include "lua50/lua50.h"
#include "lua_guard.h"

namespace tessary {

namespace {

const char kRunKey = 0;  // its address keys the run in the engine's registry

// An error outside every protected call: the engine would end the process; the run ends instead.
class EnginePanic : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

int Panic(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    throw EnginePanic(message ? message : "unprotected error in the script engine");
}

locale_t CLocale() {
    static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

std::string MessageOf(lua_State* L, int index) {
    const char* message = lua_tostring(L, index);
    return message ? message : "(error object is not a string)";
}

int RunBody(lua_State* L) {
    auto* body = static_cast<const std::function<void(lua_State*)>*>(lua_touserdata(L, 1));
    lua_pop(L, 1);
    (*body)(L);
    return 0;
}

struct ScriptRunState {
    std::mutex mutex;
    CarriedRunValues values;
};

ScriptRunState& Carried() {
    static ScriptRunState state;
    return state;
}

}  // namespace

ScriptRun& RunOf(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&kRunKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* run = static_cast<ScriptRun*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return *run;
}

void TakeCarriedValues(ScriptRun& run) {
    std::lock_guard lock(Carried().mutex);
    static_cast<CarriedRunValues&>(run) = Carried().values;
}

void KeepCarriedValues(const ScriptRun& run) {
    std::lock_guard lock(Carried().mutex);
    Carried().values = run;
}

void ForgetCarriedValues() {
    std::lock_guard lock(Carried().mutex);
    Carried().values = CarriedRunValues();
}

ScriptState::ScriptState(ScriptRun& run) : L_(luaL_newstate()) {
    if (!L_) throw std::bad_alloc();
    previousLocale_ = CLocale() ? uselocale(CLocale()) : nullptr;
    lua_atpanic(L_, Panic);
    bool ready = Protected([&run](lua_State* L) {
        lua_pushlightuserdata(L, const_cast<char*>(&kRunKey));
        lua_pushlightuserdata(L, &run);
        lua_rawset(L, LUA_REGISTRYINDEX);
        lua50::OpenCore(L);
    });
    if (!ready) {
        lua_close(L_);
        if (previousLocale_) uselocale(previousLocale_);
        throw std::bad_alloc();
    }
}

ScriptState::~ScriptState() {
    Protected([](lua_State* L) { lua_gc(L, LUA_GCCOLLECT, 0); });
    lua_close(L_);
    if (previousLocale_) uselocale(previousLocale_);
}

bool ScriptState::Protected(const std::function<void(lua_State*)>& body, std::string* error) {
    int status;
    try {
        status = lua_cpcall(L_, Guarded<RunBody>, const_cast<std::function<void(lua_State*)>*>(&body));
    } catch (const EnginePanic& panic) {
        if (error) *error = panic.what();
        lua_settop(L_, 0);
        return false;
    }
    if (status == 0) return true;
    if (error) *error = MessageOf(L_, -1);
    lua_settop(L_, 0);
    return false;
}

bool ScriptState::RunScript(const std::string& path) {
    std::string error;
    bool ran = Protected(
        [&path](lua_State* L) {
            if (lua50::LoadFile(L, path) != 0) lua_error(L);
            lua_call(L, 0, 0);
        },
        &error);
    if (!ran) RunOf(L_).Log.Write(error + "\n");
    return ran;
}

bool ScriptState::CallFunction(const char* name, const std::vector<std::string>& arguments, int results,
                               std::vector<std::string>* texts, std::string* error) {
    return Protected(
        [&](lua_State* L) {
            lua_getglobal(L, name);
            for (const std::string& argument : arguments) lua_pushlstring(L, argument.data(), argument.size());
            lua_call(L, static_cast<int>(arguments.size()), results);
            if (!texts) return;
            texts->clear();
            for (int i = -results; i < 0; ++i) {
                size_t length = 0;
                const char* text = lua_tolstring(L, i, &length);
                texts->push_back(text ? std::string(text, length) : std::string());
            }
        },
        error);
}

}  // namespace tessary

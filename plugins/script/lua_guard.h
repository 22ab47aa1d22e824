// Host functions that the engine calls must not let a C++ exception reach it: the engine (built
// as C++) would catch it as a broken error of its own. Guarded turns such an exception into an
// ordinary script error; the engine's own errors are no std::exception and pass through.
#pragma once

#include <exception>
#include <new>
#include <string>

#include <lua.hpp>

template <lua_CFunction Function>
int Guarded(lua_State* L) {
    std::string failure;
    try {
        return Function(L);
    } catch (const std::bad_alloc&) {
        failure = "not enough memory";
    } catch (const std::exception& error) {
        failure = error.what();
    }
    return luaL_error(L, "%s", failure.c_str());
}

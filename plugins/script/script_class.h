// ScriptClass: the binding of one native class to scripts.
//
// A bound class is a global table of methods named like the class; calling the table (or its
// `new`) constructs an object. Each script object is a full userdata holding one pointer to its
// native object, with the class's metatable from the engine's registry: __index and __metatable
// are the methods table (so a function a script adds to the table is a method of every object),
// __tostring gives "<class> (<address>)", __gc destroys the native object.
//
// A native class provides:
//   static constexpr const char* kClassName;
//   static const ScriptMethod<Native> kMethods[];  // in registration order, ended by {nullptr, nullptr}
//   static std::unique_ptr<Native> Construct(lua_State* L);  // arguments from position 1; does
//                                                           // its own checks, never raises for them
// and a destructor that releases what the object holds. A method receives its own arguments from
// position 1 (the object removed) and returns the number of results it pushed.
#pragma once

#include <algorithm>
#include <memory>

#include <lua.hpp>

#include "lua_guard.h"
#include "script_checks.h"

namespace tessary {

template <typename Native>
struct ScriptMethod {
    const char* Name;
    int (Native::*Method)(lua_State* L);
};

// The class-independent steps of a registration: the methods table as the class's global, the
// registry metatable, the constructor as `new` and as __call. Leaves the methods table pushed.
void BeginClassRegistration(lua_State* L, const char* className, lua_CFunction construct, lua_CFunction toText,
                            lua_CFunction destroy);
// "<class> (<address>)", the address in upper-case hexadecimal digits of the pointer's width.
void PushObjectText(lua_State* L, const char* className, const void* object);

// Keeps the value on top of the stack (which it pops) from being collected while it lives, also
// when an error leaves the call.
class ScriptAnchor {
public:
    explicit ScriptAnchor(lua_State* L) : L_(L), reference_(luaL_ref(L, LUA_REGISTRYINDEX)) {}
    ~ScriptAnchor() { luaL_unref(L_, LUA_REGISTRYINDEX, reference_); }
    ScriptAnchor(const ScriptAnchor&) = delete;
    ScriptAnchor& operator=(const ScriptAnchor&) = delete;

private:
    lua_State* L_;
    int reference_;
};

template <typename Native>
class ScriptClass {
public:
    static void Register(lua_State* L) {
        int top = lua_gettop(L);
        BeginClassRegistration(L, Native::kClassName, Guarded<Construct>, ToText, Destroy);
        for (const ScriptMethod<Native>* entry = Native::kMethods; entry->Name; ++entry) {
            lua_pushlightuserdata(L, const_cast<ScriptMethod<Native>*>(entry));
            lua_pushcclosure(L, Guarded<Dispatch>, 1);
            lua_setfield(L, -2, entry->Name);
        }
        lua_settop(L, top);
    }

    // Wraps a native object (null for an object that could not be made) as a new script object.
    static void Push(lua_State* L, std::unique_ptr<Native> object) {
        auto** slot = static_cast<Native**>(lua_newuserdata(L, sizeof(Native*)));
        *slot = object.release();
        luaL_getmetatable(L, Native::kClassName);
        lua_setmetatable(L, -2);
    }

    // The object at index, or null when the value is no object of this class or holds none.
    static Native* Test(lua_State* L, int index) {
        auto** slot = static_cast<Native**>(TestUserData(L, index, Native::kClassName));
        return slot ? *slot : nullptr;
    }

    // The object at index; raises the engine's argument type error naming the class otherwise.
    static Native* Check(lua_State* L, int index) {
        Native* object = Test(L, index);
        if (!object) luaL_typerror(L, index, Native::kClassName);
        return object;
    }

    // A class-typed argument of a method, at index once the object is removed; the type error
    // counts the argument as the script's call does.
    static Native* CheckArgument(lua_State* L, int index) {
        Native* object = Test(L, index);
        if (!object) {
            luaL_argerror(L, index + 1,
                          lua_pushfstring(L, "%s expected, got %s", Native::kClassName, luaL_typename(L, index)));
        }
        return object;
    }

private:
    // Class(...) and Class:new(...) pass the class table first, Class.new(...) its first
    // argument: either way the first value is not the constructor's.
    static int Construct(lua_State* L) {
        if (lua_gettop(L) > 0) lua_remove(L, 1);
        std::unique_ptr<Native> object = Native::Construct(L);
        Push(L, std::move(object));
        return 1;
    }

    static int Dispatch(lua_State* L) {
        const auto* entry = static_cast<const ScriptMethod<Native>*>(lua_touserdata(L, lua_upvalueindex(1)));
        Native* object = Check(L, 1);
        // The script may hold the object nowhere else (File('a'):AddString('b')), and a method may
        // collect garbage: the object stays referenced until its method returns.
        lua_pushvalue(L, 1);
        ScriptAnchor anchor(L);
        lua_remove(L, 1);
        int results = (object->*(entry->Method))(L);
        return std::clamp(results, 0, lua_gettop(L));
    }

    static int ToText(lua_State* L) {
        auto** slot = static_cast<Native**>(TestUserData(L, 1, Native::kClassName));
        PushObjectText(L, Native::kClassName, slot ? *slot : nullptr);
        return 1;
    }

    static int Destroy(lua_State* L) {
        auto** slot = static_cast<Native**>(TestUserData(L, 1, Native::kClassName));
        if (slot && *slot) {
            delete *slot;
            *slot = nullptr;
        }
        return 0;
    }
};

}  // namespace tessary

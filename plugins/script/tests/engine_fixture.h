// A script state bound to a run with a log, for tests that run small scripts directly.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "script_globals.h"
#include "script_run.h"
#include "tessary_test_support.h"

namespace tessary_test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        run.Log.Open(temp / "test.log");
        state = std::make_unique<tessary::ScriptState>(run);
        ASSERT_TRUE(state->Protected(tessary::RegisterHostGlobals));
    }

    // Writes the source as test.lua and runs its main chunk.
    bool Run(const std::string& source) { return state->RunScript(WriteScript(temp, "test.lua", source)); }

    // The global's text, or its type name when it has none.
    std::string Global(const char* name) {
        std::string text;
        state->Protected([&](lua_State* L) {
            lua_getglobal(L, name);
            const char* value = lua_tostring(L, -1);
            text = value ? value : lua_isboolean(L, -1) ? (lua_toboolean(L, -1) ? "true" : "false")
                                                        : luaL_typename(L, -1);
        });
        return text;
    }

    std::string Log() { return FileText(temp / "test.log"); }
    std::string ScriptPath() const { return temp / "test.lua"; }
    // "<script>(<line>):\t", as a message from the script's given line begins.
    std::string At(int line) const { return ScriptPath() + "(" + std::to_string(line) + "):\t"; }

    qvtest::TempFolder temp;
    tessary::ScriptRun run;
    std::unique_ptr<tessary::ScriptState> state;
};

}  // namespace tessary_test

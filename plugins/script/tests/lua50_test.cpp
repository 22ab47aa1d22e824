// The Lua 5.0 layer as album scripts meet it: each case runs a script that sets `result`.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

#include "engine_fixture.h"
#include "paths.h"
#include "process.h"

namespace {

using tessary_test::EngineTest;

struct ScriptCase {
    const char* what;
    const char* source;
    const char* result;
};

class Lua50Test : public EngineTest {
protected:
    void Check(const ScriptCase& c) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Run(c.source)) << Log();
        EXPECT_EQ(Global("result"), c.result);
    }
};

TEST_F(Lua50Test, TablesKeepTheirSizeInNOrBesideThem) {
    const ScriptCase cases[] = {
        {"getn reads n", "LoadTables() result = table.getn({1, 2, 3; n = 5})", "5"},
        {"getn counts to the first nil", "LoadTables() result = table.getn({1, 2, nil, 4})", "2"},
        {"setn without n", "LoadTables() t = {} table.setn(t, 7) result = table.getn(t)", "7"},
        {"setn updates n", "LoadTables() t = {n = 1} table.setn(t, 4) result = t.n", "4"},
        {"insert grows n", "LoadTables() t = {n = 0} table.insert(t, 'a') table.insert(t, 1, 'b') result = t.n .. t[1] .. t[2]",
         "2ba"},
        {"insert past the end", "LoadTables() t = {} table.insert(t, 4, 'x') result = table.getn(t) .. t[4]", "4x"},
        {"remove shrinks n",
         "LoadTables() LoadBase() t = {'a', 'b', 'c'; n = 3} x = table.remove(t, 1) result = x .. t.n .. t[1] .. t[2] .. tostring(t[3])",
         "a2bcnil"},
        {"remove of an empty table", "LoadTables() LoadBase() result = select('#', table.remove({n = 0}))", "0"},
        {"unpack gives n values", "LoadBase() result = select('#', unpack({1, 2; n = 4}))", "4"},
        {"concat stops at n", "LoadTables() result = table.concat({'a', 'b', 'c'; n = 2}, ',')", "a,b"},
        {"concat refuses tables", "LoadTables() LoadBase() ok, m = pcall(table.concat, {{}}) result = m",
         "bad argument #1 to '?' (table contains non-strings)"},
        {"foreachi stops at n",
         "LoadTables() s = '' table.foreachi({'a', 'b', 'c'; n = 2}, function(i, v) s = s .. i .. v end) result = s", "1a2b"},
        {"foreachi returns the first non-nil result",
         "LoadTables() result = table.foreachi({5, 6, 7}, function(i, v) if v == 6 then return i end end)", "2"},
        {"sort sorts up to n", "LoadTables() t = {3, 1, 2, 0; n = 3} table.sort(t) result = table.concat(t, ' ', 1, 4)",
         "1 2 3 0"},
        {"sort with an order", "LoadTables() t = {5, 3, 8, 1, 9, 2} table.sort(t, function(a, b) return a > b end) result = table.concat(t, ' ')",
         "9 8 5 3 2 1"},
        {"sort keeps equal elements in order",
         "LoadTables() t = {{k = 1, v = 'a'}, {k = 0, v = 'b'}, {k = 1, v = 'c'}, {k = 0, v = 'd'}} "
         "table.sort(t, function(x, y) return x.k < y.k end) result = t[1].v .. t[2].v .. t[3].v .. t[4].v",
         "bdac"},
        {"sort with an inconsistent order ends and loses nothing",
         "LoadTables() t = {} for i = 1, 100 do t[i] = i end table.sort(t, function() return true end) "
         "s = 0 for i = 1, 100 do s = s + t[i] end result = s",
         "5050"},
    };
    for (const ScriptCase& c : cases) Check(c);
}

TEST_F(Lua50Test, TablePositionsBelowOneAreRefused) {
    ASSERT_TRUE(Run("LoadTables() LoadBase() ok, result = pcall(table.insert, {1, 2}, -2147483648, 'x')"));
    EXPECT_EQ(Global("result"), "bad argument #2 to '?' (position out of bounds)");
    ASSERT_TRUE(Run("LoadTables() LoadBase() ok, result = pcall(table.remove, {1, 2}, 0)"));
    EXPECT_EQ(Global("result"), "bad argument #2 to '?' (position out of bounds)");
}

TEST_F(Lua50Test, BaseLibraryHasFiveZeroFunctions) {
    const ScriptCase cases[] = {
        {"gcinfo answers use and threshold", "LoadBase() a, b = gcinfo() result = type(a) .. type(b) .. tostring(b >= a)",
         "numbernumbertrue"},
        {"collectgarbage with a number collects and answers nothing",
         "LoadBase() result = select('#', collectgarbage(0)) .. select('#', collectgarbage())", "00"},
        {"collectgarbage keeps the 5.1 options", "LoadBase() result = type(collectgarbage('count'))", "number"},
        {"the arg table of a vararg function", "function f(...) return arg.n end result = f(1, nil, 3)", "3"},
        {"coroutines come with the base library",
         "LoadBase() co = coroutine.create(function(a) coroutine.yield(a + 1) end) ok, result = coroutine.resume(co, 1)", "2"},
        {"newproxy", "LoadBase() result = type(newproxy())", "userdata"},
        {"the package library is not opened", "LoadBase() result = type(package)", "nil"},
    };
    for (const ScriptCase& c : cases) Check(c);
}

TEST_F(Lua50Test, OtherLibrariesOpenAsFiveZeroOpenedThem) {
    const ScriptCase cases[] = {
        {"nothing before a loader", "result = (print == nil and type == nil and string == nil and math == nil) and 'none'", "none"},
        {"math brings __pow", "LoadMath() result = __pow(2, 10) .. ' ' .. 2 ^ 3", "1024 8"},
        {"math.mod and string.gfind",
         "LoadMath() LoadStrings() s = '' for w in string.gfind('a b c', '%a') do s = s .. w end result = math.mod(7, 3) .. s", "1abc"},
        {"os comes with io", "LoadIO() LoadBase() result = type(os.time) .. type(io.open)", "functionfunction"},
    };
    for (const ScriptCase& c : cases) Check(c);
}

TEST_F(Lua50Test, NumbersReadAndPrintInTheCLocaleWhateverTheUsersLocale) {
    // A locale with a decimal comma, built for the test.
    std::string locales = temp / "locales";
    qv::CreateFolders(locales);
    qv::RunProgram("localedef", {"-i", "de_DE", "-c", "-f", "UTF-8", locales + "/de_DE.UTF-8"});
    qvtest::ScopedVariable path("LOCPATH", locales);
    state.reset();
    if (!setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no locale with a decimal comma could be made";
    char printed[8];
    snprintf(printed, sizeof printed, "%.1f", 2.5);
    EXPECT_STREQ(printed, "2,5");

    state = std::make_unique<tessary::ScriptState>(run);
    ASSERT_TRUE(state->Protected(tessary::RegisterHostGlobals));
    EXPECT_TRUE(Run("LoadBase() result = tostring(2.5) .. '|' .. tonumber('0.25') .. '|' .. 1.5 * 2 .. '|' .. 0.5"))
        << Log();
    EXPECT_EQ(Global("result"), "2.5|0.25|3|0.5");
    state.reset();
    setlocale(LC_ALL, "C");
}

TEST_F(Lua50Test, ScriptErrorOutputGoesToTheLog) {
    ASSERT_TRUE(Run("LoadIO() io.stderr:write('to the log\\n') io.stderr:write(42, '\\n')"));
    EXPECT_EQ(Log(), "to the log\n42\n");
    EXPECT_FALSE(run.Log.IsEmpty());
}

TEST_F(Lua50Test, GenericForWalksATable) {
    const ScriptCase cases[] = {
        {"without the base library", "t = {a = 1, b = 2, 3} s = 0 for k, v in t do s = s + v end result = s", "6"},
        {"iterators still work", "LoadBase() s = '' for k, v in pairs({x = 1}) do s = s .. k .. v end result = s", "x1"},
        {"a table inside a function", "function sum(t) local s = 0 for _, v in t do s = s + v end return s end result = sum({4, 5})",
         "9"},
        {"a table from a call", "function list() return {7} end for k, v in list() do result = k .. v end", "17"},
    };
    for (const ScriptCase& c : cases) Check(c);
}

TEST_F(Lua50Test, LongStringsNest) {
    Check({"a nested long string", "result = [[a [[b]] c]]", "a [[b]] c"});
    Check({"a nested long comment", "--[[ comment [[ inner ]] still comment ]] result = 'after'", "after"});
}

TEST_F(Lua50Test, RequireSearchesLuaPath) {
    tessary_test::WriteScript(temp, "lib/mod.lua", "loads = (loads or 0) + 1 for k in {1} do end return {name = _REQUIREDNAME}");
    tessary_test::WriteScript(temp, "lib/empty.lua", "x = 1");
    std::string pattern = temp / "nowhere/?.lua;" + temp / "lib/?.lua";
    ASSERT_TRUE(Run("LoadBase() LUA_PATH = '" + pattern + "' m = require('mod') m2 = require('mod') e = require('empty') "
                    "result = m.name .. loads .. tostring(m == m2) .. tostring(_LOADED.mod == m) .. tostring(e) "
                    ".. tostring(_REQUIREDNAME)"));
    EXPECT_EQ(Global("result"), "mod1truetruetruenil");

    ASSERT_TRUE(Run("LoadBase() LUA_PATH = '" + pattern + "' ok, result = pcall(require, 'missing')"));
    EXPECT_EQ(Global("result"), "could not load package `missing' from path `" + pattern + "'");
}

TEST_F(Lua50Test, RequireFallsBackToTheEnvironmentsPath) {
    tessary_test::WriteScript(temp, "env/fromenv.lua", "return 'found'");
    qvtest::ScopedVariable path("LUA_PATH", temp / "env/?.lua");
    Check({"LUA_PATH from the environment", "LoadBase() result = require('fromenv')", "found"});
}

TEST_F(Lua50Test, EveryLoaderGoesThroughTheRewrite) {
    tessary_test::WriteScript(temp, "other.lua", "s = 0 for k, v in {5, 6} do s = s + v end return s");
    const std::string other = temp / "other.lua";
    const ScriptCase cases[] = {
        {"loadstring", "LoadBase() f = loadstring('t = {5} s = 0 for k, v in t do s = s + v end return s') result = f()", "5"},
        {"load", "LoadBase() done = false f = load(function() if done then return nil end done = true return 'return [[a [[b]] ]]' end) "
                 "result = f()",
         "a [[b]] "},
    };
    for (const ScriptCase& c : cases) Check(c);
    ASSERT_TRUE(Run("LoadBase() result = dofile('" + other + "') .. loadfile('" + other + "')()"));
    EXPECT_EQ(Global("result"), "1111");
}

TEST_F(Lua50Test, PrecompiledChunksAreRefused) {
    ASSERT_TRUE(Run("LoadBase() LoadStrings() f, result = loadstring(string.dump(function() return 1 end), '=dumped')"));
    EXPECT_EQ(Global("result"), "dumped: precompiled chunks are not accepted");
    ASSERT_TRUE(Run("LoadBase() LoadStrings() LoadIO() "
                    "local file = io.open('" + (temp / "compiled.lua") + "', 'wb') "
                    "file:write(string.dump(function() x = 1 end)) file:close()"));
    EXPECT_FALSE(state->RunScript(temp / "compiled.lua"));
    EXPECT_EQ(Log(), (temp / "compiled.lua") + ": precompiled chunks are not accepted\n");
}

TEST_F(Lua50Test, MessagesKeepTheScriptsLineNumbers) {
    EXPECT_FALSE(Run("#!/usr/bin/lua\nfor k, v in\n  {1} do\nend x = [[a [[\n]] ]] LoadBase()\nerror('stop here')"));
    EXPECT_EQ(Log(), ScriptPath() + ":6: stop here\n");
}

TEST_F(Lua50Test, LoadErrorsGoToTheLog) {
    EXPECT_FALSE(Run("x = = 1"));
    EXPECT_EQ(Log(), ScriptPath() + ":1: unexpected symbol near '='\n");
    EXPECT_FALSE(state->RunScript(temp / "missing.lua"));
    EXPECT_EQ(Log(), ScriptPath() + ":1: unexpected symbol near '='\ncannot open " + (temp / "missing.lua") + "\n");
}

}  // namespace

#include "lua50/source_rewrite.h"

#include <gtest/gtest.h>

namespace {

TEST(SourceRewrite, WrapsGenericForListsAndRelevelsNestedLongBrackets) {
    struct Case {
        const char* source;
        const char* expected;
    };
    const Case cases[] = {
        {"for k, v in t do end", "for k, v in _FORIN( t )do end"},
        {"for i = 1, 2 do end", "for i = 1, 2 do end"},
        {"for k in pairs(t) do for j in f() do end end", "for k in _FORIN( pairs(t) )do for j in _FORIN( f() )do end end"},
        {"for k in f(function() while x do end end) do end",
         "for k in _FORIN( f(function() while x do end end) )do end"},
        {"for k in g(function() for a in b do end end) do end",
         "for k in _FORIN( g(function() for a in _FORIN( b )do end end) )do end"},
        {"for k, v in\n  t\ndo end", "for k, v in _FORIN(\n  t\n)do end"},
        {"for k in t -- the table\ndo end", "for k in _FORIN( t -- the table\n)do end"},
        {"s = 'for k in t do' .. \"for k in t do\"", "s = 'for k in t do' .. \"for k in t do\""},
        {"-- for k in t do\nx = 1", "-- for k in t do\nx = 1"},
        {"for k in t", "for k in t"},
        {"x = [[a [[b]] c]]", "x = [=[a [[b]] c]=]"},
        {"x = [[a ]=] [[b]] ]]", "x = [==[a ]=] [[b]] ]==]"},
        {"x = [[a [[b]]]=]]", "x = [==[a [[b]]]=]==]"},
        {"--[[ a [[ b ]] c ]] x = 1", "--[=[ a [[ b ]] c ]=] x = 1"},
        {"x = [[ plain ]] .. [==[ [[ ]==]", "x = [[ plain ]] .. [==[ [[ ]==]"},
        {"x = [[ for k in t do ]]", "x = [[ for k in t do ]]"},
        {"#!/usr/bin/lua\nx = 1", "\nx = 1"},
        {"x = [[never closed [[", "x = [[never closed [["},
        {"forx in t do end", "forx in t do end"},
        {"for k in[[a [[b]] ]]do end", "for k in _FORIN([=[a [[b]] ]=])do end"},
    };
    for (const Case& c : cases) EXPECT_EQ(lua50::RewriteSource(c.source), c.expected) << c.source;
}

}  // namespace

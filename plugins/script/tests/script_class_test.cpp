// The class binding and the argument checks, through two small classes bound like the script
// object model's.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine_fixture.h"
#include "lua50/lua50.h"
#include "script_checks.h"
#include "script_class.h"

namespace {

using tessary::ScriptClass;
using tessary::ScriptMethod;

class Counter {
public:
    static constexpr const char* kClassName = "Counter";
    static const ScriptMethod<Counter> kMethods[];
    static inline int destroyed = 0;

    static std::unique_ptr<Counter> Construct(lua_State* L) {
        auto counter = std::make_unique<Counter>();
        tessary::CheckArgCount(L, "Counter", 1);
        if (tessary::CheckNumberArg(L, "Counter", 1)) counter->value_ = tessary::IntegerArg(L, 1);
        return counter;
    }
    ~Counter() { ++destroyed; }

    int Add(lua_State* L) {
        if (!tessary::CheckArgCount(L, "Counter::Add", 1) || !tessary::CheckNumberArg(L, "Add", 1)) return 0;
        value_ += tessary::IntegerArg(L, 1);
        return 0;
    }
    int Get(lua_State* L) {
        tessary::CheckArgCount(L, "Counter::Get", 0);
        lua_pushnumber(L, value_);
        return 1;
    }
    int Overstate(lua_State*) { return 5; }  // claims results it never pushed
    int Fail(lua_State*) { throw std::runtime_error("native failure"); }

private:
    int value_ = 0;
};

const ScriptMethod<Counter> Counter::kMethods[] = {
    {"Add", &Counter::Add},
    {"Get", &Counter::Get},
    {"Overstate", &Counter::Overstate},
    {"Fail", &Counter::Fail},
    {nullptr, nullptr},
};

class Marker {
public:
    static constexpr const char* kClassName = "Marker";
    static const ScriptMethod<Marker> kMethods[];
    static std::unique_ptr<Marker> Construct(lua_State*) { return std::make_unique<Marker>(); }
};

const ScriptMethod<Marker> Marker::kMethods[] = {{nullptr, nullptr}};

// IsCounter(v): the test without error; Total(a, b): a checked fetch of both arguments.
int IsCounter(lua_State* L) {
    lua_pushboolean(L, ScriptClass<Counter>::Test(L, 1) != nullptr);
    return 1;
}

int Total(lua_State* L) {
    Counter* a = ScriptClass<Counter>::Check(L, 1);
    Counter* b = ScriptClass<Counter>::Check(L, 2);
    lua_settop(L, 0);
    a->Get(L);
    b->Get(L);
    lua_pushnumber(L, lua_tonumber(L, 1) + lua_tonumber(L, 2));
    return 1;
}

class ScriptClassTest : public tessary_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Counter::destroyed = 0;
        ASSERT_TRUE(state->Protected([](lua_State* L) {
            ScriptClass<Counter>::Register(L);
            ScriptClass<Marker>::Register(L);
            lua_register(L, "IsCounter", IsCounter);
            lua_register(L, "Total", Guarded<Total>);
            lua50::OpenBase(L);
        }));
    }
};

TEST_F(ScriptClassTest, ConstructorsTakeTheirArgumentsAfterTheClass) {
    ASSERT_TRUE(Run("a = Counter(3)\nb = Counter:new(4)\nc = Counter.new(5)\nresult = a:Get() .. b:Get() .. c:Get()"));
    EXPECT_EQ(Global("result"), "340");
    EXPECT_EQ(Log(), At(3) + "error: 'Counter' : function does not take 0 parameters\n" + At(3) +
                         "error: 'Counter' : cannot convert parameter 1 from 'no value' to 'number'\n");
}

TEST_F(ScriptClassTest, ObjectsShowTheirClassAndAddress) {
    ASSERT_TRUE(Run("result = tostring(Counter(1)) same = getmetatable(Counter(1)) == Counter"));
    std::string text = Global("result");
    ASSERT_EQ(text.size(), std::string("Counter ()").size() + 16) << text;
    EXPECT_EQ(text.substr(0, 9), "Counter (");
    EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF", 9), text.size() - 1) << text;
    EXPECT_EQ(text.back(), ')');
    EXPECT_EQ(Global("same"), "true");
}

TEST_F(ScriptClassTest, MethodsNeedAnObjectOfTheirClass) {
    ASSERT_TRUE(Run("function wrongSelf() return Counter.Get(Marker()) end\n"
                    "function noSelf() local c = Counter(1) return c.Get() end\n"
                    "ok1, wrong = pcall(wrongSelf) ok2, missing = pcall(noSelf)"));
    EXPECT_EQ(Global("wrong"), ScriptPath() + ":1: bad argument #1 to 'Get' (Counter expected, got userdata)");
    EXPECT_EQ(Global("missing"), ScriptPath() + ":2: bad argument #1 to 'Get' (Counter expected, got no value)");
}

TEST_F(ScriptClassTest, FunctionsAddedToTheClassAreMethodsOfEveryObject) {
    ASSERT_TRUE(Run("function Counter.Double(self) return self:Get() * 2 end result = Counter(21):Double()"));
    EXPECT_EQ(Global("result"), "42");
}

TEST_F(ScriptClassTest, ChecksReportWithTheCallersLocation) {
    ASSERT_TRUE(Run("c = Counter(0)\n"
                    "c:Add(1, 2)\n"
                    "c:Add('12') c:Add(2.5) c:Add({}) c:Add(nil) c:Add('x')\n"
                    "pcall(c.Add, c, 1, 2)\n"
                    "result = c:Get()"));
    EXPECT_EQ(Global("result"), "14");
    EXPECT_EQ(Log(), At(2) + "error: 'Counter::Add' : function does not take 2 parameters\n" +
                         At(3) + "error: 'Add' : cannot convert parameter 1 from 'table' to 'number'\n" +
                         At(3) + "error: 'Add' : cannot convert parameter 1 from 'nil' to 'number'\n" +
                         At(3) + "error: 'Add' : cannot convert parameter 1 from 'string' to 'number'\n" +
                         "No location:\terror: 'Counter::Add' : function does not take 2 parameters\n");
}

TEST_F(ScriptClassTest, CheckedAndTestedArguments) {
    ASSERT_TRUE(Run("result = tostring(IsCounter(Counter(1))) .. tostring(IsCounter(Marker())) .. tostring(IsCounter(5)) "
                    ".. tostring(IsCounter(setmetatable({}, getmetatable(Counter(1))))) .. Total(Counter(2), Counter(3))\n"
                    "ok, message = pcall(Total, Counter(1), Marker())"));
    EXPECT_EQ(Global("result"), "truefalsefalsefalse5");
    EXPECT_EQ(Global("message"), "bad argument #2 to '?' (Counter expected, got userdata)");
}

TEST_F(ScriptClassTest, ResultsAreLimitedToWhatWasPushed) {
    ASSERT_TRUE(Run("result = select('#', Counter(1):Overstate())"));
    EXPECT_EQ(Global("result"), "0");
}

TEST_F(ScriptClassTest, NativeExceptionsBecomeScriptErrors) {
    ASSERT_TRUE(Run("function f() Counter(1):Fail() end ok, result = pcall(f)"));
    EXPECT_EQ(Global("result"), ScriptPath() + ":1: native failure");
}

TEST_F(ScriptClassTest, EveryObjectIsDestroyedOnce) {
    ASSERT_TRUE(Run("a = Counter(1) b = Counter(2) Counter(3) a = nil collectgarbage()"));
    EXPECT_EQ(Counter::destroyed, 2);
    state.reset();
    EXPECT_EQ(Counter::destroyed, 3);
}

}  // namespace

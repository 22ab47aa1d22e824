#include <gtest/gtest.h>

#include "qv_types.h"

namespace {

// Counts live instances so that tests can see every element destroyed exactly once.
struct Counted {
    static inline int live = 0;
    static inline int copies = 0;
    int value = 0;
    Counted() { ++live; }
    Counted(const Counted& other) : value(other.value) { ++live; ++copies; }
    Counted& operator=(const Counted& other) {
        value = other.value;
        ++copies;
        return *this;
    }
    Counted& operator=(Counted&& other) noexcept {
        value = other.value;
        return *this;
    }
    ~Counted() { --live; }
};

class QvTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Counted::live = 0;
        Counted::copies = 0;
    }
};

TEST(QvString, NullAssignmentGivesEmptyTextAndClearedStringReadsEmpty) {
    qv_string s("abc");
    s = static_cast<const char*>(nullptr);
    ASSERT_NE(s.Text, nullptr);
    EXPECT_STREQ(s.Text, "");
    s.Clear();
    EXPECT_EQ(s.Text, nullptr);
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(s.Compare(""), 0);
    s += "tail";
    EXPECT_STREQ(s.c_str(), "tail");
}

TEST(QvString, SelfAssignmentAndAppendOfOwnTextAreSafe) {
    qv_string s("ab");
    s = s.Text;
    s = s;
    EXPECT_STREQ(s.c_str(), "ab");
    s += s.Text;
    EXPECT_STREQ(s.c_str(), "abab");
    s += nullptr;
    EXPECT_STREQ(s.c_str(), "abab");
}

TEST(QvString, CompareIsBytewiseUnsigned) {
    EXPECT_EQ(qv_string("a").Compare("b"), -1);
    EXPECT_EQ(qv_string("b").Compare("a"), 1);
    EXPECT_EQ(qv_string("A").Compare("a"), -1);
    EXPECT_EQ(qv_string("\xe9").Compare("z"), 1);  // 0xE9 sorts after 'z' as unsigned
}

TEST(QvString, SearchOperations) {
    qv_string s("a/b\\c");
    EXPECT_EQ(s.ReverseFindOneOf("/\\", -1), 3);
    EXPECT_EQ(s.ReverseFindOneOf("/\\", 2), 1);
    EXPECT_EQ(s.FindOneOf("", 0), -1);
    EXPECT_EQ(s.FindOneOf("\\/", 2), 3);
    EXPECT_EQ(s.Find('b', 0), 2);
    EXPECT_EQ(s.Find('b', 3), -1);
    EXPECT_STREQ(s.Mid(2).c_str(), "b\\c");
    EXPECT_STREQ(s.Mid(1, 2).c_str(), "/b");
    EXPECT_STREQ(s.Mid(4, 10).c_str(), "c");
    EXPECT_STREQ(s.Mid(9, 1).c_str(), "");
    EXPECT_STREQ((s + "!").c_str(), "a/b\\c!");
}

TEST_F(QvTypesTest, PushBackGrowsWhenCountPlusOneReachesCapacity) {
    qv_vector<int> v;
    v.Reserve(16);
    EXPECT_EQ(v.Capacity, 16);
    for (int i = 0; i < 15; ++i) v.PushBack(i);
    EXPECT_EQ(v.Capacity, 16);
    v.PushBack(15);
    EXPECT_EQ(v.Capacity, 32);
    EXPECT_EQ(v.Count, 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(v[i], i);

    qv_vector<int> empty;
    empty.Reserve(100);
    EXPECT_EQ(empty.Capacity, 100);
    empty.Reserve(99);
    EXPECT_EQ(empty.Capacity, 100);
    empty.Reserve(100);  // not less than Capacity: grows by 16
    EXPECT_EQ(empty.Capacity, 116);
}

TEST_F(QvTypesTest, ReserveMovesElementsInsteadOfCopying) {
    {
        qv_vector<Counted> v;
        Counted c;
        for (int i = 0; i < 40; ++i) {
            c.value = i;
            v.PushBack(c);
        }
        EXPECT_EQ(Counted::copies, 40);  // one per PushBack, none for the two reallocations
        EXPECT_EQ(v[39].value, 39);
    }
    EXPECT_EQ(Counted::live, 0);
}

TEST_F(QvTypesTest, AssignmentCopiesEveryElementAndClearDestroysThem) {
    qv_vector<Counted> a;
    Counted c;
    for (int i = 0; i < 3; ++i) {
        c.value = i;
        a.PushBack(c);
    }
    qv_vector<Counted> b(a);
    EXPECT_EQ(b.Count, 3);
    EXPECT_EQ(b[2].value, 2);
    b = b;
    EXPECT_EQ(b.Count, 3);
    b.Clear();
    EXPECT_EQ(b.Count, 0);
    EXPECT_EQ(b.Capacity, 0);
    EXPECT_EQ(b.Items, nullptr);
}

TEST_F(QvTypesTest, StackTakesFromTheFrontAndDestroysEveryElementOnce) {
    {
        qv_stack<Counted> stack;
        Counted c;
        for (int i = 0; i < 5; ++i) {
            c.value = i;
            stack.Append(c);
        }
        for (int i = 0; i < 3; ++i) EXPECT_EQ(stack.TakeFront().value, i);
        EXPECT_EQ(stack.Count, 2);
        EXPECT_EQ(stack.Popped, 3);
        EXPECT_EQ(stack.Items[0].value, 3);
        EXPECT_EQ(Counted::live, 1 + 16);  // c and the array of 16
    }
    EXPECT_EQ(Counted::live, 0);
}

TEST_F(QvTypesTest, StackViewSurvivesReallocationWhileAppending) {
    qv_stack<Counted> stack;
    Counted c;
    for (int i = 0; i < 15; ++i) {
        c.value = i;
        stack.Append(c);
    }
    stack.TakeFront();
    stack.TakeFront();
    for (int i = 15; i < 40; ++i) {
        c.value = i;
        stack.Append(c);
    }
    EXPECT_EQ(stack.Popped, 2);
    EXPECT_EQ(stack.Count, 38);
    for (int i = 0; i < stack.Count; ++i) EXPECT_EQ(stack.Items[i].value, i + 2);
    stack.Clear();
    EXPECT_EQ(stack.Popped, 0);
    EXPECT_EQ(Counted::live, 1);
}

TEST(QvRecords, FontBlockIsSharedBetweenCopies) {
    QVParamValueInfo entry;
    entry.Kind = QV_VALUE_DEFAULT;
    entry.FontBlock = QVFontBlockRef(QVFontBlock{});
    entry.FontBlock->lfFaceName = "Verdana";
    QVParamValueInfo copy = entry;
    EXPECT_EQ(copy.FontBlock.get(), entry.FontBlock.get());

    QVParamInfo param;
    param.Type = QV_FONT;
    param.Values.PushBack(entry);
    QVParamInfo paramCopy = param;
    EXPECT_EQ(paramCopy.Values[0].FontBlock.get(), entry.FontBlock.get());
    EXPECT_NE(paramCopy.Values[0].String.Text, entry.String.Text);
}

TEST(QvRecords, ParamVectorsCopyDeeply) {
    qv_vector<QVParamInfo> params;
    QVParamInfo p;
    p.InternalName = "Title";
    QVParamValueInfo v;
    v.String = "Hello";
    p.Values.PushBack(v);
    for (int i = 0; i < 20; ++i) {
        p.Id = i;
        params.PushBack(p);
    }
    qv_vector<QVParamInfo> copy = params;
    params.Clear();
    ASSERT_EQ(copy.Count, 20);
    EXPECT_EQ(copy[19].Id, 19);
    EXPECT_STREQ(copy[19].Values[0].String.c_str(), "Hello");
}

TEST(QvRecords, PluginInfoAssignAndSetters) {
    QVPluginInfo info;
    info.SetCompany("Marbrook");
    info.SetID("HTML");
    info.SetName("HTML themes");
    info.SetDescription("Creates HTML Albums");
    info.Version = 160;
    CPluginInfo host;
    host.Assign(info);
    EXPECT_STREQ(host.GetCompany(), "Marbrook");
    EXPECT_STREQ(host.GetID(), "HTML");
    EXPECT_STREQ(host.GetName(), "HTML themes");
    EXPECT_STREQ(host.GetDescription(), "Creates HTML Albums");
    EXPECT_EQ(host.Version, 160);
}

TEST(QvRecords, OperationListCopies) {
    qv_stack<OpInfo> ops;
    OpInfo op;
    op.Name = "Resize";
    QVParamValue arg;
    arg.Number = 160;
    op.Params.PushBack(arg);
    op.ParamCount = 1;
    ops.Append(op);
    ops.Append(op);
    OpInfo first = ops.TakeFront();
    EXPECT_STREQ(first.Name.c_str(), "Resize");
    EXPECT_EQ(first.Params[0].Number, 160);
    qv_stack<OpInfo> copy = ops;
    EXPECT_EQ(copy.Count, 1);
    EXPECT_EQ(copy.Popped, 0);
}

}  // namespace

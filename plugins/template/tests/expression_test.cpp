#include <gtest/gtest.h>

#include <string>

#include "expression.h"

namespace {

using qv::tmpl::CExpression;
using qv::tmpl::EvaluateExpressionText;

struct TextCase {
    std::string Expression;
    std::string Text;
};

void ExpectTexts(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        EXPECT_EQ(EvaluateExpressionText(c.Expression), c.Text) << "expression: " << c.Expression;
    }
}

std::string SyntaxError(const std::string& expression) {
    return "syntax error in expression (" + expression + ")";
}

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(Expression, Operators) {
    ExpectTexts({
        {"1+2", "3"},
        {"7-10", "-3"},
        {"6*7", "42"},
        {"7/2", "3"},
        {"-7/2", "-3"},
        {"2^10", "1024"},
        {"9^0.5", "3"},
        {"2^-1", "0"},
        {"1<2", "1"},
        {"2<1", "0"},
        {"2>1", "1"},
        {"1>1", "0"},
        {"!0", "1"},
        {"!3", "0"},
        {"!!5", "1"},
        {"|2-5|*2", "6"},
        {"|-3|", "3"},
        {"||-2|-5|", "3"},
        {"(1+2)*3", "9"},
    });
}

TEST(Expression, PrecedenceAndGrouping) {
    ExpectTexts({
        {"2+3*4", "14"},
        {"2*3+4", "10"},
        {"10-4-3", "3"},
        {"100/10/5", "2"},
        {"2^3^2", "64"},  // (2^3)^2
        {"2*3^2", "18"},
        // Comparisons bind tighter than every arithmetic operator, "^" included.
        {"1+1<1", "1"},
        {"3<2*2", "0"},
        {"2^1<2", "2"},
        {"1<2<3", "1"},
        {"3>2>1", "0"},
        // "!" binds tightest of all.
        {"!0+1", "2"},
        {"!0<1", "0"},
        // A unary minus negates the whole sum after it.
        {"-2+3", "-5"},
        {"2*-3+1", "-8"},
        {"2^-1+1", "0"},
        {"--2", "2"},
        {"1-2", "-1"},
    });
}

TEST(Expression, Blanks) {
    ExpectTexts({
        {" 1 + 2 ", "3"},
        {"( 1 )", "1"},
        {"(1)+ 2", "3"},
        {"SIN(0) + 2", "2"},
        {"- 2", "-2"},
        {"! 0", "1"},
        {"| 2|", "2"},
        {"1+!0", "2"},
        // No blank after ")" or a closing bar, none before "!" or ")" after a group.
        {"(1) + 2", SyntaxError("(1) + 2")},
        {"|1| +1", SyntaxError("|1| +1")},
        {"(1) ", SyntaxError("(1) ")},
        {"((1) )", SyntaxError("((1) )")},
        {"1+ !0", SyntaxError("1+ !0")},
        {" !0", SyntaxError(" !0")},
        // Only the space is a blank.
        {"1\t+2", SyntaxError("1\t+2")},
        {"1 2", SyntaxError("1 2")},
    });
}

TEST(Expression, Numbers) {
    ExpectTexts({
        {"007", "7"},
        {"0.9", "0"},
        {"2.5*2", "5"},
        {"1.5.2*2", "3"},  // a second "." ends the number's value
        {"1.", "1"},
        {"1..5", "1"},
        {".5", SyntaxError(".5")},
        {"1e5", SyntaxError("1e5")},
        {"+1", SyntaxError("+1")},
    });
}

TEST(Expression, Functions) {
    ExpectTexts({
        {"SIN(0)", "0"},
        {"COS(0)", "1"},
        {"EXP(1)*1000", "2718"},
        {"SQRT(16)", "4"},
        {"LOG(1)", "0"},
        {"LOG(100)*1000", "4605"},
        {"TG(1)*1000", "1557"},
        {"CTG(1)*1000", "642"},
        {"ASIN(1)*1000", "1570"},
        {"ACOS(0)*1000", "1570"},
        {"ATG(1)*4000", "3141"},
        {"sqrt(16)", "4"},
        {"Sqrt(16)", "4"},
        // The argument is one operand: a number, a group, a bar pair, a signed sum or a call.
        {"SQRT 16", "4"},
        {"SQRT 16+9", "13"},
        {"SQRT(16+9)", "5"},
        {"SQRT -16+25", "0"},
        {"SQRT SQRT 16", "2"},
        {"SQRT|-16|", "4"},
        {"SIN", SyntaxError("SIN")},
        {"SIN()", SyntaxError("SIN()")},
        {"SIN2", SyntaxError("SIN2")},
        {"SQRT!0", SyntaxError("SQRT!0")},
        {"x+1", SyntaxError("x+1")},
        {"PI", SyntaxError("PI")},
    });
}

TEST(Expression, FailingOperations) {
    ExpectTexts({
        {"5/0", "division by zero"},
        {"5/(1-1)", "division by zero"},
        {"0/0", "division by zero"},
        {"SQRT(-4)+1", "1"},
        {"LOG(0)+5", "5"},
        {"LOG(-1)", "0"},
        // The last failing operation decides the code.
        {"SQRT(-1)+1/0", "division by zero"},
        {"1/0+SQRT(-1)", "-1000"},
    });

    struct Case {
        std::string Expression;
        int Code;
        double Value;
    };
    const Case cases[] = {
        {"2", qv::tmpl::kExpressionOk, 2},
        {"5/0", qv::tmpl::kDivisionByZero, -5000},
        {"SQRT(-4)+1", qv::tmpl::kOutOfDomain, 1},
        {"LOG(0)", qv::tmpl::kOutOfDomain, 0},
    };
    for (const Case& c : cases) {
        CExpression expression;
        ASSERT_EQ(expression.SetExpression(c.Expression), -1) << c.Expression;
        double value = 0;
        EXPECT_EQ(expression.Evaluate(&value), c.Code) << c.Expression;
        EXPECT_DOUBLE_EQ(value, c.Value) << c.Expression;
    }
}

TEST(Expression, ValuesOutsideTheIntRangeAreDefined) {
    ExpectTexts({
        {"EXP(1000)", "2147483647"},
        {"-EXP(1000)", "-2147483648"},
        {"3000000000", "2147483647"},
        {"2147483647.9", "2147483647"},
        {"-2147483648", "-2147483648"},
        {"-2147483649", "-2147483648"},
        {"ASIN(2)", "0"},       // not a number
        {"(0-1)^0.5", "0"},     // not a number
        {"CTG(0)", "2147483647"},
        {Repeat("9", 400), "2147483647"},
        {"0." + Repeat("0", 400) + "1+1", "1"},
    });
}

TEST(Expression, ParsePositions) {
    struct Case {
        std::string Expression;
        int Position;
    };
    const Case cases[] = {
        {"1+2", -1}, {"", 0}, {"(1) + 2", 3}, {"x", 0}, {"1+x", 2}, {"(1", 2}, {"1)", 1},
    };
    for (const Case& c : cases) {
        CExpression expression;
        EXPECT_EQ(expression.SetExpression(c.Expression), c.Position) << c.Expression;
    }
}

TEST(Expression, NothingToEvaluateWithoutASuccessfulParse) {
    CExpression expression;
    double value = 42;
    EXPECT_EQ(expression.Evaluate(&value), -1);
    ASSERT_EQ(expression.SetExpression("1+1"), -1);
    ASSERT_EQ(expression.Evaluate(&value), 0);
    EXPECT_EQ(value, 2);
    // A failed parse forgets the expression parsed before.
    EXPECT_NE(expression.SetExpression("1+"), -1);
    value = 42;
    EXPECT_EQ(expression.Evaluate(&value), -1);
    EXPECT_EQ(value, 42);
}

TEST(Expression, NestingIsLimited) {
    int deepest = CExpression::kMaxNesting - 1;  // each group adds one operand level to the outer one
    std::string deep = Repeat("(", deepest) + "1" + Repeat(")", deepest);
    EXPECT_EQ(EvaluateExpressionText(deep), "1");
    std::string tooDeep = "(" + deep + ")";
    EXPECT_EQ(EvaluateExpressionText(tooDeep), SyntaxError(tooDeep));

    // Hostile nesting of every kind is refused without exhausting the stack.
    for (std::string piece : {"(", "|", "-", "!", "SIN ", "- !"}) {
        std::string hostile = Repeat(piece, 200000) + "1";
        EXPECT_EQ(EvaluateExpressionText(hostile), SyntaxError(hostile)) << piece;
    }
}

TEST(Expression, LongFlatExpressionsNeedNoDeepRecursion) {
    std::string sum = Repeat("1+", 199999) + "1";
    EXPECT_EQ(EvaluateExpressionText(sum), "200000");
    std::string comparisons = Repeat("1<", 100000) + "2";
    EXPECT_EQ(EvaluateExpressionText(comparisons), "1");
}

TEST(ExpressionBlocks, ReplaceEveryBlockOfAText) {
    struct Case {
        std::string Text;
        std::string Result;
    };
    const Case cases[] = {
        {"#?(7/2)?#", "3"},
        {"width=\"#?(800/3)?#px\"", "width=\"266px\""},
        {"#?(1)?# and #?(2)?#", "1 and 2"},
        {"#?(1+#?(2*3)?#)?#", "7"},
        {"#?(#?(#?(2)?#*3)?#+1)?#", "7"},
        {"#?()?#", SyntaxError("")},
        {"#?(x+1)?#", SyntaxError("x+1")},
        {"#?(5/0)?#", "division by zero"},
        {"#?(SQRT(-4)+1)?#", "1"},
        {"#?(-7/2)?#", "-3"},
        // The marker before the block is not part of it.
        {"#?#?(2)?#", "#?2"},
        // An inner block without an outer end leaves the outer start in place.
        {"#?(#?(1)?#", "#?(1"},
        // A stray end marker stops the pass there.
        {"#?(1)?# )?# #?(2)?#", "1 )?# #?(2)?#"},
        // A result that ends in ")" before "?#" closes an outer block.
        {"#?(#?(x)?#?#", SyntaxError(SyntaxError("x").substr(0, SyntaxError("x").size() - 1))},
    };
    for (const Case& c : cases) {
        std::string text = c.Text;
        EXPECT_TRUE(qv::tmpl::EvaluateExpressionBlocks(text)) << c.Text;
        EXPECT_EQ(text, c.Result) << c.Text;
    }
}

TEST(ExpressionBlocks, TextsWithoutACompleteBlockStayAsTheyAre) {
    for (const char* original : {"", "no blocks", "#?(1+2", "1+2)?#", ")?# #?(1)?#", "#? (1)?#", "#?(1) ?#"}) {
        std::string text = original;
        EXPECT_FALSE(qv::tmpl::EvaluateExpressionBlocks(text)) << original;
        EXPECT_EQ(text, original);
    }
}

TEST(ExpressionBlocks, ManyBlocksInOneText) {
    std::string text = Repeat("<td width=\"#?(100/4)?#%\">#?(#?(3*3)?#+1)?#</td>", 5000);
    EXPECT_TRUE(qv::tmpl::EvaluateExpressionBlocks(text));
    EXPECT_EQ(text, Repeat("<td width=\"25%\">10</td>", 5000));
}

}  // namespace

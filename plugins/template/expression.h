// Expression evaluator of the template language: the pass that replaces "#?(" expression ")?#"
// blocks by their whole-number values, and the class that parses and evaluates one expression.
//
// Grammar, loosest binding first, two-operand operators grouping from the left:
//   sum        = product {("+" | "-") product}
//   product    = power {("*" | "/") power}
//   power      = comparison {"^" comparison}
//   comparison = negation {("<" | ">") negation}
//   negation   = "!" negation | operand              ("!" exactly at the current position)
//   operand    = blanks ("-" sum | "(" sum ")" | "|" sum "|" | number | function operand)
// A number is a digit followed by digits and "."; the functions are SIN COS EXP SQRT LOG TG CTG
// ASIN ACOS ATG in any case. Blanks are spaces only; they are skipped before every operand and
// after numbers and function calls, not after ")" or a closing "|". A unary minus negates the
// whole sum that follows it (-2+3 is -5). There are no named values: any other name is an error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv::tmpl {

// The code of one evaluation; when several operations fail, the last one's code counts.
enum ExpressionError : int {
    kExpressionOk = 0,
    kDivisionByZero = 1,  // the quotient is the dividend divided by -0.001
    kOutOfDomain = 4,     // SQRT of a negative number or LOG of one that is not positive: 0
};

// Node kinds, coded by the operator's character where it has one.
enum class ExprType : unsigned char {
    Add = '+', Subtract = '-', Multiply = '*', Divide = '/', Power = '^',
    Less = '<', Greater = '>', Not = '!', Absolute = '|', Number = 64,
    Sin = 150, Cos, Exp, Sqrt, Log, Tg, Ctg, Asin, Acos, Atg,
};

// One node of a parsed expression. The tree is kept in postfix order, so that evaluating and
// freeing it never recurse however long the expression is.
struct Expr {
    ExprType Type = ExprType::Number;
    double Number = 0;
};

class CExpression {
public:
    // Deeper nesting of operands (groups, bars, signs, negations, function arguments) is a
    // syntax error, so that no text can exhaust the stack.
    static constexpr int kMaxNesting = 100;

    // Parses text: -1 on success, else the position at which parsing stopped.
    int SetExpression(std::string_view text);
    // Evaluates the parsed expression into *out and returns its ExpressionError; -1 (and *out
    // untouched) when no expression was parsed.
    int Evaluate(double* out) const;

private:
    std::vector<Expr> tree_;  // postfix; empty until a parse succeeds
};

// The text that replaces one block: the value cut toward zero to an int (NaN gives 0, values
// beyond the int range its nearest end), "division by zero", or
// "syntax error in expression (" expression ")".
std::string EvaluateExpressionText(std::string_view expression);

// The expression pass over one text of a page: repeatedly evaluates the expression between the
// first ")?#" and the last "#?(" before it (so nested blocks go from the inside out) and puts
// the result in place of the block. Stops at a ")?#" without a "#?(" before it. True when a
// block was replaced.
bool EvaluateExpressionBlocks(std::string& text);

}  // namespace qv::tmpl

#include "expression.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <utility>

#include "text.h"

namespace qv::tmpl {

namespace {

constexpr std::string_view kBlockBegin = "#?(";
constexpr std::string_view kBlockEnd = ")?#";

struct FunctionName {
    std::string_view Name;
    ExprType Type;
};

constexpr FunctionName kFunctions[] = {
    {"SIN", ExprType::Sin},   {"COS", ExprType::Cos},   {"EXP", ExprType::Exp},   {"SQRT", ExprType::Sqrt},
    {"LOG", ExprType::Log},   {"TG", ExprType::Tg},     {"CTG", ExprType::Ctg},   {"ASIN", ExprType::Asin},
    {"ACOS", ExprType::Acos}, {"ATG", ExprType::Atg},
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A run of digits and "." read in the C locale; a second "." ends the value (1.5.2 is 1.5).
double ReadNumber(std::string_view run) {
    double value = 0;
    if (std::from_chars(run.data(), run.data() + run.size(), value).ec == std::errc::result_out_of_range) {
        // Too large when a digit other than 0 comes before the ".", else too small.
        std::string_view whole = run.substr(0, run.find('.'));
        bool large = whole.find_first_not_of('0') != std::string_view::npos;
        return large ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value;
}

// Recursive descent over one expression, writing the tree in postfix order. Any failure ends
// the whole parse; Position() then tells where it stopped.
class ExpressionParser {
public:
    explicit ExpressionParser(std::string_view text) : text_(text) {}

    bool Parse(std::vector<Expr>* tree) {
        tree_ = tree;
        return ParseSum() && position_ == text_.size();
    }
    size_t Position() const { return position_; }

private:
    // Counts one level of nesting for as long as it lives.
    class Nesting {
    public:
        explicit Nesting(int* depth) : depth_(depth) { ++*depth_; }
        ~Nesting() { --*depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        bool TooDeep() const { return *depth_ > CExpression::kMaxNesting; }

    private:
        int* depth_;
    };

    char Peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }
    bool Take(char c) {
        if (position_ >= text_.size() || text_[position_] != c) return false;
        ++position_;
        return true;
    }
    void SkipBlanks() {
        while (position_ < text_.size() && text_[position_] == ' ') ++position_;
    }
    void Emit(ExprType type, double number = 0) { tree_->push_back({type, number}); }

    // part {op part} for the operator characters in operators, grouping from the left.
    bool ParseChain(bool (ExpressionParser::*part)(), std::string_view operators) {
        if (!(this->*part)()) return false;
        while (position_ < text_.size() && operators.find(text_[position_]) != std::string_view::npos) {
            auto type = static_cast<ExprType>(text_[position_++]);
            if (!(this->*part)()) return false;
            Emit(type);
        }
        return true;
    }
    bool ParseSum() { return ParseChain(&ExpressionParser::ParseProduct, "+-"); }
    bool ParseProduct() { return ParseChain(&ExpressionParser::ParsePower, "*/"); }
    bool ParsePower() { return ParseChain(&ExpressionParser::ParseComparison, "^"); }
    bool ParseComparison() { return ParseChain(&ExpressionParser::ParseNegation, "<>"); }

    bool ParseNegation() {
        if (!Take('!')) return ParseOperand();
        Nesting nesting(&depth_);
        if (nesting.TooDeep() || !ParseNegation()) return false;
        Emit(ExprType::Not);
        return true;
    }

    bool ParseOperand() {
        Nesting nesting(&depth_);
        if (nesting.TooDeep()) return false;
        SkipBlanks();
        if (Take('-')) {
            Emit(ExprType::Number, -1);
            if (!ParseSum()) return false;
            Emit(ExprType::Multiply);
            return true;
        }
        if (Take('(')) return ParseSum() && Take(')');
        if (Take('|')) {
            if (!ParseSum() || !Take('|')) return false;
            Emit(ExprType::Absolute);
            return true;
        }
        return ParsePrimary();
    }

    bool ParsePrimary() {
        size_t begin = position_;
        if (IsDigit(Peek())) {
            while (IsDigit(Peek()) || Peek() == '.') ++position_;
            Emit(ExprType::Number, ReadNumber(text_.substr(begin, position_ - begin)));
            SkipBlanks();
            return true;
        }
        if (!IsLetter(Peek())) return false;
        while (IsLetter(Peek()) || IsDigit(Peek())) ++position_;
        std::string_view name = text_.substr(begin, position_ - begin);
        for (const FunctionName& function : kFunctions) {
            if (!AsciiEqualsNoCase(name, function.Name)) continue;
            if (!ParseOperand()) return false;
            Emit(function.Type);
            SkipBlanks();
            return true;
        }
        position_ = begin;  // not a function, and there are no named values
        return false;
    }

    std::string_view text_;
    size_t position_ = 0;
    int depth_ = 0;
    std::vector<Expr>* tree_ = nullptr;
};

double ApplyBinary(ExprType type, double left, double right, int* error) {
    switch (type) {
        case ExprType::Add: return left + right;
        case ExprType::Subtract: return left - right;
        case ExprType::Multiply: return left * right;
        case ExprType::Divide:
            if (right == 0) {
                *error = kDivisionByZero;
                return left / -0.001;
            }
            return left / right;
        case ExprType::Power: return std::pow(left, right);
        case ExprType::Less: return left < right ? 1 : 0;
        case ExprType::Greater: return left > right ? 1 : 0;
        default: return 0;
    }
}

double ApplyUnary(ExprType type, double value, int* error) {
    switch (type) {
        case ExprType::Not: return value == 0 ? 1 : 0;
        case ExprType::Absolute: return std::fabs(value);
        case ExprType::Sin: return std::sin(value);
        case ExprType::Cos: return std::cos(value);
        case ExprType::Exp: return std::exp(value);
        case ExprType::Sqrt:
            if (value < 0) {
                *error = kOutOfDomain;
                return 0;
            }
            return std::sqrt(value);
        case ExprType::Log:
            if (value <= 0) {
                *error = kOutOfDomain;
                return 0;
            }
            return std::log(value);
        case ExprType::Tg: return std::tan(value);
        case ExprType::Ctg: return 1 / std::tan(value);
        case ExprType::Asin: return std::asin(value);
        case ExprType::Acos: return std::acos(value);
        case ExprType::Atg: return std::atan(value);
        default: return 0;
    }
}

bool IsBinary(ExprType type) {
    switch (type) {
        case ExprType::Add:
        case ExprType::Subtract:
        case ExprType::Multiply:
        case ExprType::Divide:
        case ExprType::Power:
        case ExprType::Less:
        case ExprType::Greater: return true;
        default: return false;
    }
}

// Cut toward zero; defined for every double.
int TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0) return INT_MAX;
    if (value <= -2147483649.0) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

int CExpression::SetExpression(std::string_view text) {
    tree_.clear();
    ExpressionParser parser(text);
    if (parser.Parse(&tree_)) return -1;
    tree_.clear();
    return static_cast<int>(parser.Position());
}

int CExpression::Evaluate(double* out) const {
    if (tree_.empty()) return -1;
    int error = kExpressionOk;
    std::vector<double> values;
    values.reserve(tree_.size());
    for (const Expr& node : tree_) {
        if (node.Type == ExprType::Number) {
            values.push_back(node.Number);
        } else if (IsBinary(node.Type)) {
            double right = values.back();
            values.pop_back();
            values.back() = ApplyBinary(node.Type, values.back(), right, &error);
        } else {
            values.back() = ApplyUnary(node.Type, values.back(), &error);
        }
    }
    *out = values.back();
    return error;
}

std::string EvaluateExpressionText(std::string_view expression) {
    CExpression parsed;
    if (parsed.SetExpression(expression) != -1) {
        return "syntax error in expression (" + std::string(expression) + ")";
    }
    double value = 0;
    if (parsed.Evaluate(&value) == kDivisionByZero) return "division by zero";
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, TruncateToInt(value)).ptr;
    return std::string(digits, end);
}

bool EvaluateExpressionBlocks(std::string& text) {
    std::string_view input = text;
    if (input.find(kBlockBegin) == std::string_view::npos) return false;
    // One scan gives what evaluating, again and again, the block between the first ")?#" and
    // the last "#?(" before it gives: a result never forms a "#?(" with its neighbours, and one
    // that ends in ")" can only complete the next ")?#", which the scan then meets.
    std::string result;
    result.reserve(input.size());
    std::vector<size_t> starts;  // of the blocks still open in result
    bool replaced = false;
    size_t at = 0;
    for (; at < input.size(); ++at) {
        result += input[at];
        if (result.ends_with(kBlockBegin)) {
            starts.push_back(result.size() - kBlockBegin.size());
            continue;
        }
        if (!result.ends_with(kBlockEnd)) continue;
        if (starts.empty()) break;  // an end without a start stops the pass
        size_t start = starts.back();
        starts.pop_back();
        size_t expression = start + kBlockBegin.size();
        std::string value =
            EvaluateExpressionText(std::string_view(result).substr(expression, result.size() - kBlockEnd.size() - expression));
        result.resize(start);
        result += value;
        replaced = true;
    }
    if (!replaced) return false;
    if (at < input.size()) result += input.substr(at + 1);
    text = std::move(result);
    return true;
}

}  // namespace qv::tmpl

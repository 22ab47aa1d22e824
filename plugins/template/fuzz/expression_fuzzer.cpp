// Feeds any bytes to the expression evaluator and, as a page text, to the expression pass,
// whose one-scan result must equal that of replacing blocks one at a time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "expression.h"

namespace {

// The pass done the slow way: the innermost block at the first ")?#", until none is left.
bool ReplaceBlocksOneAtATime(std::string& text) {
    bool replaced = false;
    for (;;) {
        size_t end = text.find(")?#");
        if (end == std::string::npos) return replaced;
        size_t begin = text.rfind("#?(", end);
        if (begin == std::string::npos) return replaced;
        std::string value = qv::tmpl::EvaluateExpressionText(text.substr(begin + 3, end - begin - 3));
        text.replace(begin, end + 3 - begin, value);
        replaced = true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);

    qv::tmpl::CExpression expression;
    int stopped = expression.SetExpression(input);
    if (stopped != -1 && (stopped < 0 || static_cast<size_t>(stopped) > size)) __builtin_trap();
    double value = 0;
    int code = expression.Evaluate(&value);
    if ((stopped == -1) != (code != -1)) __builtin_trap();
    if (code != -1 && code != qv::tmpl::kExpressionOk && code != qv::tmpl::kDivisionByZero &&
        code != qv::tmpl::kOutOfDomain) {
        __builtin_trap();
    }

    std::string text = input;
    std::string expected = input;
    bool expectedChange = ReplaceBlocksOneAtATime(expected);
    if (qv::tmpl::EvaluateExpressionBlocks(text) != expectedChange || text != expected) __builtin_trap();
    return 0;
}

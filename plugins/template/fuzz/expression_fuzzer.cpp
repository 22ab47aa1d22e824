// Feeds any bytes to the expression evaluator and, as a page text, to the expression pass.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "expression.h"
#include "qv_string.h"

namespace {

size_t CountBlockStarts(std::string_view text) {
    size_t count = 0;
    for (size_t at = text.find("#?("); at != std::string_view::npos; at = text.find("#?(", at + 1)) ++count;
    return count;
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

    // Page texts hold no NUL.
    qv_string text(input.c_str());
    std::string before = text.str();
    bool changed = qv::tmpl::EvaluateExpressionBlocks(text);
    // Every replacement uses up one block start and never makes a new one.
    if (changed ? CountBlockStarts(text.view()) >= CountBlockStarts(before) : text.str() != before) {
        __builtin_trap();
    }
    return 0;
}

// Tokenizes any bytes with the delimiters of picture operation blocks or of page variables,
// chosen by the first byte, and checks that every token lies where it says.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string_view delimiters = data[0] & 1 ? std::string_view("+-") : std::string_view("(),#\"");
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    qv::tmpl::CTokenizer tokenizer(delimiters);
    tokenizer.Tokenize(text);
    size_t next = 0;
    for (const qv::tmpl::Token& token : tokenizer.Tokens()) {
        if (token.Start < next || token.End < token.Start || token.End >= text.size()) __builtin_trap();
        // A token's characters run up to its end, before the closing quote of a quoted text.
        size_t last = token.Quoted ? token.End : token.End + 1;
        if (token.Text.size() > last - token.Start || text.substr(last - token.Text.size(), token.Text.size()) != token.Text) {
            __builtin_trap();
        }
        next = token.End + 1;
        (void)qv::tmpl::UnescapeQuoted(token.Text);
        (void)qv::tmpl::IsNumberText(token.Text, true);
        (void)qv::tmpl::IsSingleDelimiter(token.Text, delimiters);
    }
    return 0;
}

// Tokenizer of the template language: splits the content of a picture operation block or a
// page variable into words, one-character delimiter tokens and quoted texts, plus the small
// text tests that the users of the tokens share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv::tmpl {

struct Token {
    std::string Text;  // a quoted text without its quotes, escapes kept as written
    size_t Start = 0;  // position of the first character the token consumed
    size_t End = 0;    // position of the last one (leading line breaks and quotes included)
    bool Quoted = false;
};

class CTokenizer {
public:
    // Each of the delimiter characters becomes a token of its own.
    explicit CTokenizer(std::string_view delimiters);

    // Replaces the tokens by those of text; any text yields a token sequence.
    void Tokenize(std::string_view text);
    const std::vector<Token>& Tokens() const { return tokens_; }

private:
    // Scans one token from start into token; returns how many characters it consumed.
    size_t ScanToken(std::string_view text, size_t start, Token* token) const;
    bool IsDelimiter(char c) const;

    std::string delimiters_;
    std::vector<Token> tokens_;
};

// A quoted token's text with \" turned into ", \\ into \ and a backslash before any other
// character into "/"; a backslash at the very end stays.
std::string UnescapeQuoted(std::string_view text);
// Only digits and "." (an empty text too); with signAllowed the first may also be "-".
bool IsNumberText(std::string_view text, bool signAllowed);
// Exactly one character, and one of characters.
bool IsSingleDelimiter(std::string_view text, std::string_view characters);

// The template language's script error: a code and an optional detail text.
struct CSAScrException {
    int Code = 0;
    std::string Detail;

    // "[code text]", or "[code text: detail]" when there is a detail.
    std::string Message() const;
};

}  // namespace qv::tmpl

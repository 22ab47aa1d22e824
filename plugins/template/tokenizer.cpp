#include "tokenizer.h"

#include <utility>

namespace qv::tmpl {

namespace {

// Tab, line feed, vertical tab, form feed and carriage return: skipped before a token.
bool IsLineSpace(char c) {
    return c >= '\t' && c <= '\r';
}

// A control character or a blank ends a word. Bytes from 0x80 up belong to UTF-8 text.
bool EndsWord(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7F;
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

}  // namespace

CTokenizer::CTokenizer(std::string_view delimiters) : delimiters_(delimiters) {}

bool CTokenizer::IsDelimiter(char c) const {
    return delimiters_.find(c) != std::string::npos;
}

void CTokenizer::Tokenize(std::string_view text) {
    tokens_.clear();
    size_t position = 0;
    while (position < text.size()) {
        Token token;
        size_t consumed = ScanToken(text, position, &token);
        if (consumed == 0) {
            ++position;  // a blank or a control character between tokens
            continue;
        }
        token.Start = position;
        token.End = position + consumed - 1;
        tokens_.push_back(std::move(token));
        position += consumed;
    }
}

size_t CTokenizer::ScanToken(std::string_view text, size_t start, Token* token) const {
    size_t i = start;
    while (i < text.size() && IsLineSpace(text[i])) ++i;
    bool inQuotes = false;
    while (i < text.size()) {
        char c = text[i];
        if (inQuotes) {
            if (IsQuote(c)) {
                // Either kind of quote closes the text.
                token->Quoted = true;
                ++i;
                break;
            }
            if (c == '\\' && i + 1 < text.size()) {
                // Escapes stay as written, so an escaped quote does not close the text.
                token->Text += c;
                token->Text += text[i + 1];
                i += 2;
                continue;
            }
            token->Text += c;
            ++i;
            continue;
        }
        // Outside quotes the token has started exactly when it holds a character.
        bool started = !token->Text.empty();
        if (IsQuote(c)) {
            if (started) break;
            inQuotes = true;
            ++i;
            continue;
        }
        if (EndsWord(c)) break;
        if (IsDelimiter(c)) {
            if (!started) {
                token->Text = c;
                ++i;
            }
            break;
        }
        token->Text += c;
        ++i;
    }
    return i - start;
}

std::string UnescapeQuoted(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\' || i + 1 == text.size()) {
            result += c;
            continue;
        }
        char next = text[++i];
        if (next != '"' && next != '\\') result += '/';
        result += next;
    }
    return result;
}

bool IsNumberText(std::string_view text, bool signAllowed) {
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool allowed = (c >= '0' && c <= '9') || c == '.' || (signAllowed && i == 0 && c == '-');
        if (!allowed) return false;
    }
    return true;
}

bool IsSingleDelimiter(std::string_view text, std::string_view characters) {
    return text.size() == 1 && characters.find(text[0]) != std::string_view::npos;
}

std::string CSAScrException::Message() const {
    const char* codeText = "fatal internal error";
    switch (Code) {
        case 1: codeText = "syntax error"; break;
        case 2: codeText = "invalid expression (no end found)"; break;
        case 3: codeText = "incorrect number of parameters"; break;
        case 5: codeText = "internal recursion limit reached"; break;
        case 6: codeText = "unrecognized variable or operator"; break;
        default: break;
    }
    if (Detail.empty()) return std::string("[") + codeText + "]";
    return std::string("[") + codeText + ": " + Detail + "]";
}

}  // namespace qv::tmpl

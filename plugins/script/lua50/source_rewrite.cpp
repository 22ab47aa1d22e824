#include "source_rewrite.h"

#include <algorithm>
#include <vector>

namespace lua50 {

namespace {

enum class TokenKind { Name, Open, Close, Other };

struct Token {
    TokenKind kind;
    size_t begin;
    size_t end;
};

// A replacement of length bytes at position by text.
struct Edit {
    size_t position;
    size_t length;
    std::string text;
};

bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsNameChar(char c) {
    return IsNameStart(c) || IsDigit(c);
}

// "[==[" or "]==]" for level 2.
std::string LongBracket(char bracket, size_t level) {
    std::string text(level + 2, '=');
    text.front() = bracket;
    text.back() = bracket;
    return text;
}

// Splits the source into the tokens that matter to the rewrite, skipping comments and strings,
// and records the new levels of nested long brackets on the way.
class Scanner {
public:
    Scanner(std::string_view source, std::vector<Edit>& edits) : s_(source), edits_(edits) {}

    std::vector<Token> Scan(size_t start) {
        std::vector<Token> tokens;
        size_t i = start;
        while (i < s_.size()) {
            char c = s_[i];
            if (c == '-' && At(i + 1) == '-') {
                size_t level = LongBracketLevel(i + 2);
                i = level != npos ? SkipLongBracket(i + 2, level) : s_.find('\n', i);
            } else if (c == '[' && LongBracketLevel(i) != npos) {
                i = SkipLongBracket(i, LongBracketLevel(i));
            } else if (c == '"' || c == '\'') {
                i = SkipQuoted(i);
            } else if (IsNameStart(c)) {
                size_t end = i;
                while (end < s_.size() && IsNameChar(s_[end])) ++end;
                tokens.push_back({TokenKind::Name, i, end});
                i = end;
            } else if (IsDigit(c) || (c == '.' && IsDigit(At(i + 1)))) {
                i = SkipNumber(i);
            } else if (c == '(' || c == '[' || c == '{') {
                tokens.push_back({TokenKind::Open, i, i + 1});
                ++i;
            } else if (c == ')' || c == ']' || c == '}') {
                tokens.push_back({TokenKind::Close, i, i + 1});
                ++i;
            } else {
                if (c != ' ' && c != '\t' && c != '\r' && c != '\n') tokens.push_back({TokenKind::Other, i, i + 1});
                ++i;
            }
            if (i == npos) break;
        }
        return tokens;
    }

private:
    static constexpr size_t npos = std::string_view::npos;

    char At(size_t i) const { return i < s_.size() ? s_[i] : '\0'; }

    // The level of the long bracket that opens at i ("[" "="* "["), or npos.
    size_t LongBracketLevel(size_t i) const {
        if (At(i) != '[') return npos;
        size_t level = 0;
        while (At(i + 1 + level) == '=') ++level;
        return At(i + 1 + level) == '[' ? level : npos;
    }

    // The position after the long bracket opening at i, or npos when it never closes.
    size_t SkipLongBracket(size_t i, size_t level) {
        size_t textStart = i + level + 2;
        if (level > 0) {
            std::string close = LongBracket(']', level);
            size_t found = s_.find(close, textStart);
            return found == npos ? npos : found + close.size();
        }
        // Level 0 nests as it did in Lua 5.0: every inner "[[" needs its own "]]".
        int depth = 0;
        bool nested = false;
        for (size_t j = textStart; j + 1 < s_.size(); ++j) {
            if (s_[j] == '[' && s_[j + 1] == '[') {
                ++depth;
                nested = true;
                ++j;
            } else if (s_[j] == ']' && s_[j + 1] == ']') {
                if (depth == 0) {
                    if (nested) Relevel(i, textStart, j);
                    return j + 2;
                }
                --depth;
                ++j;
            }
        }
        return npos;
    }

    // Gives the bracket [[ ... ]] (opening at open, closing at close) the lowest level whose
    // closing bracket its text cannot end early.
    void Relevel(size_t open, size_t textStart, size_t close) {
        std::string text(s_.substr(textStart, close - textStart));
        text += ']';
        size_t level = 1;
        while (text.find(LongBracket(']', level)) != std::string::npos) ++level;
        edits_.push_back({open, 2, LongBracket('[', level)});
        edits_.push_back({close, 2, LongBracket(']', level)});
    }

    size_t SkipQuoted(size_t i) const {
        char quote = s_[i];
        for (size_t j = i + 1; j < s_.size(); ++j) {
            if (s_[j] == '\\') ++j;
            else if (s_[j] == quote || s_[j] == '\n') return j + 1;
        }
        return s_.size();
    }

    size_t SkipNumber(size_t i) const {
        while (IsDigit(At(i)) || At(i) == '.') ++i;
        if (At(i) == 'e' || At(i) == 'E') {
            ++i;
            if (At(i) == '+' || At(i) == '-') ++i;
        }
        while (IsNameChar(At(i))) ++i;
        return i;
    }

    std::string_view s_;
    std::vector<Edit>& edits_;
};

// Wraps the expression list of every generic for in a call of the helper.
class ForInRewriter {
public:
    ForInRewriter(std::string_view source, const std::vector<Token>& tokens, std::vector<Edit>& edits)
        : s_(source), tokens_(tokens), edits_(edits) {}

    void Rewrite() {
        for (size_t i = 0; i < tokens_.size(); ++i) {
            const Token& token = tokens_[i];
            if (token.kind == TokenKind::Open) {
                ++parens_;
            } else if (token.kind == TokenKind::Close) {
                --parens_;
            } else if (Is(token, "for")) {
                size_t in = GenericForIn(i);
                if (in != 0) pending_.push_back({tokens_[in].end, parens_, blocks_});
            } else if (Is(token, "do")) {
                if (!pending_.empty() && pending_.back().parens == parens_ && pending_.back().blocks == blocks_) {
                    edits_.push_back({pending_.back().listStart, 0, std::string(" ") + kForInHelper + "("});
                    edits_.push_back({token.begin, 0, ")"});
                    pending_.pop_back();
                }
                ++blocks_;
            } else if (Is(token, "function") || Is(token, "if") || Is(token, "repeat")) {
                ++blocks_;
            } else if (Is(token, "end") || Is(token, "until")) {
                --blocks_;
            }
        }
    }

private:
    struct Pending {
        size_t listStart;
        int parens;
        int blocks;
    };

    bool Is(const Token& token, std::string_view word) const {
        return token.kind == TokenKind::Name && s_.substr(token.begin, token.end - token.begin) == word;
    }

    // The index of the "in" of a generic for starting at token i ("for" name {"," name} "in"),
    // or 0 when this is a numeric for or no for at all.
    size_t GenericForIn(size_t i) const {
        size_t j = i + 1;
        if (j >= tokens_.size() || tokens_[j].kind != TokenKind::Name) return 0;
        while (j + 2 < tokens_.size() && s_[tokens_[j + 1].begin] == ',' && tokens_[j + 1].kind == TokenKind::Other &&
               tokens_[j + 2].kind == TokenKind::Name) {
            j += 2;
        }
        return j + 1 < tokens_.size() && Is(tokens_[j + 1], "in") ? j + 1 : 0;
    }

    std::string_view s_;
    const std::vector<Token>& tokens_;
    std::vector<Edit>& edits_;
    std::vector<Pending> pending_;
    int parens_ = 0;
    int blocks_ = 0;
};

}  // namespace

std::string RewriteSource(std::string_view source) {
    std::vector<Edit> edits;
    size_t start = 0;
    if (!source.empty() && source[0] == '#') {
        start = std::min(source.find('\n'), source.size());
        edits.push_back({0, start, ""});
    }
    std::vector<Token> tokens = Scanner(source, edits).Scan(start);
    ForInRewriter(source, tokens, edits).Rewrite();
    if (edits.empty()) return std::string(source);

    // An insertion goes before a replacement at the same place ("in[[" gets its helper call
    // before the bracket's new level).
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
        return a.position != b.position ? a.position < b.position : a.length < b.length;
    });
    std::string result;
    result.reserve(source.size() + edits.size() * 10);
    size_t copied = 0;
    for (const Edit& edit : edits) {
        result.append(source.substr(copied, edit.position - copied));
        result += edit.text;
        copied = edit.position + edit.length;
    }
    result.append(source.substr(copied));
    return result;
}

}  // namespace lua50

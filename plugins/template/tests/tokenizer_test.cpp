#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tokenizer.h"

namespace {

using qv::tmpl::CTokenizer;
using qv::tmpl::Token;

// The delimiters of picture operation blocks and of page variables.
constexpr std::string_view kBlockDelimiters = "(),#\"";
constexpr std::string_view kVariableDelimiters = "+-";

struct Expected {
    std::string Text;
    bool Quoted = false;
};

bool operator==(const Expected& a, const Expected& b) {
    return a.Text == b.Text && a.Quoted == b.Quoted;
}

void PrintTo(const Expected& expected, std::ostream* out) {
    *out << (expected.Quoted ? "quoted " : "") << '"' << expected.Text << '"';
}

std::vector<Token> TokensOf(std::string_view delimiters, std::string_view text) {
    CTokenizer tokenizer(delimiters);
    tokenizer.Tokenize(text);
    return tokenizer.Tokens();
}

TEST(Tokenizer, SplitsTextsIntoWordsDelimitersAndQuotedTexts) {
    struct Case {
        std::string_view Delimiters;
        std::string Text;
        std::vector<Expected> Tokens;
    };
    const Case cases[] = {
        {kBlockDelimiters,
         "#Out(Load(0), 'a b.jpg')",
         {{"#"}, {"Out"}, {"("}, {"Load"}, {"("}, {"0"}, {")"}, {","}, {"a b.jpg", true}, {")"}}},
        {kBlockDelimiters, "Out( Resize ( Load(0) ,100 ) )",
         {{"Out"}, {"("}, {"Resize"}, {"("}, {"Load"}, {"("}, {"0"}, {")"}, {","}, {"100"}, {")"}, {")"}}},
        {kVariableDelimiters, "gallery+12", {{"gallery"}, {"+"}, {"12"}}},
        {kVariableDelimiters, "gallery++", {{"gallery"}, {"+"}, {"+"}}},
        {kVariableDelimiters, "-1", {{"-"}, {"1"}}},
        {kBlockDelimiters, "((,", {{"("}, {"("}, {","}}},
        {kBlockDelimiters, "", {}},
        {kBlockDelimiters, "    ", {}},
        // Blanks and line breaks between tokens vanish.
        {kBlockDelimiters, "a\r\nb  c", {{"a"}, {"b"}, {"c"}}},
        // A line break or tab followed by a blank is consumed as an empty token.
        {kBlockDelimiters, "Out(a,\t b)", {{"Out"}, {"("}, {"a"}, {","}, {""}, {"b"}, {")"}}},
        {kBlockDelimiters, "a\n b", {{"a"}, {""}, {"b"}}},
        {kBlockDelimiters, "a\n", {{"a"}, {""}}},
        // Other control characters end a word and are skipped.
        {kBlockDelimiters, "a\x01" "b\x7f" "c", {{"a"}, {"b"}, {"c"}}},
        // A word directly followed by a quote is split before the quote.
        {kBlockDelimiters, "ab\"cd\"ef", {{"ab"}, {"cd", true}, {"ef"}}},
        // A quoted text keeps its blanks, delimiters and line breaks.
        {kBlockDelimiters, "'a (b), #c\nd'", {{"a (b), #c\nd", true}}},
        {kBlockDelimiters, "''", {{"", true}}},
        // Either quote closes a quoted text.
        {kBlockDelimiters, "\"it's\"", {{"it", true}, {"s"}, {""}}},
        // Escapes stay as written, so an escaped quote does not close the text.
        {kBlockDelimiters, "'a\\'b' x", {{"a\\'b", true}, {"x"}}},
        {kBlockDelimiters, "\"say \\\"hi\\\"\"", {{"say \\\"hi\\\"", true}}},
        // An unterminated quote ends at the text's end and is not marked quoted.
        {kBlockDelimiters, "Out('thumbs/x", {{"Out"}, {"("}, {"thumbs/x"}}},
        {kBlockDelimiters, "'ab\\", {{"ab\\"}}},
        // Bytes of UTF-8 text are ordinary characters.
        {kVariableDelimiters, "caf\xc3\xa9+1", {{"caf\xc3\xa9"}, {"+"}, {"1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        std::vector<Expected> tokens;
        for (const Token& token : TokensOf(c.Delimiters, c.Text)) tokens.push_back({token.Text, token.Quoted});
        EXPECT_EQ(tokens, c.Tokens);
    }
}

TEST(Tokenizer, PositionsCoverWhatEachTokenConsumed) {
    struct Case {
        std::string Text;
        std::vector<std::pair<size_t, size_t>> Positions;
    };
    const Case cases[] = {
        {"#Out(Load(0), 'a b.jpg')",
         {{0, 0}, {1, 3}, {4, 4}, {5, 8}, {9, 9}, {10, 10}, {11, 11}, {12, 12}, {14, 22}, {23, 23}}},
        // Leading line breaks count to the token; the blank after them ends an empty one.
        {"a\nb", {{0, 0}, {1, 2}}},
        {"a\n b", {{0, 0}, {1, 1}, {3, 3}}},
        {"'x", {{0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        std::vector<Token> tokens = TokensOf(kBlockDelimiters, c.Text);
        ASSERT_EQ(tokens.size(), c.Positions.size());
        for (size_t i = 0; i < tokens.size(); ++i) {
            EXPECT_EQ(tokens[i].Start, c.Positions[i].first) << "token " << i;
            EXPECT_EQ(tokens[i].End, c.Positions[i].second) << "token " << i;
        }
    }
}

TEST(Tokenizer, EachTextReplacesTheTokensOfTheLast) {
    CTokenizer tokenizer(kVariableDelimiters);
    tokenizer.Tokenize("a+b");
    tokenizer.Tokenize("c");
    ASSERT_EQ(tokenizer.Tokens().size(), 1u);
    EXPECT_EQ(tokenizer.Tokens()[0].Text, "c");
    tokenizer.Tokenize("");
    EXPECT_TRUE(tokenizer.Tokens().empty());
}

TEST(Tokenizer, QuotedTextsAreUnescapedAfterwards) {
    struct Case {
        std::string Text;
        std::string Unescaped;
    };
    const Case cases[] = {
        {"a\\\"b", "a\"b"},
        {"a\\\\b", "a\\b"},
        {"thumbs\\a.jpg", "thumbs/a.jpg"},
        {"a\\'b", "a/'b"},
        {"\\\\\\\"", "\\\""},
        {"end\\", "end\\"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::tmpl::UnescapeQuoted(c.Text), c.Unescaped) << c.Text;
    }
    // The whole way: a tokenized quoted text with an escaped quote comes out with the quote alone.
    std::vector<Token> tokens = TokensOf(kBlockDelimiters, "Out(\"a\\\"b.jpg\")");
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(qv::tmpl::UnescapeQuoted(tokens[2].Text), "a\"b.jpg");
}

TEST(Tokenizer, NumberTexts) {
    struct Case {
        std::string Text;
        bool SignAllowed;
        bool Number;
    };
    const Case cases[] = {
        {"", false, true},     {"0", false, true},    {"12.5", false, true},  {"1.2.3", false, true},
        {".", false, true},    {"-1", false, false},  {"-1", true, true},     {"-", true, true},
        {"1-", true, false},   {"--1", true, false},  {"+1", true, false},    {"1e5", true, false},
        {" 1", false, false},  {"IMG0", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::tmpl::IsNumberText(c.Text, c.SignAllowed), c.Number)
            << '"' << c.Text << "\" sign allowed " << c.SignAllowed;
    }
}

TEST(Tokenizer, SingleDelimiters) {
    EXPECT_TRUE(qv::tmpl::IsSingleDelimiter("(", kBlockDelimiters));
    EXPECT_TRUE(qv::tmpl::IsSingleDelimiter("\"", kBlockDelimiters));
    EXPECT_TRUE(qv::tmpl::IsSingleDelimiter("-", kVariableDelimiters));
    EXPECT_FALSE(qv::tmpl::IsSingleDelimiter("((", kBlockDelimiters));
    EXPECT_FALSE(qv::tmpl::IsSingleDelimiter("", kBlockDelimiters));
    EXPECT_FALSE(qv::tmpl::IsSingleDelimiter("+", kBlockDelimiters));
}

TEST(Tokenizer, ScriptErrorMessages) {
    struct Case {
        int Code;
        std::string Detail;
        std::string Message;
    };
    const Case cases[] = {
        {1, "", "[syntax error]"},
        {2, "", "[invalid expression (no end found)]"},
        {3, "Out", "[incorrect number of parameters: Out]"},
        {4, "", "[fatal internal error]"},
        {5, "", "[internal recursion limit reached]"},
        {6, "x", "[unrecognized variable or operator: x]"},
        {0, "", "[fatal internal error]"},
        {-7, "d", "[fatal internal error: d]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((qv::tmpl::CSAScrException{c.Code, c.Detail}.Message()), c.Message) << c.Code;
    }
}

}  // namespace

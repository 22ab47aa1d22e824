// Text helpers: the one ASCII case-insensitive comparison, UTF-8 with the Windows-1252
// fall-back, UTF-16 conversion and locale-independent integer reading.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv {

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// White space as the C locale's isspace sees it: blank, tab, line feed, vertical tab, form feed,
// carriage return.
constexpr bool AsciiIsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
std::string AsciiToLower(std::string_view text);
std::string AsciiToUpper(std::string_view text);

// Compares bytes with ASCII letters folded to lower case: negative, 0 or positive.
int AsciiCompareNoCase(std::string_view a, std::string_view b);
inline bool AsciiEqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && AsciiCompareNoCase(a, b) == 0;
}
bool AsciiStartsWithNoCase(std::string_view text, std::string_view prefix);
// Index of the first occurrence of needle in text ignoring ASCII case, or npos.
size_t AsciiFindNoCase(std::string_view text, std::string_view needle, size_t from = 0);

// Replaces every occurrence of search, from left to right without looking into what was put in;
// true when any was replaced. An empty search text replaces nothing.
bool ReplaceAll(std::string& text, std::string_view search, std::string_view replacement);

// pattern with its first "%s" replaced by argument, the way a message with one placeholder is
// filled; pattern unchanged when it holds none.
std::string FillPlaceholder(std::string_view pattern, std::string_view argument);

// For ordered containers keyed without regard to case.
struct AsciiLessNoCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return AsciiCompareNoCase(a, b) < 0; }
};

bool IsValidUtf8(std::string_view bytes);
std::string Windows1252ToUtf8(std::string_view bytes);
// Text read from a file: kept when it is valid UTF-8, else decoded as Windows-1252.
std::string DecodeFileText(std::string_view bytes);

// Names from outside need not be UTF-8 (a Linux file name may hold any bytes), while the XML files
// this program writes are UTF-8 throughout, so that a reader never has to fall back to
// Windows-1252 for them. EscapeNonUtf8Bytes writes each byte that is not part of a valid UTF-8
// sequence as the character reference "&#xDCnn;" (nn: the byte in upper-case hexadecimal) and
// copies everything else. The code points U+DC80 to U+DCFF are surrogates, which UTF-8 text never
// holds, so the form cannot stand for a real character; EscapedNonUtf8Byte gives back the byte
// that a reference to such a code stands for (nullopt for every other code).
std::string EscapeNonUtf8Bytes(std::string_view text);
std::optional<char> EscapedNonUtf8Byte(char32_t code);
// Appends one Unicode scalar value (not a surrogate, at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, char32_t code);

// Invalid UTF-8 sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// C's atoi without its undefined overflow: leading blanks, a sign, digits; the value is
// clamped to the int range; 0 when no digit follows.
int AtoI(std::string_view text);
// Reads a whole decimal integer (surrounding blanks allowed); nullopt for anything else.
std::optional<int> ParseInt(std::string_view text);

}  // namespace qv

// The text operations behind album scripts' files: replacing words, the line ends of text files,
// Base64 of a picture and quoted-printable text for the e-mail messages that scripts build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "stream.h"

namespace tessary {

// A text file's content as scripts see it: every carriage return and line feed pair becomes a
// line feed, and trailing bytes of value 255 are dropped.
std::string FromTextFile(std::string_view bytes);
// Text as a text file holds it: every line feed becomes a carriage return and a line feed.
std::string ToTextFile(std::string_view text);

// Appends the four Base64 characters (RFC 2045 alphabet, '=' padding) of 1 to 3 bytes.
void Base64Group(const uint8_t* bytes, size_t count, std::string& out);
// The stream's content from its start in Base64: two line feeds, then lines of 76 characters
// each ended by a line feed, then the rest (possibly empty) and a line feed.
std::string Base64FromStream(IStream* stream);

// Quoted-printable text (RFC 2045): '=' and every byte outside space to '~' but tab become "="
// and two upper-case hexadecimal digits, as do a blank ending a line and a carriage return that
// does not end one; no line is longer than 76 characters, longer ones being split by soft line
// breaks ("=" and a line feed). Line breaks (a line feed, or a carriage return and line feed)
// become line feeds.
std::string QuotedPrintable(std::string_view text);

}  // namespace tessary

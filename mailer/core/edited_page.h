// The page as edited in the engine, turned back into the file it came from. The engine keeps
// only a document tree and writes it out in its own way (attribute quotes, the head, comments
// and the doctype all change), so the page is saved as the original bytes with only what the
// user changed replaced: the body's start tag and the body's content, each only when it differs
// from what the engine showed right after loading.
#pragma once

#include <string>
#include <string_view>

namespace postrel {

// The body as the engine writes it: its start tag and its content.
struct EngineBody {
    std::string startTag;
    std::string content;
    bool operator==(const EngineBody&) const = default;
};

// Where the body lies in a page as written: the start tag [tagBegin, tagEnd) and the content
// [tagEnd, contentEnd). found is false for a page without a body start tag.
struct BodyRange {
    bool found = false;
    size_t tagBegin = 0;
    size_t tagEnd = 0;
    size_t contentEnd = 0;
};
BodyRange FindBody(std::string_view page);

// The page to save over original. loaded is the engine's body right after loading, edited its
// body now; engineDocument the engine's whole document, used when original has no body tag.
// Text the engine gives is UTF-8: a page that is not UTF-8 gets what was typed in it as
// character references, so the page keeps its own encoding.
std::string SaveBackPage(std::string_view original, const EngineBody& loaded, const EngineBody& edited,
                         std::string_view engineDocument);

// Writes every character outside ASCII as a decimal character reference.
std::string AsciiWithCharacterReferences(std::string_view utf8);

// Rewrites src and background addresses that are file: URLs of files inside pageFolder to the
// path relative to it, so that the message embeds the pictures as they stand in the page.
std::string RelativeLocalAddresses(std::string_view html, const std::string& pageFolder);

}  // namespace postrel

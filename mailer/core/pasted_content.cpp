#include "pasted_content.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "text.h"

namespace postrel {
namespace {

// Formatting that is kept, without attributes.
constexpr std::string_view kKeptTags[] = {
    "a",  "b",  "blockquote", "br", "caption", "code", "dd",    "div",    "dl",     "dt",  "em",  "h1",    "h2",
    "h3", "h4", "h5",         "h6", "hr",      "i",    "li",    "ol",     "p",      "pre", "s",   "span",  "strike",
    "strong", "sub", "sup",   "table", "tbody", "td",  "tfoot", "th",     "thead",  "tr",  "u",   "ul"};

// Elements dropped with everything inside them.
constexpr std::string_view kDroppedElements[] = {
    "applet", "audio",  "button", "canvas", "embed",  "frameset", "head",   "iframe", "math",     "noembed",
    "noframes", "noscript", "object", "script", "select", "style", "svg",  "template", "textarea", "title", "video"};

bool IsKept(std::string_view name) {
    return std::find(std::begin(kKeptTags), std::end(kKeptTags), name) != std::end(kKeptTags);
}

bool IsDroppedWithContent(std::string_view name) {
    return std::find(std::begin(kDroppedElements), std::end(kDroppedElements), name) != std::end(kDroppedElements);
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == ':';
}

// One tag as read: its lower-case name, whether it closes, its href and where it ends.
struct Tag {
    std::string name;
    bool closing = false;
    std::string href;
    size_t end = 0;
};

// Reads the tag whose '<' is at from; the name is empty for something that is no tag.
Tag ReadTag(std::string_view html, size_t from) {
    Tag tag;
    size_t at = from + 1;
    if (at < html.size() && html[at] == '/') {
        tag.closing = true;
        ++at;
    }
    size_t nameBegin = at;
    while (at < html.size() && IsNameChar(html[at])) ++at;
    tag.name = qv::AsciiToLower(html.substr(nameBegin, at - nameBegin));
    if (tag.name.empty() || !(std::isalpha(static_cast<unsigned char>(tag.name[0])))) {
        tag.name.clear();
        tag.end = from + 1;
        return tag;
    }
    // Attributes: name, optional '=' and a quoted or bare value.
    while (at < html.size() && html[at] != '>') {
        if (qv::AsciiIsSpace(html[at]) || html[at] == '/') {
            ++at;
            continue;
        }
        size_t attributeBegin = at;
        while (at < html.size() && !qv::AsciiIsSpace(html[at]) && html[at] != '=' && html[at] != '>') ++at;
        std::string attribute = qv::AsciiToLower(html.substr(attributeBegin, at - attributeBegin));
        while (at < html.size() && qv::AsciiIsSpace(html[at])) ++at;
        if (at >= html.size() || html[at] != '=') continue;
        ++at;
        while (at < html.size() && qv::AsciiIsSpace(html[at])) ++at;
        std::string value;
        if (at < html.size() && (html[at] == '"' || html[at] == '\'')) {
            char quote = html[at++];
            size_t close = html.find(quote, at);
            if (close == std::string_view::npos) close = html.size();
            value = html.substr(at, close - at);
            at = std::min(close + 1, html.size());
        } else {
            size_t valueBegin = at;
            while (at < html.size() && !qv::AsciiIsSpace(html[at]) && html[at] != '>') ++at;
            value = html.substr(valueBegin, at - valueBegin);
        }
        if (attribute == "href") tag.href = value;
    }
    tag.end = std::min(at + 1, html.size());
    return tag;
}

// A link keeps only a web or mail address.
bool IsSafeLink(std::string_view href) {
    for (std::string_view scheme : {"http://", "https://", "mailto:"}) {
        if (qv::AsciiStartsWithNoCase(href, scheme)) return true;
    }
    return false;
}

std::string AttributeText(std::string_view value) {
    std::string out;
    for (char c : value) {
        switch (c) {
            case '"': out += "&quot;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

// The index after the element whose start tag ends at from: its end tag, or the input's end.
size_t SkipElement(std::string_view html, size_t from, std::string_view name) {
    std::string close = "</" + std::string(name);
    for (size_t at = qv::AsciiFindNoCase(html, close, from); at != std::string_view::npos;
         at = qv::AsciiFindNoCase(html, close, at + 1)) {
        size_t after = at + close.size();
        if (after >= html.size() || !IsNameChar(html[after])) {
            size_t end = html.find('>', after);
            return end == std::string_view::npos ? html.size() : end + 1;
        }
    }
    return html.size();
}

}  // namespace

std::string CleanPastedHtml(std::string_view html) {
    std::string out;
    out.reserve(html.size() / 2);
    size_t at = 0;
    while (at < html.size()) {
        char c = html[at];
        if (c != '<') {
            out += c == '>' ? std::string_view("&gt;") : std::string_view(&html[at], 1);
            ++at;
            continue;
        }
        if (html.substr(at, 4) == "<!--") {
            size_t end = html.find("-->", at + 4);
            at = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        if (at + 1 < html.size() && (html[at + 1] == '!' || html[at + 1] == '?')) {
            size_t end = html.find('>', at);
            at = end == std::string_view::npos ? html.size() : end + 1;
            continue;
        }
        Tag tag = ReadTag(html, at);
        if (tag.name.empty()) {
            out += "&lt;";
            ++at;
            continue;
        }
        at = tag.end;
        if (IsDroppedWithContent(tag.name)) {
            if (!tag.closing) at = SkipElement(html, at, tag.name);
            continue;
        }
        if (!IsKept(tag.name)) continue;
        if (tag.name == "br" || tag.name == "hr") {
            if (!tag.closing) out += "<" + tag.name + ">";
            continue;
        }
        out += tag.closing ? "</" : "<";
        out += tag.name;
        if (!tag.closing && tag.name == "a" && IsSafeLink(tag.href)) out += " href=\"" + AttributeText(tag.href) + "\"";
        out += ">";
    }
    return out;
}

std::string PlainTextAsHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        switch (char c = text[i]) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\r':
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
                out += "<br>";
                break;
            case '\n': out += "<br>"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace postrel

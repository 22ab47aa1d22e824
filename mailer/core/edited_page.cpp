#include "edited_page.h"

#include "page_address.h"
#include "paths.h"
#include "text.h"

namespace postrel {
namespace {

// The end of the tag that starts at from (one past its '>'), quotes respected; npos when open.
size_t TagEnd(std::string_view page, size_t from) {
    char quote = 0;
    for (size_t i = from + 1; i < page.size(); ++i) {
        char c = page[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

bool NameEndsAt(std::string_view page, size_t at) {
    return at >= page.size() || qv::AsciiIsSpace(page[at]) || page[at] == '>' || page[at] == '/';
}

// The index after the raw text of a script or style element that starts at tag, or npos.
size_t SkipRawText(std::string_view page, size_t tag, std::string_view name) {
    size_t close = qv::AsciiFindNoCase(page, std::string("</") + std::string(name), tag + 1);
    return close == std::string_view::npos ? close : TagEnd(page, close);
}

}  // namespace

BodyRange FindBody(std::string_view page) {
    BodyRange range;
    size_t at = 0;
    while ((at = page.find('<', at)) != std::string_view::npos) {
        if (page.substr(at, 4) == "<!--") {
            size_t end = page.find("-->", at + 4);
            if (end == std::string_view::npos) return range;
            at = end + 3;
            continue;
        }
        bool rawText = false;
        for (std::string_view raw : {"script", "style"}) {
            if (qv::AsciiStartsWithNoCase(page.substr(at + 1), raw) && NameEndsAt(page, at + 1 + raw.size())) {
                at = SkipRawText(page, at, raw);
                rawText = true;
                break;
            }
        }
        if (at == std::string_view::npos) return range;
        if (rawText) continue;
        if (qv::AsciiStartsWithNoCase(page.substr(at + 1), "body") && NameEndsAt(page, at + 5)) {
            size_t end = TagEnd(page, at);
            if (end == std::string_view::npos) return range;
            range.found = true;
            range.tagBegin = at;
            range.tagEnd = end;
            break;
        }
        ++at;
    }
    if (!range.found) return range;
    // The content ends at the last end tag of the body, or of the page when the body has none.
    range.contentEnd = page.size();
    for (std::string_view close : {"</body", "</html"}) {
        size_t last = std::string_view::npos;
        for (size_t found = qv::AsciiFindNoCase(page, close, range.tagEnd); found != std::string_view::npos;
             found = qv::AsciiFindNoCase(page, close, found + 1)) {
            last = found;
        }
        if (last != std::string_view::npos) {
            range.contentEnd = last;
            break;
        }
    }
    return range;
}

std::string AsciiWithCharacterReferences(std::string_view utf8) {
    std::u16string wide = qv::Utf8ToUtf16(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        char32_t code = wide[i];
        if (code < 0x80) {
            out += static_cast<char>(code);
            continue;
        }
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (wide[++i] - 0xDC00);
        }
        out += "&#" + std::to_string(static_cast<uint32_t>(code)) + ";";
    }
    return out;
}

std::string SaveBackPage(std::string_view original, const EngineBody& loaded, const EngineBody& edited,
                         std::string_view engineDocument) {
    if (edited == loaded) return std::string(original);
    bool keepsEncoding = !qv::IsValidUtf8(original);
    auto written = [&](std::string_view text) {
        return keepsEncoding ? AsciiWithCharacterReferences(text) : std::string(text);
    };
    BodyRange body = FindBody(original);
    if (!body.found) return written(engineDocument);
    std::string page(original.substr(0, body.tagBegin));
    if (edited.startTag == loaded.startTag) {
        page += original.substr(body.tagBegin, body.tagEnd - body.tagBegin);
    } else {
        page += written(edited.startTag);
    }
    if (edited.content == loaded.content) {
        page += original.substr(body.tagEnd, body.contentEnd - body.tagEnd);
    } else {
        page += written(edited.content);
    }
    page += original.substr(body.contentEnd);
    return page;
}

std::string RelativeLocalAddresses(std::string_view html, const std::string& pageFolder) {
    std::string out(html);
    if (pageFolder.empty()) return out;
    for (std::string_view attribute : {" src=\"", " background=\""}) {
        size_t at = 0;
        while ((at = qv::AsciiFindNoCase(out, attribute, at)) != std::string::npos) {
            size_t value = at + attribute.size();
            size_t end = out.find('"', value);
            if (end == std::string::npos) break;
            std::string_view address = std::string_view(out).substr(value, end - value);
            at = end;
            if (!qv::AsciiStartsWithNoCase(address, "file://")) continue;
            std::string path = PercentDecoded(address.substr(7));
            std::optional<std::string> relative = qv::RelativePath(pageFolder, path);
            if (!relative || relative->empty()) continue;
            std::string escaped = *relative;
            qv::ReplaceAll(escaped, "&", "&amp;");
            qv::ReplaceAll(escaped, "\"", "&quot;");
            out.replace(value, end - value, escaped);
            at = value + escaped.size();
        }
    }
    return out;
}

}  // namespace postrel

// Cleans any pasted HTML and checks what the cleaning promises: the result is a fixed point (clean
// again, it stays the same), its tags are closed, none is a script, style, picture, frame or
// object, and the only attribute is a link's web or mail address.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pasted_content.h"
#include "text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view pasted(reinterpret_cast<const char*>(data), size);
    std::string cleaned = postrel::CleanPastedHtml(pasted);
    if (postrel::CleanPastedHtml(cleaned) != cleaned) abort();
    for (size_t at = cleaned.find('<'); at != std::string::npos; at = cleaned.find('<', at + 1)) {
        size_t end = cleaned.find('>', at);
        if (end == std::string::npos) abort();
        std::string_view tag = std::string_view(cleaned).substr(at + 1, end - at - 1);
        if (!tag.empty() && tag[0] == '/') tag.remove_prefix(1);
        std::string name = qv::AsciiToLower(tag.substr(0, tag.find(' ')));
        for (std::string_view banned : {"script", "style", "img", "iframe", "object", "embed", "svg", "meta", "link"}) {
            if (name == banned) abort();
        }
        if (name.size() == tag.size()) continue;
        if (name != "a") abort();
        std::string_view attributes = tag.substr(name.size());
        if (!qv::AsciiStartsWithNoCase(attributes, " href=\"http") &&
            !qv::AsciiStartsWithNoCase(attributes, " href=\"mailto:")) {
            abort();
        }
        if (attributes.find('"', 7) != attributes.size() - 1) abort();
    }
    std::string plain = postrel::PlainTextAsHtml(pasted);
    if (postrel::CleanPastedHtml(plain).size() > plain.size()) abort();
    return 0;
}

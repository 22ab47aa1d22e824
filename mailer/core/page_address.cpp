#include "page_address.h"

#include <algorithm>

#include "text.h"

namespace postrel {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = qv::AsciiLower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The character references that file names bring into an attribute.
std::string WithoutCharacterReferences(std::string_view value) {
    std::string text(value);
    for (auto [reference, character] : {std::pair{"&quot;", "\""}, std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"},
                                        std::pair{"&#39;", "'"}, std::pair{"&apos;", "'"}, std::pair{"&amp;", "&"}}) {
        qv::ReplaceAll(text, reference, character);
    }
    return text;
}

}  // namespace

std::string PercentDecoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
        if (text[i] == '%' && high >= 0 && low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string AddressFilePath(std::string_view attributeValue) {
    std::string address = WithoutCharacterReferences(attributeValue);
    address.resize(std::min(address.size(), address.find_first_of("?#")));
    return PercentDecoded(address);
}

}  // namespace postrel

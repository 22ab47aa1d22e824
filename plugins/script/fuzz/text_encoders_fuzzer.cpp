// Encodes any bytes as quoted-printable text and checks that no line is longer than mail allows
// and that decoding gives the text back; checks that text files keep what scripts write.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text.h"
#include "text_encoders.h"

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    abort();  // the encoder writes upper-case digits only
}

// RFC 2045 decoding of what the encoder writes: "=\n" joins lines, "=XX" is a byte.
std::string DecodeQuoted(std::string_view encoded) {
    std::string text;
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '=') {
            text += encoded[i];
            continue;
        }
        if (i + 1 < encoded.size() && encoded[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (i + 2 >= encoded.size()) abort();
        text += static_cast<char>(HexValue(encoded[i + 1]) * 16 + HexValue(encoded[i + 2]));
        i += 2;
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string encoded = tessary::QuotedPrintable(input);
    size_t lineStart = 0;
    for (size_t i = 0; i <= encoded.size(); ++i) {
        if (i < encoded.size() && encoded[i] != '\n') continue;
        if (i - lineStart > 76) abort();
        lineStart = i + 1;
    }
    for (char c : encoded) {
        auto byte = static_cast<unsigned char>(c);
        if (byte > '~' || (byte < ' ' && c != '\t' && c != '\n')) abort();
    }
    // Line breaks come back as line feeds.
    std::string expected(input);
    qv::ReplaceAll(expected, "\r\n", "\n");
    if (DecodeQuoted(encoded) != expected) abort();

    bool endsIn255 = size > 0 && data[size - 1] == 0xFF;
    if (!endsIn255 && tessary::FromTextFile(tessary::ToTextFile(input)) != input) abort();
    return 0;
}

#include "text_encoders.h"

#include <algorithm>
#include <vector>

namespace tessary {

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kBase64GroupsPerLine = 19;  // 76 characters
// What mail servers accept on one line of an encoded body, a soft break's '=' included.
constexpr size_t kQuotedLineLimit = 76;

void AppendEscaped(unsigned char byte, std::string& out) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '=';
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

// One line without its line break. A blank is kept only where something follows it on the line,
// since mail transports drop blanks at the ends of lines.
void AppendQuotedLine(std::string_view line, std::string& out) {
    size_t width = 0;
    std::string token;
    for (size_t i = 0; i < line.size(); ++i) {
        auto byte = static_cast<unsigned char>(line[i]);
        bool last = i + 1 == line.size();
        bool blank = byte == ' ' || byte == '\t';
        token.clear();
        if ((byte >= '!' && byte <= '~' && byte != '=') || (blank && !last)) token += static_cast<char>(byte);
        else AppendEscaped(byte, token);
        // A soft break needs room for its '='; the line's last token may take that room.
        size_t limit = last ? kQuotedLineLimit : kQuotedLineLimit - 1;
        if (width + token.size() > limit) {
            out += "=\n";
            width = 0;
        }
        out += token;
        width += token.size();
    }
}

}  // namespace

std::string FromTextFile(std::string_view bytes) {
    while (!bytes.empty() && static_cast<unsigned char>(bytes.back()) == 0xFF) bytes.remove_suffix(1);
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += bytes[i];
    }
    return text;
}

std::string ToTextFile(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 32);
    for (char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return bytes;
}

void Base64Group(const uint8_t* bytes, size_t count, std::string& out) {
    uint32_t group = uint32_t(bytes[0]) << 16;
    if (count > 1) group |= uint32_t(bytes[1]) << 8;
    if (count > 2) group |= bytes[2];
    out += kBase64Alphabet[(group >> 18) & 0x3F];
    out += kBase64Alphabet[(group >> 12) & 0x3F];
    out += count > 1 ? kBase64Alphabet[(group >> 6) & 0x3F] : '=';
    out += count > 2 ? kBase64Alphabet[group & 0x3F] : '=';
}

std::string Base64FromStream(IStream* stream) {
    std::vector<uint8_t> bytes;
    if (Failed(stream->Seek(0, SeekOrigin::Begin, nullptr)) || !ReadAll(stream, bytes)) bytes.clear();
    std::string text = "\n\n";
    text.reserve(text.size() + bytes.size() / 57 * 77 + 6);
    std::string line;
    for (size_t at = 0; at < bytes.size(); at += 3) {
        Base64Group(bytes.data() + at, std::min<size_t>(3, bytes.size() - at), line);
        if (line.size() == 4 * kBase64GroupsPerLine) {
            text += line;
            text += '\n';
            line.clear();
        }
    }
    text += line;
    text += '\n';
    return text;
}

std::string QuotedPrintable(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        AppendQuotedLine(line, out);
        if (end == std::string_view::npos) return out;
        out += '\n';
        start = end + 1;
    }
}

}  // namespace tessary

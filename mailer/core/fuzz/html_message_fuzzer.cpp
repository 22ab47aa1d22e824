// Builds the message of any page, subject and recipient lists (separated by NUL bytes in the
// input) from a folder holding one picture, and checks what every reader relies on: each line
// of the message ends in CR LF, the header gains no line of its own from the inputs, and the
// quoted-printable text keeps its lines within 76 characters and decodes to the page.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "html_message.h"

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    abort();
}

std::string Decode(std::string_view encoded) {
    std::string text;
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '=') {
            text += encoded[i];
        } else if (encoded.substr(i + 1, 2) == "\r\n") {
            i += 2;
        } else {
            if (i + 2 >= encoded.size()) abort();
            text += static_cast<char>(HexValue(encoded[i + 1]) * 16 + HexValue(encoded[i + 2]));
            i += 2;
        }
    }
    return text;
}

std::string WithCrLf(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i] == '\n' || text[i] == '\r' ? std::string("\r\n") : std::string(1, text[i]);
    }
    return out;
}

void CheckLines(std::string_view text, size_t longest) {
    size_t lineStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) abort();
        if (text[i] != '\n') continue;
        if (i == 0 || text[i - 1] != '\r') abort();
        if (i - 1 - lineStart > longest) abort();
        lineStart = i + 1;
    }
}

const std::string& PictureFolder() {
    static const std::string folder = [] {
        char name[] = "/tmp/postrel-fuzz-XXXXXX";
        if (!mkdtemp(name)) abort();
        std::string path = std::string(name) + "/a.jpg";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) abort();
        std::fputs("picture", file);
        std::fclose(file);
        return std::string(name);
    }();
    return folder;
}

std::string_view NextField(std::string_view& input) {
    size_t end = input.find('\0');
    std::string_view field = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    return field;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string subject(NextField(input));
    std::string_view to = NextField(input);
    std::string_view cc = NextField(input);
    std::string page(input);

    std::string encoded = postrel::EncodeQuotedPrintable(page);
    CheckLines(encoded, 76);
    if (Decode(encoded) != WithCrLf(page)) abort();

    auto message = postrel::BuildHtmlMessage(page, to, cc, subject, PictureFolder(), "me@example.com");
    const std::string& header = message->GetHeader();
    CheckLines(header, header.size());
    for (size_t at = 0; at < header.size();) {
        size_t end = header.find("\r\n", at);
        std::string_view line(header.data() + at, end - at);
        // Every line is a known field or the continuation of an encoded word.
        static const std::string_view kFields[] = {"From: ", "To: ", "Cc: ", "Date: ", "Subject: ",
                                                   "X-Mailer: ", "X-Unsent: ", "MIME-Version: "};
        bool known = line.substr(0, 3) == " =?";
        for (std::string_view field : kFields) known = known || line.substr(0, field.size()) == field;
        if (!known) abort();
        at = end + 2;
    }
    postrel::StringSink sink;
    std::string error;
    if (!message->WriteBody(sink, &error)) abort();
    CheckLines(sink.text, sink.text.size());
    return 0;
}

// Listing lines, server replies (and the PASV and PWD answers in them), addresses and patterns from untrusted bytes. The first byte
// picks what the rest is read as.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "inet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0: {
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            qv::ParseListLine(text.substr(start, end - start));
            start = end + 1;
        }
        break;
    }
    case 1: {
        qv::FtpReplyReader reader;
        qv::FtpReply reply;
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            if (reader.Feed(text.substr(start, end - start), &reply)) {
                qv::ParsePassivePort(reply.text);
                qv::ParseQuotedFolder(reply.text);
            }
            start = end + 1;
        }
        break;
    }
    case 2:
        qv::ParseUrl(text);
        qv::CanonicalizeUrl(text);
        break;
    default: {
        size_t split = text.find('\0');
        if (split != std::string_view::npos) qv::MatchesPattern(text.substr(0, split), text.substr(split + 1));
        break;
    }
    }
    return 0;
}

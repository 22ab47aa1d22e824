// Feeds server bytes to the reply reader in pieces cut where the first byte says, and checks
// that every reply it completes is one a server can send and that the cut makes no difference.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "smtp_reply.h"

namespace {

using postrel::SmtpReply;
using postrel::SmtpReplyReader;

// The codes of the replies read, then -1 when the reader found the bytes malformed.
std::vector<int> ReadAll(std::string_view bytes, size_t piece) {
    SmtpReplyReader reader;
    std::vector<int> codes;
    SmtpReply reply;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        reader.Feed(bytes.substr(at, piece));
        for (;;) {
            SmtpReplyReader::State state = reader.Next(&reply);
            if (state == SmtpReplyReader::State::NeedMore) break;
            if (state == SmtpReplyReader::State::Malformed) {
                codes.push_back(-1);
                return codes;
            }
            if (reply.code < 0 || reply.code > 999 || reply.lines.empty() ||
                reply.lines.size() > SmtpReplyReader::kMaximumLines) {
                abort();
            }
            for (const std::string& line : reply.lines) {
                if (line.size() > SmtpReplyReader::kMaximumLine || line.find('\n') != std::string::npos) abort();
            }
            codes.push_back(reply.code);
        }
    }
    return codes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t piece = data[0] % 16 + 1;
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<int> whole = ReadAll(bytes, bytes.size() + 1);
    std::vector<int> pieces = ReadAll(bytes, piece);
    if (whole != pieces) abort();
    return 0;
}

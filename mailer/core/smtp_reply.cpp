#include "smtp_reply.h"

namespace postrel {

namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string SmtpReply::Text() const {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += ' ';
        text += line;
    }
    return text;
}

SmtpReplyReader::State SmtpReplyReader::Next(SmtpReply* reply) {
    SmtpReply parsed;
    size_t at = 0;
    for (;;) {
        size_t end = pending_.find('\n', at);
        if (end == std::string::npos) {
            return pending_.size() - at > kMaximumLine ? State::Malformed : State::NeedMore;
        }
        std::string_view line(pending_.data() + at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kMaximumLine || line.size() < 3 || !IsDigit(line[0]) || !IsDigit(line[1]) ||
            !IsDigit(line[2]) || (line.size() > 3 && line[3] != ' ' && line[3] != '-')) {
            return State::Malformed;
        }
        int code = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
        if (!parsed.lines.empty() && code != parsed.code) return State::Malformed;
        if (parsed.lines.size() == kMaximumLines) return State::Malformed;
        parsed.code = code;
        parsed.lines.emplace_back(line.size() > 4 ? line.substr(4) : std::string_view());
        at = end + 1;
        if (line.size() == 3 || line[3] == ' ') break;
    }
    pending_.erase(0, at);
    *reply = std::move(parsed);
    return State::Complete;
}

}  // namespace postrel

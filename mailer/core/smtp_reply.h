// SMTP replies as they arrive: one reply may come in many pieces and may span several lines
// ("250-first", "250-second", "250 last"); the bytes after a complete reply belong to the next.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace postrel {

struct SmtpReply {
    int code = 0;
    std::vector<std::string> lines;  // the text of each line after its code

    // The lines joined by blanks.
    std::string Text() const;
};

class SmtpReplyReader {
public:
    enum class State { NeedMore, Complete, Malformed };

    // A line longer than this, or a reply of more lines, is malformed.
    static constexpr size_t kMaximumLine = 4096;
    static constexpr size_t kMaximumLines = 256;

    // Adds received bytes.
    void Feed(std::string_view bytes) { pending_.append(bytes); }
    // Looks for the next complete reply in what was fed. Complete: *reply holds it and its bytes
    // are consumed. Malformed: the server speaks no SMTP; the reader cannot go on.
    State Next(SmtpReply* reply);

private:
    std::string pending_;
};

}  // namespace postrel

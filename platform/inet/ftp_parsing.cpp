// The texts of the FTP client: addresses, listings, replies and error texts.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "inet.h"
#include "text.h"

namespace qv {

namespace {

bool IsDigits(std::string_view text, size_t minimum, size_t maximum) {
    if (text.size() < minimum || text.size() > maximum) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

uint64_t ToNumber(std::string_view digits) {
    uint64_t value = 0;
    for (char c : digits) {
        uint64_t next = value * 10 + static_cast<uint64_t>(c - '0');
        if (next / 10 != value) return UINT64_MAX;
        value = next;
    }
    return value;
}

struct Token {
    std::string_view text;
    size_t start;
};

std::vector<Token> Tokens(std::string_view line) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) tokens.push_back({line.substr(start, i - start), start});
    }
    return tokens;
}

bool IsMonth(std::string_view text) {
    static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                   "jul", "aug", "sep", "oct", "nov", "dec"};
    for (std::string_view month : kMonths) {
        if (AsciiEqualsNoCase(text, month)) return true;
    }
    return false;
}

// "12:00" or "2024".
bool IsTimeOrYear(std::string_view text) {
    size_t colon = text.find(':');
    if (colon == std::string_view::npos) return IsDigits(text, 4, 4);
    return IsDigits(text.substr(0, colon), 1, 2) && IsDigits(text.substr(colon + 1), 2, 2);
}

std::optional<FtpFileInfo> ParseUnixLine(std::string_view line, const std::vector<Token>& tokens) {
    char kind = tokens[0].text[0];
    if (std::string_view("-dlbcps").find(kind) == std::string_view::npos || tokens[0].text.size() < 10) {
        return std::nullopt;
    }
    for (size_t k = 2; k + 2 < tokens.size(); ++k) {
        if (!IsMonth(tokens[k].text) || !IsDigits(tokens[k + 1].text, 1, 2) || !IsTimeOrYear(tokens[k + 2].text)) {
            continue;
        }
        if (!IsDigits(tokens[k - 1].text, 1, 20)) continue;
        size_t nameStart = tokens[k + 2].start + tokens[k + 2].text.size() + 1;
        if (nameStart >= line.size()) return std::nullopt;
        FtpFileInfo info;
        info.name = std::string(line.substr(nameStart));
        if (kind == 'l') {
            size_t arrow = info.name.find(" -> ");
            if (arrow != std::string::npos) info.name.resize(arrow);
        }
        if (info.name.empty()) return std::nullopt;
        info.folder = kind == 'd';
        info.size = ToNumber(tokens[k - 1].text);
        return info;
    }
    return std::nullopt;
}

// "01-31-24" or "01-31-2024".
bool IsDosDate(std::string_view text) {
    return (text.size() == 8 || text.size() == 10) && IsDigits(text.substr(0, 2), 2, 2) && text[2] == '-' &&
           IsDigits(text.substr(3, 2), 2, 2) && text[5] == '-' && IsDigits(text.substr(6), 2, 4);
}

// "12:00PM", "12:00AM" or "23:59".
bool IsDosTime(std::string_view text) {
    if (text.size() == 7 && (AsciiEqualsNoCase(text.substr(5), "AM") || AsciiEqualsNoCase(text.substr(5), "PM"))) {
        text = text.substr(0, 5);
    }
    return text.size() == 5 && IsDigits(text.substr(0, 2), 2, 2) && text[2] == ':' && IsDigits(text.substr(3), 2, 2);
}

std::optional<FtpFileInfo> ParseDosLine(std::string_view line, const std::vector<Token>& tokens) {
    if (tokens.size() < 4 || !IsDosDate(tokens[0].text) || !IsDosTime(tokens[1].text)) return std::nullopt;
    FtpFileInfo info;
    if (tokens[2].text == "<DIR>") {
        info.folder = true;
    } else if (IsDigits(tokens[2].text, 1, 20)) {
        info.size = ToNumber(tokens[2].text);
    } else {
        return std::nullopt;
    }
    info.name = std::string(line.substr(tokens[3].start));
    return info;
}

bool IsUnsafeInUrl(unsigned char c) {
    return c <= 0x20 || c >= 0x7f || std::string_view("<>\"{}|\\^`[]").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The path with "." and ".." segments resolved (a ".." at the top stays at the top).
std::string ResolveDots(std::string_view path) {
    std::vector<std::string_view> kept;
    size_t start = 1;
    bool endsInFolder = false;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        endsInFolder = end == path.size() && (segment == "." || segment == "..");
        if (segment == "..") {
            if (!kept.empty()) kept.pop_back();
        } else if (segment != ".") {
            kept.push_back(segment);
        }
        start = end + 1;
    }
    std::string result;
    for (size_t i = 0; i < kept.size(); ++i) {
        result += '/';
        result += kept[i];
    }
    if (result.empty() || endsInFolder) result += '/';
    return result;
}

}  // namespace

std::string InternetErrorText(int code) {
    switch (code) {
    case 0: return "";
    case kErrorFileNotFound: return "The system cannot find the file specified.";
    case kErrorNoMoreFiles: return "There are no more files.";
    case kErrorWriteFault: return "The system cannot write to the specified device.";
    case kErrorInvalidName: return "The filename, directory name, or volume label syntax is incorrect.";
    case kErrorTimeout: return "The operation timed out";
    case kErrorExtended: return "An extended error was returned from the server.";
    case kErrorInternal: return "An internal error occurred.";
    case kErrorInvalidUrl: return "The URL is invalid.";
    case kErrorNameNotResolved: return "The server name or address could not be resolved";
    case kErrorOperationCancelled: return "The operation was canceled";
    case kErrorCannotConnect: return "A connection with the server could not be established";
    case kErrorConnectionAborted: return "The connection with the server was terminated abnormally";
    case kErrorConnectionReset: return "The connection with the server was reset";
    case kErrorFileTooLarge: return "The server sent more data than was expected.";
    default: return "";
    }
}

std::optional<FtpUrl> ParseUrl(std::string_view text) {
    size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0) return std::nullopt;
    FtpUrl url;
    url.scheme = AsciiToLower(text.substr(0, schemeEnd));
    for (char c : url.scheme) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    std::string_view rest = text.substr(schemeEnd + 3);
    size_t pathStart = rest.find('/');
    std::string_view authority = rest.substr(0, pathStart);
    if (pathStart != std::string_view::npos) url.path = std::string(rest.substr(pathStart));
    size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        std::string_view credentials = authority.substr(0, at);
        size_t colon = credentials.find(':');
        url.user = std::string(credentials.substr(0, colon));
        if (colon != std::string_view::npos) url.password = std::string(credentials.substr(colon + 1));
        authority = authority.substr(at + 1);
    }
    std::string_view host = authority;
    std::string_view port;
    if (!host.empty() && host[0] == '[') {
        size_t close = host.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view after = host.substr(close + 1);
        host = host.substr(1, close - 1);
        if (!after.empty()) {
            if (after[0] != ':') return std::nullopt;
            port = after.substr(1);
        }
    } else if (size_t colon = host.rfind(':'); colon != std::string_view::npos) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
    }
    if (!port.empty()) {
        if (!IsDigits(port, 1, 5) || ToNumber(port) == 0 || ToNumber(port) > 65535) return std::nullopt;
        url.port = static_cast<uint16_t>(ToNumber(port));
    }
    url.server = std::string(host);
    return url;
}

std::optional<std::string> CanonicalizeUrl(std::string_view text, size_t capacity) {
    std::optional<FtpUrl> url = ParseUrl(text);
    if (!url) return std::nullopt;
    size_t authorityEnd = text.find('/', text.find("://") + 3);
    std::string canonical(text.substr(0, authorityEnd));
    std::string path = ResolveDots(url->path.empty() ? "/" : url->path);
    if (url->path.empty()) path.clear();
    for (size_t i = 0; i < path.size(); ++i) {
        auto c = static_cast<unsigned char>(path[i]);
        if (c == '%' && i + 2 < path.size() && IsHexDigit(path[i + 1]) && IsHexDigit(path[i + 2])) {
            canonical += path[i];
        } else if (IsUnsafeInUrl(c) || c == '%') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            canonical += escaped;
        } else {
            canonical += path[i];
        }
    }
    if (canonical.size() + 1 > capacity) return std::nullopt;
    return canonical;
}

std::optional<FtpFileInfo> ParseListLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    std::vector<Token> tokens = Tokens(line);
    if (tokens.size() < 4) return std::nullopt;
    if (std::optional<FtpFileInfo> dos = ParseDosLine(line, tokens)) return dos;
    return ParseUnixLine(line, tokens);
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") return true;
    // Iterative matching with one back-track point for the last '*'.
    size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::optional<uint16_t> ParsePassivePort(std::string_view reply) {
    // The six numbers start at the first digit after the code that begins "n,n,n,n,n,n".
    for (size_t i = reply.find_first_of("0123456789", std::min<size_t>(3, reply.size())); i != std::string_view::npos;
         i = reply.find_first_of("0123456789", reply.find_first_not_of("0123456789", i))) {
        int values[6];
        size_t at = i;
        int count = 0;
        for (; count < 6; ++count) {
            if (count > 0) {
                if (at >= reply.size() || reply[at] != ',') break;
                ++at;
            }
            size_t digits = 0;
            while (at + digits < reply.size() && digits < 4 && reply[at + digits] >= '0' && reply[at + digits] <= '9')
                ++digits;
            if (digits == 0 || digits > 3) break;
            values[count] = static_cast<int>(ToNumber(reply.substr(at, digits)));
            at += digits;
        }
        if (count < 6) continue;
        for (int value : values) {
            if (value > 255) return std::nullopt;
        }
        int port = values[4] * 256 + values[5];
        if (port == 0) return std::nullopt;
        return static_cast<uint16_t>(port);
    }
    return std::nullopt;
}

std::optional<std::string> ParseQuotedFolder(std::string_view reply) {
    size_t open = reply.find('"');
    if (open == std::string_view::npos) return std::nullopt;
    std::string folder;
    for (size_t i = open + 1; i < reply.size(); ++i) {
        if (reply[i] != '"') {
            folder += reply[i];
        } else if (i + 1 < reply.size() && reply[i + 1] == '"') {
            folder += '"';
            ++i;
        } else {
            return folder;
        }
    }
    return std::nullopt;
}

bool FtpReplyReader::Feed(std::string_view line, FtpReply* reply) {
    bool hasCode = line.size() >= 3 && IsDigits(line.substr(0, 3), 3, 3) && line[0] >= '1' && line[0] <= '5';
    int code = hasCode ? static_cast<int>(ToNumber(line.substr(0, 3))) : 0;
    char mark = line.size() > 3 ? line[3] : ' ';
    std::string text = std::string(line) + "\r\n";
    if (pendingCode_ == 0) {
        if (hasCode && mark == '-') {
            pendingCode_ = code;
            pendingText_ = std::move(text);
            return false;
        }
        reply->code = hasCode ? code : 0;
        reply->text = std::move(text);
        return true;
    }
    pendingText_ += text;
    if (code != pendingCode_ || mark != ' ') return false;
    reply->code = pendingCode_;
    reply->text = std::move(pendingText_);
    pendingCode_ = 0;
    pendingText_.clear();
    return true;
}

}  // namespace qv

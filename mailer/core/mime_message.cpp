#include "mime_message.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>

namespace postrel {

namespace {

constexpr const char* kBoundary = "_.__.__Marbrook__Mailer__Part_Boundary_";
constexpr size_t kLineLength = 76;
// Base64 lines carry 54 bytes (72 characters); a file is read a whole number of lines at a time.
constexpr size_t kBytesPerBase64Line = 54;
constexpr size_t kBase64LinesPerBlock = 1024;

constexpr bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

std::string SingleLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        if (IsLineBreak(c)) c = ' ';
    }
    return line;
}

bool IsPlainAscii(std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 0x80) return false;
    }
    return true;
}

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// RFC 5322 specials: a name holding one must be a quoted string, or it reads as more than one
// address or none.
bool HasSpecials(std::string_view text) {
    return text.find_first_of("()<>[]:;@\\,.\"") != std::string_view::npos;
}

// The text of a name written as one quoted string, or nothing when it is not one.
std::optional<std::string> Unquoted(std::string_view name) {
    if (name.size() < 2 || name.front() != '"' || name.back() != '"') return std::nullopt;
    std::string text;
    for (size_t at = 1; at + 1 < name.size(); ++at) {
        if (name[at] == '"') return std::nullopt;
        if (name[at] == '\\' && ++at + 1 == name.size()) return std::nullopt;
        text += name[at];
    }
    return text;
}

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// A recipient's name as it stands before its address: plain, as a quoted string when it holds
// specials, or as encoded words when it is not ASCII (a name the user put in quotes is taken as
// its text). The blanks around it stay outside; encoded words always get one after them.
std::string RecipientPhrase(std::string_view name) {
    std::string line = SingleLine(name);
    size_t first = 0, last = line.size();
    while (first < last && IsBlank(line[first])) ++first;
    while (last > first && IsBlank(line[last - 1])) --last;
    std::string_view core = std::string_view(line).substr(first, last - first);
    std::string text = Unquoted(core).value_or(std::string(core));
    std::string before = line.substr(0, first), after = line.substr(last);
    if (!IsPlainAscii(text)) return before + EncodeHeaderText(text) + (after.empty() ? " " : after);
    return before + (HasSpecials(text) ? Quoted(text) : text) + after;
}

// The body as it is written, remembering its last two bytes so that a part can make it end in a
// line end.
class BodyWriter {
public:
    BodyWriter(IMessageSink& sink, std::string* error) : sink_(sink), error_(error) {}

    bool Append(std::string_view bytes) {
        if (bytes.empty()) return true;
        if (!sink_.Write(bytes)) return Fail("The message could not be written");
        if (bytes.size() >= 2) {
            last_[0] = bytes[bytes.size() - 2];
        } else {
            last_[0] = last_[1];
        }
        last_[1] = bytes.back();
        return true;
    }
    // Appends a line end unless the body already ends with one.
    bool EndLine() { return last_[0] == '\r' && last_[1] == '\n' ? true : Append("\r\n"); }

    bool Fail(std::string reason) {
        if (error_ && error_->empty()) *error_ = std::move(reason);
        return false;
    }

    // The level character of the container being written: '0' for the root.
    char level = '0';

private:
    IMessageSink& sink_;
    std::string* error_;
    char last_[2] = {0, 0};
};

using Part = CMIMEMessage::CMIMEPart;

class CMIMEContentAgent {
public:
    virtual ~CMIMEContentAgent() = default;
    virtual bool AppendPart(const Part& part, BodyWriter& body) const = 0;
};

const CMIMEContentAgent* FindAgent(int contentType);

bool AppendToMessage(const Part& part, BodyWriter& body) {
    const CMIMEContentAgent* agent = FindAgent(part.contentType);
    return !agent || agent->AppendPart(part, body);
}

std::string Delimiter(char level) {
    return std::string("--_") + level + kBoundary;
}

class CMIMEContainer : public CMIMEContentAgent {
public:
    bool AppendPart(const Part& part, BodyWriter& body) const override {
        std::string header = "Content-Type: " + std::string(TypeName(part.contentType)) + ";" + part.contentId +
                             "\r\n\tboundary=_" + body.level + kBoundary + "\r\n\r\n";
        if (!body.Append(header)) return false;
        if (body.level == '0' && !body.Append("This is a multi-part message in MIME format.\r\n\r\n")) return false;
        for (const auto& child : part.children) {
            if (!FindAgent(child->contentType)) continue;
            if (!body.EndLine() || !body.Append("\r\n") || !body.Append(Delimiter(body.level) + "\r\n")) return false;
            ++body.level;
            bool appended = AppendToMessage(*child, body);
            --body.level;
            if (!appended) return false;
        }
        return body.EndLine() && body.Append(Delimiter(body.level) + "--\r\n");
    }

private:
    static const char* TypeName(int contentType) {
        switch (contentType) {
            case kMultipartMixed: return "multipart/mixed";
            case kMultipartAlternative: return "multipart/alternative";
            case kMultipartRelated: return "multipart/related";
            default: return "multipart/UNKNOWN";
        }
    }
};

// A line longer than the limit is broken at its last blank, the blanks around the break taken
// out; a line without a blank stays whole.
std::string WrapLines(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / kLineLength * 2);
    size_t lineStart = 0;
    for (char c : text) {
        out += c;
        if (c == '\n' && out.size() >= 2 && out[out.size() - 2] == '\r') {
            lineStart = out.size();
            continue;
        }
        if (out.size() - lineStart <= kLineLength) continue;
        size_t blank = out.find_last_of(' ');
        if (blank == std::string::npos || blank < lineStart) continue;
        size_t before = blank, after = blank;
        while (before > lineStart && out[before - 1] == ' ') --before;
        while (after < out.size() && out[after] == ' ') ++after;
        out.replace(before, after - before, "\r\n");
        lineStart = before + 2;
    }
    return out;
}

class CTextPlain : public CMIMEContentAgent {
public:
    bool AppendPart(const Part& part, BodyWriter& body) const override {
        const char* type = part.contentType == kTextHtml ? "text/html" : "text/plain";
        bool quotedPrintable = EncodingOf(part) == kEncodingQuotedPrintable;
        std::string header = std::string("Content-Type: ") + type + part.contentId +
                             "\r\nContent-Transfer-Encoding: " + (quotedPrintable ? "quoted-printable" : "7Bit") +
                             "\r\n\r\n";
        // Quoted-printable text keeps its lines within the limit itself, with soft line breaks
        // that breaking at blanks would corrupt.
        return body.Append(header) && body.Append(quotedPrintable ? part.content : WrapLines(part.content));
    }

private:
    static int EncodingOf(const Part& part) {
        int encoding = part.options & 0xFFFF;
        if (encoding != kEncodingByType) return encoding == kEncodingQuotedPrintable ? encoding : kEncoding7Bit;
        return part.contentType == kTextHtml ? kEncodingQuotedPrintable : kEncoding7Bit;
    }
};

void AppendBase64(std::string& out, std::string_view bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t at = 0; at < bytes.size(); at += 3) {
        size_t count = std::min<size_t>(3, bytes.size() - at);
        uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 16;
        if (count > 1) group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
        if (count > 2) group |= static_cast<unsigned char>(bytes[at + 2]);
        for (size_t i = 0; i < 4; ++i) out += i <= count ? kAlphabet[(group >> (18 - 6 * i)) & 0x3F] : '=';
    }
}

// Base64 of a block into out (emptied first), 54 bytes a line, each line ended.
void Base64Lines(std::string_view bytes, std::string& out) {
    out.clear();
    out.reserve((bytes.size() / kBytesPerBase64Line + 1) * 74);
    for (size_t at = 0; at < bytes.size(); at += kBytesPerBase64Line) {
        AppendBase64(out, bytes.substr(at, kBytesPerBase64Line));
        out += "\r\n";
    }
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

class CAppOctetStream : public CMIMEContentAgent {
public:
    bool AppendPart(const Part& part, BodyWriter& body) const override {
        std::string header;
        if (part.contentType == kOctetStream) {
            header = "Content-Type: application/octet-stream\r\n";
        } else {
            header = std::string("Content-Type: ") + (part.contentType == kImageGif ? "image/gif" : "image/jpeg") +
                     ";\r\n\tname=\"" + QuotableName(part.name) + "\"\r\n";
        }
        header += "Content-Transfer-Encoding: base64\r\nContent-ID: <" + SingleLine(part.contentId) + ">\r\n\r\n";
        if (!body.Append(header)) return false;
        bool encoded = (part.options & kContentInMemory) ? EncodeBuffer(part, body) : EncodeFile(part, body);
        return encoded && body.Append("\r\n");
    }

private:
    static std::string QuotableName(std::string_view name) {
        std::string quotable = SingleLine(name);
        for (char& c : quotable) {
            if (c == '"' || c == '\\') c = '_';
        }
        return quotable;
    }

    static bool EncodeBuffer(const Part& part, BodyWriter& body) {
        std::string_view content(part.content);
        std::string encoded;
        Base64Lines(content.substr(0, std::min<uint64_t>(part.length, content.size())), encoded);
        return body.Append(encoded);
    }

    static bool EncodeFile(const Part& part, BodyWriter& body) {
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(part.content.c_str(), "rb"));
        if (!file) return body.Fail("Could not read the picture " + part.content);
        // One block of the file and its text at a time, whatever the file's size.
        std::string block(kBytesPerBase64Line * kBase64LinesPerBlock, '\0');
        std::string encoded;
        for (;;) {
            size_t read = std::fread(block.data(), 1, block.size(), file.get());
            Base64Lines(std::string_view(block).substr(0, read), encoded);
            if (read > 0 && !body.Append(encoded)) return false;
            if (read < block.size()) break;
        }
        if (std::ferror(file.get())) return body.Fail("Could not read the picture " + part.content);
        return true;
    }
};

const CMIMEContentAgent* FindAgent(int contentType) {
    static const CMIMEContainer container;
    static const CTextPlain text;
    static const CAppOctetStream binary;
    switch (contentType) {
        case kTextPlain:
        case kTextHtml: return &text;
        case kOctetStream:
        case kImageJpeg:
        case kImageGif: return &binary;
        case kMultipartMixed:
        case kMultipartAlternative:
        case kMultipartRelated: return &container;
        default: return nullptr;
    }
}

constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string CBase64::Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    AppendBase64(out, bytes);
    return out;
}

MessageDate LocalNow() {
    time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    return {static_cast<int64_t>(now), static_cast<int>(local.tm_gmtoff / 60)};
}

std::string FormatMessageDate(const MessageDate& date) {
    time_t shifted = static_cast<time_t>(date.time + int64_t{date.utcOffsetMinutes} * 60);
    struct tm t {};
    gmtime_r(&shifted, &t);
    int offset = date.utcOffsetMinutes < 0 ? -date.utcOffsetMinutes : date.utcOffsetMinutes;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02d%02d", kDays[t.tm_wday], t.tm_mday,
                  kMonths[t.tm_mon], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec,
                  date.utcOffsetMinutes < 0 ? '-' : '+', offset / 60 % 100, offset % 60);
    return text;
}

std::string EncodeHeaderText(std::string_view text) {
    std::string line = SingleLine(text);
    if (IsPlainAscii(line)) return line;
    // Each encoded word stays within 75 characters and never splits a UTF-8 sequence.
    constexpr size_t kBytesPerWord = 45;
    std::string out;
    size_t at = 0;
    while (at < line.size()) {
        size_t end = std::min(line.size(), at + kBytesPerWord);
        while (end < line.size() && end > at + 1 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + CBase64::Encode(std::string_view(line).substr(at, end - at)) + "?=";
        at = end;
    }
    return out;
}

void CMailMessage::SetDate(MessageDate date) {
    date_ = date;
    dated_ = true;
}

void CMailMessage::AddOneRecipient(std::string address, std::string name, int type) {
    recipients_.push_back({type, std::move(address), std::move(name)});
}

bool CMailMessage::AddRecipientList(std::string_view list, int type) {
    size_t start = 0;
    for (;;) {
        size_t end = list.find(';', start);
        std::string_view token = list.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        std::string address, name;
        size_t open = token.find('<');
        if (open == std::string_view::npos) {
            address = token;
        } else {
            size_t close = token.find('>');
            if (close == std::string_view::npos || close < open) return false;
            name = token.substr(0, open);
            address = token.substr(open + 1, close - open - 1);
        }
        if (!address.empty()) AddOneRecipient(std::move(address), std::move(name), type);
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

bool CMailMessage::GetRecipient(int index, std::string* address, std::string* name, int* type) const {
    if (index < 0 || index >= GetRecipientCount()) return false;
    const CRecipient& recipient = recipients_[static_cast<size_t>(index)];
    if (address) *address = recipient.address;
    if (name) *name = recipient.name;
    if (type) *type = recipient.type;
    return true;
}

void CMailMessage::BuildMessage() {
    header_.clear();
    BuildHeader();
    EndHeader();
    built_ = true;
}

std::string CMailMessage::RecipientLine(int type) const {
    std::string line;
    for (const CRecipient& recipient : recipients_) {
        if (recipient.type != type) continue;
        if (!line.empty()) line += ", ";
        line += RecipientPhrase(recipient.name) + "<" + SingleLine(recipient.address) + ">";
    }
    return line;
}

void CMailMessage::BuildHeader() {
    AddHeaderLine("From: " + SingleLine(sender_));
    std::string to = RecipientLine(kRecipientTo);
    if (!to.empty()) AddHeaderLine("To: " + to);
    std::string cc = RecipientLine(kRecipientCc);
    if (!cc.empty()) AddHeaderLine("Cc: " + cc);
    AddHeaderLine("Date: " + FormatMessageDate(dated_ ? date_ : LocalNow()));
    AddHeaderLine("Subject: " + EncodeHeaderText(subject_));
    AddHeaderLine("X-Mailer: " + mailer_);
    AddHeaderLine("X-Unsent: 1");
}

void CMailMessage::EndHeader() {
    header_ += "\r\n";
}

void CMailMessage::AddHeaderLine(std::string_view line) {
    header_ += line;
    header_ += "\r\n";
}

bool CMailMessage::WriteBody(IMessageSink& sink, std::string* error) const {
    BodyWriter body(sink, error);
    return body.EndLine();
}

bool CMailMessage::WriteMessage(IMessageSink& sink, std::string* error) const {
    if (!sink.Write(header_)) {
        if (error && error->empty()) *error = "The message could not be written";
        return false;
    }
    return WriteBody(sink, error);
}

CMIMEMessage::CMIMEPart::CMIMEPart(int contentType, std::string content, int options, std::string contentId,
                                   std::string name, uint64_t length)
    : options(options),
      contentType(contentType),
      name(std::move(name)),
      contentId(std::move(contentId)),
      content(std::move(content)),
      length(length) {}

CMIMEMessage::CMIMEPart* CMIMEMessage::CMIMEPart::AddChildPart(int contentType, std::string content, int options,
                                                               std::string contentId, std::string name,
                                                               uint64_t length) {
    children.push_back(std::make_unique<CMIMEPart>(contentType, std::move(content), options, std::move(contentId),
                                                   std::move(name), length));
    return children.back().get();
}

CMIMEMessage::CMIMEPart* CMIMEMessage::SetRootPart(int contentType) {
    root_ = std::make_unique<CMIMEPart>(contentType, std::string(), 0, std::string(), std::string(), 0);
    return root_.get();
}

CMIMEMessage::CMIMEPart* CMIMEMessage::AddMIMEPart(std::string content, int contentType, std::string parameter,
                                                   std::string name, int options) {
    auto part = std::make_unique<CMIMEPart>(contentType, std::move(content), options, std::move(parameter),
                                            std::move(name), 0);
    part->length = part->content.size();
    if (!root_) {
        if (contentType >= kMultipartMixed) {
            root_ = std::move(part);
            return root_.get();
        }
        SetRootPart(kMultipartMixed);
    }
    auto& children = root_->children;
    auto at = contentType == kTextPlain ? children.begin() : children.end();
    return children.insert(at, std::move(part))->get();
}

void CMIMEMessage::BuildHeader() {
    CMailMessage::BuildHeader();
    AddHeaderLine("MIME-Version: 1.0");
}

bool CMIMEMessage::WriteBody(IMessageSink& sink, std::string* error) const {
    BodyWriter body(sink, error);
    if (root_ && !AppendToMessage(*root_, body)) return false;
    return body.EndLine();
}

}  // namespace postrel

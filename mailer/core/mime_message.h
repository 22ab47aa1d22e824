// The mail message: an RFC 822 header (sender, recipients, date, subject, mailer) and a MIME
// body made of a tree of parts, each written by the content agent of its type: multipart
// containers, text parts, and base64 parts for pictures and other files.
//
// The header is built in memory. The body is written into a sink part by part, and a part whose
// content is a file is read and encoded in small blocks as it is written, so a message with many
// large pictures never holds more than one block of one of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace postrel {

enum MimeContentType : int {
    kTextPlain = 0,
    kOctetStream = 2,
    kImageJpeg = 3,
    kImageGif = 4,
    kTextHtml = 5,
    kMultipartMixed = 1000,
    kMultipartAlternative = 1001,
    kMultipartRelated = 1002,
};

// Part options. The low 16 bits choose a text part's transfer encoding: by its content type
// (text/plain 7Bit, text/html quoted-printable), quoted-printable, or anything else for 7Bit.
constexpr int kEncodingByType = 0;
constexpr int kEncodingQuotedPrintable = 16;
constexpr int kEncoding7Bit = 1;
// The part's content is the data itself; without it the content names the file that holds it.
constexpr int kContentInMemory = 0x20000;

// Where a message is written: a file, a socket, a string.
class IMessageSink {
public:
    virtual ~IMessageSink() = default;
    // False when the bytes could not be written; the writer stops there.
    virtual bool Write(std::string_view bytes) = 0;
};

class StringSink : public IMessageSink {
public:
    bool Write(std::string_view bytes) override {
        text.append(bytes);
        return true;
    }
    std::string text;
};

// The time a header is dated with, and the local zone's distance from UTC in minutes (east is
// positive).
struct MessageDate {
    int64_t time = 0;
    int utcOffsetMinutes = 0;
};
MessageDate LocalNow();
// "Sun, 27 Dec 2026 23:12:16 +0100": English names whatever the locale.
std::string FormatMessageDate(const MessageDate& date);

// A header text as it may stand in a header line: line breaks become blanks, and a text that is
// not plain ASCII becomes UTF-8 encoded words, folded onto continuation lines.
std::string EncodeHeaderText(std::string_view text);

class CBase64 {
public:
    // RFC 2045 base64 in one line, padded with '='.
    static std::string Encode(std::string_view bytes);
};

enum RecipientType : int { kRecipientTo = 0, kRecipientCc = 1 };

class CMailMessage {
public:
    struct CRecipient {
        int type = kRecipientTo;
        std::string address;
        std::string name;
    };

    CMailMessage() = default;
    virtual ~CMailMessage() = default;
    CMailMessage(const CMailMessage&) = delete;
    CMailMessage& operator=(const CMailMessage&) = delete;

    void SetSender(std::string address) { sender_ = std::move(address); }
    const std::string& GetSender() const { return sender_; }
    void SetSubject(std::string subject) { subject_ = std::move(subject); }
    const std::string& GetSubject() const { return subject_; }
    // The date the header carries; the current local time when none is set.
    void SetDate(MessageDate date);

    void AddOneRecipient(std::string address, std::string name, int type);
    // "name <address>; address; ..." Stops with false at an entry whose brackets do not close,
    // keeping the recipients read before it; entries without an address are skipped.
    bool AddRecipientList(std::string_view list, int type);
    int GetRecipientCount() const { return static_cast<int>(recipients_.size()); }
    // False for an index out of range.
    bool GetRecipient(int index, std::string* address, std::string* name, int* type) const;

    // Builds the header; the body is written afterwards by WriteBody. In the To and Cc lines a
    // name holding RFC 5322 specials is written as a quoted string, one outside ASCII as encoded
    // words, so that each recipient reads as one address.
    void BuildMessage();
    bool IsBuilt() const { return built_; }
    const std::string& GetHeader() const { return header_; }

    // Writes the body. False when the sink failed or a part's file could not be read; *error
    // then says why.
    virtual bool WriteBody(IMessageSink& sink, std::string* error) const;
    // The header and then the body.
    bool WriteMessage(IMessageSink& sink, std::string* error) const;

protected:
    virtual void BuildHeader();
    // Closes the header with an empty line.
    virtual void EndHeader();
    void AddHeaderLine(std::string_view line);

private:
    std::string RecipientLine(int type) const;

    std::string sender_;
    std::string subject_;
    std::string mailer_ = "Marbrook Mailer";
    std::string header_;
    bool built_ = false;
    bool dated_ = false;
    MessageDate date_;
    std::vector<CRecipient> recipients_;
};

class CMIMEMessage : public CMailMessage {
public:
    class CMIMEPart {
    public:
        CMIMEPart(int contentType, std::string content, int options, std::string contentId, std::string name,
                  uint64_t length);

        // Adds a part after the existing children and returns it.
        CMIMEPart* AddChildPart(int contentType, std::string content, int options, std::string contentId = {},
                                std::string name = {}, uint64_t length = 0);

        int options;
        int contentType;
        std::string name;       // a picture's file name
        // A picture's content id; for a container or a text part, parameter text added to its
        // Content-Type.
        std::string contentId;
        std::string content;
        uint64_t length;
        std::vector<std::unique_ptr<CMIMEPart>> children;
    };

    // Replaces the root part by a new one of the type and returns it.
    CMIMEPart* SetRootPart(int contentType);
    // Adds a part below the root (made multipart/mixed when there is none; a first container part
    // becomes the root itself). A text/plain part goes in front, every other type at the end.
    CMIMEPart* AddMIMEPart(std::string content, int contentType, std::string parameter, std::string name,
                           int options);
    const CMIMEPart* Root() const { return root_.get(); }

    bool WriteBody(IMessageSink& sink, std::string* error) const override;

protected:
    void BuildHeader() override;
    // The root part's own header lines continue the message header.
    void EndHeader() override {}

private:
    std::unique_ptr<CMIMEPart> root_;
};

}  // namespace postrel

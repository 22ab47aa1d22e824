#include <gtest/gtest.h>

#include "mime_message.h"
#include "test_support.h"

namespace {

using postrel::CMailMessage;
using postrel::CMIMEMessage;
using postrel::StringSink;

// 2026-12-27 23:12:16 UTC.
constexpr int64_t kTime = 1798413136;

std::string HeaderOf(CMailMessage& message) {
    message.SetDate({kTime, 60});
    message.BuildMessage();
    return message.GetHeader();
}

std::string BodyOf(const CMailMessage& message) {
    StringSink sink;
    std::string error;
    EXPECT_TRUE(message.WriteBody(sink, &error)) << error;
    return sink.text;
}

TEST(MailMessage, HeaderLinesComeInTheirOrder) {
    CMailMessage message;
    message.SetSender("ann@example.com");
    message.SetSubject("Holiday");
    ASSERT_TRUE(message.AddRecipientList("bob@example.com;Carl <carl@example.com>", postrel::kRecipientTo));
    ASSERT_TRUE(message.AddRecipientList("dora@example.com", postrel::kRecipientCc));
    EXPECT_EQ(HeaderOf(message),
              "From: ann@example.com\r\n"
              "To: <bob@example.com>, Carl <carl@example.com>\r\n"
              "Cc: <dora@example.com>\r\n"
              "Date: Mon, 28 Dec 2026 00:12:16 +0100\r\n"
              "Subject: Holiday\r\n"
              "X-Mailer: Marbrook Mailer\r\n"
              "X-Unsent: 1\r\n"
              "\r\n");
    EXPECT_EQ(BodyOf(message), "\r\n");
}

TEST(MailMessage, EmptyCcGivesNoCcLine) {
    CMailMessage message;
    ASSERT_TRUE(message.AddRecipientList("", postrel::kRecipientCc));
    EXPECT_EQ(message.GetRecipientCount(), 0);
    EXPECT_EQ(HeaderOf(message).find("Cc:"), std::string::npos);
    EXPECT_EQ(HeaderOf(message).find("To:"), std::string::npos);
}

TEST(MailMessage, RecipientListsAreSplitAtSemicolons) {
    struct Case {
        const char* list;
        bool parsed;
        std::vector<std::pair<std::string, std::string>> recipients;  // address, name
    };
    const Case cases[] = {
        {"a@x", true, {{"a@x", ""}}},
        {"Ann Lee <a@x>", true, {{"a@x", "Ann Lee "}}},
        {"Smith, Anna <a@x>;\"Lee, Bob\"<b@x>", true, {{"a@x", "Smith, Anna "}, {"b@x", "\"Lee, Bob\""}}},
        {"a@x;;b@x;", true, {{"a@x", ""}, {"b@x", ""}}},
        {" a@x ; b@x", true, {{" a@x ", ""}, {" b@x", ""}}},
        {"Empty <>;c@x", true, {{"c@x", ""}}},
        {"a@x;Open <b@x;c@x", false, {{"a@x", ""}}},
        {"a@x;Back >b@x< ;c@x", false, {{"a@x", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        CMailMessage message;
        EXPECT_EQ(message.AddRecipientList(c.list, postrel::kRecipientTo), c.parsed);
        ASSERT_EQ(message.GetRecipientCount(), static_cast<int>(c.recipients.size()));
        for (size_t i = 0; i < c.recipients.size(); ++i) {
            std::string address, name;
            int type = -1;
            ASSERT_TRUE(message.GetRecipient(static_cast<int>(i), &address, &name, &type));
            EXPECT_EQ(address, c.recipients[i].first);
            EXPECT_EQ(name, c.recipients[i].second);
            EXPECT_EQ(type, postrel::kRecipientTo);
        }
        EXPECT_FALSE(message.GetRecipient(message.GetRecipientCount(), nullptr, nullptr, nullptr));
        EXPECT_FALSE(message.GetRecipient(-1, nullptr, nullptr, nullptr));
    }
}

// A name with a character that would end or split an address is written as a quoted string; a
// name outside ASCII as encoded words, never inside quotes. Blanks around a name stay outside.
TEST(MailMessage, RecipientNamesAreWrittenSoThatEachStaysOneAddress) {
    struct Case {
        const char* name;
        const char* written;
    };
    const Case cases[] = {
        {"", "<a@x>"},
        {"Ann Lee ", "Ann Lee <a@x>"},
        {"O'Brien-Smith_2 ", "O'Brien-Smith_2 <a@x>"},
        {"Smith, Anna ", "\"Smith, Anna\" <a@x>"},
        {"  Smith, Anna", "  \"Smith, Anna\"<a@x>"},
        {"J. Smith ", "\"J. Smith\" <a@x>"},
        {"Anna \"Nan\" Lee ", "\"Anna \\\"Nan\\\" Lee\" <a@x>"},
        {"C:\\Photos ", "\"C:\\\\Photos\" <a@x>"},
        // Typed in quotes already: kept as one quoted string, not quoted again.
        {"\"Smith, Anna\" ", "\"Smith, Anna\" <a@x>"},
        {"\"Lee \\\"Nan\\\", Ann\" ", "\"Lee \\\"Nan\\\", Ann\" <a@x>"},
        {"\"Ann\" ", "Ann <a@x>"},
        {"\"Smith, Anna ", "\"\\\"Smith, Anna\" <a@x>"},
        {"\"Ann\" \"Lee\" ", "\"\\\"Ann\\\" \\\"Lee\\\"\" <a@x>"},
        // Outside ASCII: the whole name in encoded words, a blank before the address.
        {"M\xC3\xBCller, J\xC3\xB6rg ", "=?UTF-8?B?TcO8bGxlciwgSsO2cmc=?= <a@x>"},
        {"\"M\xC3\xBCller, J\xC3\xB6rg\"", "=?UTF-8?B?TcO8bGxlciwgSsO2cmc=?= <a@x>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMailMessage message;
        message.AddOneRecipient("a@x", c.name, postrel::kRecipientTo);
        std::string header = HeaderOf(message);
        EXPECT_NE(header.find(std::string("\r\nTo: ") + c.written + "\r\n"), std::string::npos) << header;
    }
    for (char special : std::string(",;\"<>@:\\().[]")) {
        CMailMessage message;
        message.AddOneRecipient("a@x", std::string("a") + special + "b", postrel::kRecipientCc);
        std::string escaped = special == '"' || special == '\\' ? std::string("\\") + special : std::string(1, special);
        EXPECT_NE(HeaderOf(message).find("\r\nCc: \"a" + escaped + "b\"<a@x>\r\n"), std::string::npos) << special;
    }
}

TEST(MailMessage, HeaderTextsCannotAddHeaderLines) {
    CMailMessage message;
    message.SetSender("ann@example.com\r\nBcc: eve@example.com");
    message.SetSubject("Hi\r\nBcc: eve@example.com");
    message.AddOneRecipient("bob@example.com>\r\nBcc: eve@example.com", "Bob\n", postrel::kRecipientTo);
    for (const std::string& line : qvtest::Lines(HeaderOf(message))) {
        EXPECT_EQ(line.rfind("Bcc:", 0), std::string::npos) << line;
    }
}

TEST(MailMessage, TextOutsideAsciiBecomesEncodedWords) {
    CMailMessage message;
    message.SetSubject("Sommerf\xC3\xA4hre");
    message.AddOneRecipient("jo@example.com", "J\xC3\xB6rg ", postrel::kRecipientTo);
    std::string header = HeaderOf(message);
    EXPECT_NE(header.find("Subject: =?UTF-8?B?U29tbWVyZsOkaHJl?=\r\n"), std::string::npos) << header;
    EXPECT_NE(header.find("To: =?UTF-8?B?SsO2cmc=?= <jo@example.com>\r\n"), std::string::npos) << header;

    // A long subject is folded into several words, none longer than 75 characters and none
    // cutting a character in two.
    std::string subject;
    for (int i = 0; i < 40; ++i) subject += "\xC3\xA4";
    std::string encoded = postrel::EncodeHeaderText(subject);
    std::vector<std::string> words = qvtest::Lines(encoded);
    ASSERT_GT(words.size(), 1u);
    std::string decoded;
    for (std::string word : words) {
        if (!word.empty() && word.back() == '\r') word.pop_back();
        if (word[0] == ' ') word.erase(0, 1);
        EXPECT_LE(word.size(), 75u);
        ASSERT_EQ(word.rfind("=?UTF-8?B?", 0), 0u);
        EXPECT_EQ(word.size() % 4, (std::string("=?UTF-8?B?").size() + 2) % 4);
    }
    EXPECT_EQ(postrel::EncodeHeaderText("plain text"), "plain text");
}

TEST(MailMessage, DatesCarryTheZoneInHoursAndMinutes) {
    struct Case {
        int offset;
        const char* text;
    };
    const Case cases[] = {
        {0, "Sun, 27 Dec 2026 23:12:16 +0000"},
        {330, "Mon, 28 Dec 2026 04:42:16 +0530"},
        {-480, "Sun, 27 Dec 2026 15:12:16 -0800"},
        {-30, "Sun, 27 Dec 2026 22:42:16 -0030"},
    };
    for (const Case& c : cases) EXPECT_EQ(postrel::FormatMessageDate({kTime, c.offset}), c.text);
}

TEST(MimeMessage, Base64FollowsRfc2045) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {std::string("\xFF\xFE\xFD\x00", 4), "//79AA=="},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(postrel::CBase64::Encode(bytes), text);
}

TEST(MimeMessage, RelatedRootWithAlternativeInside) {
    CMIMEMessage message;
    CMIMEMessage::CMIMEPart* root = message.SetRootPart(postrel::kMultipartRelated);
    CMIMEMessage::CMIMEPart* alternative = root->AddChildPart(postrel::kMultipartAlternative, {}, 0);
    alternative->AddChildPart(postrel::kTextPlain, "plain", postrel::kEncodingByType);
    alternative->AddChildPart(postrel::kTextHtml, "<p>html</p>", postrel::kEncodingByType);
    std::string picture(100, '\x7F');
    root->AddChildPart(postrel::kImageGif, picture, postrel::kContentInMemory, "id_1", "dot.gif", picture.size());
    EXPECT_TRUE(HeaderOf(message).ends_with("X-Unsent: 1\r\nMIME-Version: 1.0\r\n"));

    const std::string b0 = "_0_.__.__Marbrook__Mailer__Part_Boundary_";
    const std::string b1 = "_1_.__.__Marbrook__Mailer__Part_Boundary_";
    const std::string line72 = postrel::CBase64::Encode(picture.substr(0, 54));
    const std::string line64 = postrel::CBase64::Encode(picture.substr(54));
    ASSERT_EQ(line72.size(), 72u);
    ASSERT_EQ(line64.size(), 64u);
    EXPECT_EQ(BodyOf(message),
              "Content-Type: multipart/related;\r\n\tboundary=" + b0 + "\r\n\r\n"
              "This is a multi-part message in MIME format.\r\n\r\n"
              "\r\n--" + b0 + "\r\n"
              "Content-Type: multipart/alternative;\r\n\tboundary=" + b1 + "\r\n\r\n"
              "\r\n--" + b1 + "\r\n"
              "Content-Type: text/plain\r\nContent-Transfer-Encoding: 7Bit\r\n\r\nplain\r\n"
              "\r\n--" + b1 + "\r\n"
              "Content-Type: text/html\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n<p>html</p>\r\n"
              "--" + b1 + "--\r\n"
              "\r\n--" + b0 + "\r\n"
              "Content-Type: image/gif;\r\n\tname=\"dot.gif\"\r\n"
              "Content-Transfer-Encoding: base64\r\nContent-ID: <id_1>\r\n\r\n" +
              line72 + "\r\n" + line64 + "\r\n\r\n"
              "--" + b0 + "--\r\n");
}

TEST(MimeMessage, PartsGoBelowAMixedRootTextInFront) {
    CMIMEMessage message;
    message.AddMIMEPart("data", postrel::kOctetStream, "id_2", "", postrel::kContentInMemory);
    message.AddMIMEPart("first", postrel::kTextPlain, "", "", postrel::kEncodingByType);
    message.AddMIMEPart("forced", postrel::kTextPlain, "", "", postrel::kEncodingQuotedPrintable);
    ASSERT_NE(message.Root(), nullptr);
    EXPECT_EQ(message.Root()->contentType, postrel::kMultipartMixed);
    ASSERT_EQ(message.Root()->children.size(), 3u);
    EXPECT_EQ(message.Root()->children[0]->content, "forced");
    EXPECT_EQ(message.Root()->children[1]->content, "first");
    std::string body = BodyOf(message);
    EXPECT_NE(body.find("Content-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\nforced"),
              std::string::npos);
    EXPECT_NE(body.find("Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n"
                        "Content-ID: <id_2>\r\n\r\nZGF0YQ==\r\n\r\n"),
              std::string::npos)
        << body;

    CMIMEMessage container;
    CMIMEMessage::CMIMEPart* root = container.AddMIMEPart("", postrel::kMultipartAlternative, "", "", 0);
    EXPECT_EQ(root, container.Root());
}

TEST(MimeMessage, PlainTextLinesAreBrokenAtTheirLastBlank) {
    struct Case {
        std::string text, wrapped;
    };
    const std::string word70(70, 'w');
    const Case cases[] = {
        {std::string(200, 'x'), std::string(200, 'x')},
        {word70 + " 123456   next", word70 + "\r\n123456   next"},
        {word70 + "   " + "1234567", word70 + "\r\n1234567"},
        {"short\r\n" + word70 + " 12345 78", "short\r\n" + word70 + " 12345\r\n78"},
        {std::string(80, 'y') + " tail", std::string(80, 'y') + "\r\ntail"},
    };
    for (const Case& c : cases) {
        CMIMEMessage message;
        message.SetRootPart(postrel::kTextPlain)->content = c.text;
        std::string body = BodyOf(message);
        const std::string header = "Content-Type: text/plain\r\nContent-Transfer-Encoding: 7Bit\r\n\r\n";
        ASSERT_EQ(body.rfind(header, 0), 0u);
        EXPECT_EQ(body.substr(header.size()), c.wrapped + "\r\n");
    }
}

TEST(MimeMessage, AFileThatCannotBeReadFailsTheBody) {
    CMIMEMessage message;
    message.AddMIMEPart("/no/such/picture.jpg", postrel::kImageJpeg, "id_1", "picture.jpg", 0);
    StringSink sink;
    std::string error;
    EXPECT_FALSE(message.WriteBody(sink, &error));
    EXPECT_EQ(error, "Could not read the picture /no/such/picture.jpg");
}

TEST(MimeMessage, AFailingSinkStopsTheWriting) {
    class FailingSink : public postrel::IMessageSink {
    public:
        bool Write(std::string_view) override { return ++writes < 3; }
        int writes = 0;
    } sink;
    CMIMEMessage message;
    message.AddMIMEPart("a", postrel::kTextPlain, "", "", 0);
    message.AddMIMEPart("b", postrel::kTextHtml, "", "", 0);
    std::string error;
    EXPECT_FALSE(message.WriteBody(sink, &error));
    EXPECT_EQ(sink.writes, 3);
    EXPECT_EQ(error, "The message could not be written");
}

}  // namespace

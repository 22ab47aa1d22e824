// The SMTP client against a real server (aiosmtpd) and against a scripted one for what a real
// server will not do: replies in pieces, refusals, dropped connections and silence.
#include <gtest/gtest.h>

#include <chrono>

#include "html_message.h"
#include "mail_test_support.h"
#include "message_file.h"
#include "smtp_client.h"

namespace {

using postrel::DeliveryReport;
using postrel::MailAccount;
using postrel_test::SmtpPeer;

constexpr postrel::SmtpTimeouts kQuick{2000, 2000, 2000, 2000};
constexpr postrel::SmtpTimeouts kImpatient{300, 300, 300, 300};

MailAccount AccountFor(const SmtpPeer& peer) {
    return {"127.0.0.1", "ann@example.com", peer.port()};
}

std::unique_ptr<postrel::CMIMEMessage> FixtureMessage(const std::string& to, const std::string& cc = {}) {
    std::string page;
    EXPECT_TRUE(postrel::ReadPage(postrel_test::FixturePage(), &page));
    return postrel::BuildHtmlMessage(page, to, cc, "Coast & country", postrel_test::FixtureFolder(),
                                     "ann@example.com");
}

// A message whose lines begin with dots and end in bare line feeds.
std::unique_ptr<postrel::CMIMEMessage> DottedMessage(const std::string& to) {
    auto message = std::make_unique<postrel::CMIMEMessage>();
    message->SetSender("ann@example.com");
    message->SetSubject("Dots");
    message->AddRecipientList(to, postrel::kRecipientTo);
    message->SetRootPart(postrel::kTextPlain)->content = ".\r\n.starts with a dot\nbare line feed\n..";
    message->SetDate({0, 0});
    message->BuildMessage();
    return message;
}

std::string Written(const postrel::CMailMessage& message) {
    postrel::StringSink sink;
    std::string error;
    EXPECT_TRUE(message.WriteMessage(sink, &error)) << error;
    return sink.text;
}

TEST(SmtpClient, ARealServerReceivesThePageWithItsPictures) {
    auto peer = SmtpPeer::Real();
    ASSERT_GT(peer->port(), 0);
    auto message = FixtureMessage("Bob <bob@example.com>", "carl@example.com");
    DeliveryReport report = postrel::SendMessageBySmtp(*message, AccountFor(*peer), kQuick);
    ASSERT_TRUE(report.sent) << report.error;
    EXPECT_EQ(report.error, "");
    ASSERT_EQ(peer->MessageCount(), 1);
    EXPECT_EQ(peer->Envelope(1), (std::vector<std::string>{"ann@example.com", "bob@example.com", "carl@example.com"}));
    // The server got the very bytes of the message, and a reader gets the page back from them.
    EXPECT_EQ(peer->Message(1), Written(*message) + "\r\n");
    postrel_test::ParsedMessage received = postrel_test::ParseWithPython(peer->MessageFile(1));
    ASSERT_TRUE(received.parsed) << received.output;
    EXPECT_EQ(received.structure.size(), 7u);
    EXPECT_EQ(received.subject, "Coast & country");
    EXPECT_NE(received.html.find("<img src=\"cid:marbrook_image_id_2\" width=\"24\""), std::string::npos);
    EXPECT_EQ(received.Part("marbrook_image_id_1"), qvtest::ReadFile(postrel_test::FixtureFolder() + "/dot.gif"));
    EXPECT_EQ(received.Part("marbrook_image_id_2"),
              qvtest::ReadFile(postrel_test::FixtureFolder() + "/pictures/harbour.jpg"));
}

TEST(SmtpClient, TheReceivedHeaderNamesExactlyTheGivenRecipients) {
    auto peer = SmtpPeer::Real();
    auto message = FixtureMessage("Smith, Anna <anna@example.com>; \"Lee, Bob\" <bob@example.com>",
                                  "M\xC3\xBCller, J\xC3\xB6rg <jo@example.com>;J. R. \"Doc\" Carl<carl@example.com>");
    DeliveryReport report = postrel::SendMessageBySmtp(*message, AccountFor(*peer), kQuick);
    ASSERT_TRUE(report.sent) << report.error;
    EXPECT_EQ(peer->Envelope(1), (std::vector<std::string>{"ann@example.com", "anna@example.com", "bob@example.com",
                                                           "jo@example.com", "carl@example.com"}));
    postrel_test::ParsedMessage received = postrel_test::ParseWithPython(peer->MessageFile(1));
    ASSERT_TRUE(received.parsed) << received.output;
    EXPECT_EQ(received.recipients, (std::vector<std::string>{
                                       "To\tSmith, Anna\tanna@example.com",
                                       "To\tLee, Bob\tbob@example.com",
                                       "Cc\tM\xC3\xBCller, J\xC3\xB6rg\tjo@example.com",
                                       "Cc\tJ. R. \"Doc\" Carl\tcarl@example.com",
                                   }));
}

TEST(SmtpClient, LinesWithDotsAndBareLineFeedsArriveIntact) {
    auto peer = SmtpPeer::Real();
    auto message = DottedMessage("bob@example.com");
    ASSERT_TRUE(postrel::SendMessageBySmtp(*message, AccountFor(*peer), kQuick).sent);
    std::string received = peer->Message(1);
    EXPECT_NE(received.find("\r\n\r\n.\r\n.starts with a dot\r\nbare line feed\r\n..\r\n"), std::string::npos)
        << received;
}

TEST(SmtpClient, ARefusedRecipientFailsTheDeliveryAndNothingIsSent) {
    auto peer = SmtpPeer::Real();
    auto message = FixtureMessage("bob@example.com;Rita <refused@example.com>");
    DeliveryReport report = postrel::SendMessageBySmtp(*message, AccountFor(*peer), kQuick);
    EXPECT_FALSE(report.sent);
    EXPECT_EQ(report.error,
              "Email fails <Coast & country> : 550:SMTP server error (recipient <refused@example.com>)"
              "A:<bob@example.com>,Rita <refused@example.com>");
    EXPECT_EQ(peer->MessageCount(), 0);
}

// One conversation with the scripted server.
struct Conversation {
    const char* what;
    std::vector<std::string> steps;
    bool sent;
    std::string error;
};

void PrintTo(const Conversation& conversation, std::ostream* out) {
    *out << conversation.what;
}

class ScriptedServer : public ::testing::TestWithParam<Conversation> {};

TEST_P(ScriptedServer, Conversation) {
    const Conversation& c = GetParam();
    auto peer = SmtpPeer::Scripted(c.steps);
    ASSERT_GT(peer->port(), 0);
    auto message = DottedMessage("bob@example.com");
    DeliveryReport report = postrel::SendMessageBySmtp(*message, AccountFor(*peer), kQuick);
    EXPECT_EQ(report.sent, c.sent);
    EXPECT_EQ(report.error, c.error);
    peer.reset();  // the transcript is complete once the peer has gone
}

const std::vector<std::string> kGreeting = {"send 220 peer.test\\r\\n", "line", "send 250 hello\\r\\n"};

std::vector<std::string> Steps(std::vector<std::string> steps, const std::vector<std::string>& before = kGreeting) {
    steps.insert(steps.begin(), before.begin(), before.end());
    return steps;
}

INSTANTIATE_TEST_SUITE_P(
    SmtpClient, ScriptedServer,
    ::testing::Values(
        Conversation{"greeting_not_220",
                     {"send 554 no service\\r\\n"},
                     false,
                     "Connection to 127.0.0.1 failed: Server didn't respond.."},
        Conversation{"greeting_not_smtp",
                     {"send HTTP/1.0 400 Bad Request\\r\\n"},
                     false,
                     "Connection to 127.0.0.1 failed: Server didn't respond.."},
        Conversation{"helo_refused",
                     {"send 220 peer.test\\r\\n", "line", "send 502 no\\r\\n"},
                     false,
                     "Connection to 127.0.0.1 failed: 502:SMTP server error."},
        Conversation{"sender_refused",
                     Steps({"line", "send 550 sender refused\\r\\n", "line", "send 221 bye\\r\\n"}),
                     false,
                     "Email fails <Dots> : 550:SMTP server errorA:<bob@example.com>"},
        Conversation{"recipient_forwarded",
                     Steps({"line", "send 250 ok\\r\\n", "line", "send 251 forwarded\\r\\n", "line",
                            "send 354 go\\r\\n", "data", "send 250 queued\\r\\n", "line", "send 221 bye\\r\\n"}),
                     true,
                     ""},
        Conversation{"data_refused",
                     Steps({"line", "send 250 ok\\r\\n", "line", "send 250 ok\\r\\n", "line",
                            "send 451 later\\r\\n"}),
                     false,
                     "Email fails <Dots> : 451:SMTP server not ready for dataA:<bob@example.com>"},
        Conversation{"message_refused",
                     Steps({"line", "send 250 ok\\r\\n", "line", "send 250 ok\\r\\n", "line", "send 354 go\\r\\n",
                            "data", "send 552 too big\\r\\n"}),
                     false,
                     "Email fails <Dots> : 552:SMTP server errorA:<bob@example.com>"},
        Conversation{"drop_during_the_envelope",
                     Steps({"line", "send 250 ok\\r\\n", "line", "close"}),
                     false,
                     "Email fails <Dots> : The server closed the connectionA:<bob@example.com>"},
        Conversation{"drop_after_the_data_was_accepted",
                     Steps({"line", "send 250 ok\\r\\n", "line", "send 250 ok\\r\\n", "line", "send 354 go\\r\\n",
                            "data", "send 250 queued\\r\\n", "close"}),
                     true,
                     ""},
        Conversation{"quit_refused_after_the_data_was_accepted",
                     Steps({"line", "send 250 ok\\r\\n", "line", "send 250 ok\\r\\n", "line", "send 354 go\\r\\n",
                            "data", "send 250 queued\\r\\n", "line", "send 500 what\\r\\n"}),
                     true,
                     ""},
        Conversation{"silent_after_the_data",
                     Steps({"line", "send 250 ok\\r\\n", "line", "send 250 ok\\r\\n", "line", "send 354 go\\r\\n",
                            "data", "sleep 4"}),
                     false,
                     "Email fails <Dots> : The server did not answer in timeA:<bob@example.com>"}),
    [](const ::testing::TestParamInfo<Conversation>& info) { return std::string(info.param.what); });

TEST(SmtpClient, MultiLineRepliesInPiecesAreReadWhole) {
    auto peer = SmtpPeer::Scripted({
        "send 220-peer.test ESMTP\\r\\n", "sleep 0.2", "send 220-still greeting\\r\\n220 ready\\r\\n", "line",
        "send 250-peer.test\\r\\n250-SIZE 1000\\r", "sleep 0.2", "send \\n250 HELP\\r\\n", "line",
        "send 2", "sleep 0.2", "send 50 ok\\r\\n", "line", "send 250 ok\\r\\n", "line",
        "send 354-go\\r\\n354 ahead\\r\\n", "data", "send 250-queued\\r\\n250 as 42\\r\\n", "line",
        "send 221 bye\\r\\n",
    });
    auto message = DottedMessage("bob@example.com");
    DeliveryReport report = postrel::SendMessageBySmtp(*message, AccountFor(*peer), kQuick);
    EXPECT_TRUE(report.sent) << report.error;
    // The message went as DATA wants it: dots doubled at line starts, every line ending in CR LF.
    std::string data = peer->Data();
    EXPECT_NE(data.find("\r\n\r\n..\r\n..starts with a dot\r\nbare line feed\r\n...\r\n"), std::string::npos) << data;
    std::vector<std::string> transcript = peer->Transcript();
    ASSERT_EQ(transcript.size(), 5u);
    EXPECT_EQ(transcript[0].rfind("HELO ", 0), 0u);
    EXPECT_EQ(transcript[1], "MAIL From: ann@example.com\r");
    EXPECT_EQ(transcript[2], "RCPT TO: <bob@example.com>\r");
    EXPECT_EQ(transcript[3], "DATA\r");
    EXPECT_EQ(transcript[4], "QUIT\r");
}

TEST(SmtpClient, ARefusedRecipientStopsBeforeTheData) {
    auto peer = SmtpPeer::Scripted(Steps({"line", "send 250 ok\\r\\n", "line", "send 250 ok\\r\\n", "line",
                                          "send 550-no such\\r\\n550 user\\r\\n", "line", "send 221 bye\\r\\n"}));
    auto message = DottedMessage("bob@example.com;eve@example.com");
    DeliveryReport report = postrel::SendMessageBySmtp(*message, AccountFor(*peer), kQuick);
    EXPECT_FALSE(report.sent);
    EXPECT_NE(report.error.find("550:SMTP server error (recipient <eve@example.com>)"), std::string::npos);
    std::vector<std::string> transcript = peer->Transcript();
    ASSERT_EQ(transcript.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(transcript.begin() + 1, transcript.end()),
              (std::vector<std::string>{"MAIL From: ann@example.com\r", "RCPT TO: <bob@example.com>\r",
                                        "RCPT TO: <eve@example.com>\r", "QUIT\r"}));
}

TEST(SmtpClient, EveryWaitEnds) {
    // A server that never greets.
    auto silent = SmtpPeer::Scripted({"sleep 10"});
    auto message = DottedMessage("bob@example.com");
    auto start = std::chrono::steady_clock::now();
    DeliveryReport report = postrel::SendMessageBySmtp(*message, AccountFor(*silent), kImpatient);
    EXPECT_FALSE(report.sent);
    EXPECT_EQ(report.error, "Connection to 127.0.0.1 failed: Server didn't respond..");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(SmtpClient, NothingListening) {
    auto peer = SmtpPeer::Scripted({"close"});
    MailAccount account = AccountFor(*peer);
    peer.reset();
    auto message = DottedMessage("bob@example.com");
    DeliveryReport report = postrel::SendMessageBySmtp(*message, account, kQuick);
    EXPECT_FALSE(report.sent);
    EXPECT_EQ(report.error, "Connection to 127.0.0.1 failed: Unable to connect to server.");
}

TEST(SmtpClient, OnlyAConnectedClientSends) {
    postrel::CSMTP smtp("127.0.0.1", 1, kQuick);
    auto message = DottedMessage("bob@example.com");
    EXPECT_FALSE(smtp.SendMailMessage(*message));
    EXPECT_EQ(smtp.GetLastErrorText(), "Must be connected");
    EXPECT_TRUE(smtp.Quit());
}

TEST(SmtpClient, AddressesCannotAddCommands) {
    struct Case {
        std::string sender;
        std::string recipient;
        std::vector<std::string> commands;  // what the server receives after HELO
    };
    const Case cases[] = {
        {"ann@example.com", "bob@example.com>\r\nRCPT TO: <eve@example.com",
         {"MAIL From: ann@example.com\r", "QUIT\r"}},
        {"ann@example.com\r\nRCPT TO: <eve@example.com>", "bob@example.com", {"QUIT\r"}},
    };
    for (const Case& c : cases) {
        auto peer = SmtpPeer::Scripted(Steps({"line", "send 250 ok\\r\\n", "line", "send 221 bye\\r\\n"}));
        auto message = DottedMessage("");
        message->SetSender(c.sender);
        message->AddOneRecipient(c.recipient, "", postrel::kRecipientTo);
        DeliveryReport report = postrel::SendMessageBySmtp(*message, AccountFor(*peer), kQuick);
        EXPECT_FALSE(report.sent);
        EXPECT_NE(report.error.find("is not valid"), std::string::npos) << report.error;
        std::vector<std::string> transcript = peer->Transcript();
        ASSERT_FALSE(transcript.empty());
        EXPECT_EQ(std::vector<std::string>(transcript.begin() + 1, transcript.end()), c.commands) << c.sender;
    }
}

}  // namespace

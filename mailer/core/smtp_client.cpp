#include "smtp_client.h"

#include <unistd.h>

#include <climits>
#include <cstdio>

namespace postrel {

namespace {

struct ExpectedReply {
    int code;
    const char* text;
};
constexpr ExpectedReply kSmtpReplyTable[] = {
    {250, "SMTP server error"},
    {220, "SMTP server not available"},
    {354, "SMTP server not ready for data"},
    {221, "SMTP server didn't terminate session"},
};
// A recipient may also be taken for forwarding.
constexpr int kRecipientForwarded = 251;

constexpr size_t kSendBlock = 64 * 1024;

std::string LocalHostName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0 || !name[0]) return "localhost";
    return std::string(name).substr(0, 80);
}

// An address that cannot change the command it stands in.
bool IsPlainAddress(std::string_view address) {
    for (unsigned char c : address) {
        if (c < 0x20 || c == 0x7F || c == '<' || c == '>') return false;
    }
    return true;
}

std::string StatusText(qv::NetStatus status) {
    switch (status) {
        case qv::NetStatus::TimedOut: return "The server did not answer in time";
        case qv::NetStatus::Closed: return "The server closed the connection";
        case qv::NetStatus::Interrupted: return "Sending was cancelled";
        default: return "Socket Error";
    }
}

// The message as the data of the DATA command: line feeds made CR LF, and a line that begins
// with "." gets one more in front. Sent in blocks as it is written.
class DataSink : public IMessageSink {
public:
    DataSink(qv::TcpConnection& socket, int timeoutMs) : socket_(socket), timeoutMs_(timeoutMs) {
        buffer_.reserve(kSendBlock + 2);
    }

    bool Write(std::string_view bytes) override {
        for (char c : bytes) {
            if (c == '\n' && !afterCr_) buffer_ += '\r';
            if (c == '.' && atLineStart_) buffer_ += '.';
            buffer_ += c;
            afterCr_ = c == '\r';
            atLineStart_ = c == '\n';
            if (buffer_.size() >= kSendBlock && !Flush()) return false;
        }
        return true;
    }

    bool Flush() {
        status = socket_.SendAll(buffer_, timeoutMs_);
        buffer_.clear();
        return status == qv::NetStatus::Ok;
    }

    qv::NetStatus status = qv::NetStatus::Ok;

private:
    qv::TcpConnection& socket_;
    int timeoutMs_;
    std::string buffer_;
    bool afterCr_ = false;
    bool atLineStart_ = true;
};

}  // namespace

CSMTP::CSMTP(std::string server, int port, SmtpTimeouts timeouts)
    : server_(std::move(server)), port_(port), timeouts_(timeouts) {}

CSMTP::~CSMTP() {
    Quit();
}

bool CSMTP::Fail(std::string error) {
    lastError_ = std::move(error);
    return false;
}

void CSMTP::Disconnect() {
    socket_.Close();
    replies_ = SmtpReplyReader();
    connected_ = false;
}

bool CSMTP::SendText(std::string_view text) {
    qv::NetStatus status = socket_.SendAll(text, timeouts_.sendMs);
    return status == qv::NetStatus::Ok || Fail(StatusText(status));
}

bool CSMTP::ExpectReply(Step step, int timeoutMs, SmtpReply* received) {
    SmtpReply reply;
    for (;;) {
        SmtpReplyReader::State state = replies_.Next(&reply);
        if (state == SmtpReplyReader::State::Complete) break;
        if (state == SmtpReplyReader::State::Malformed) return Fail("The server's reply is not SMTP");
        char buffer[1024];
        size_t count = 0;
        qv::NetStatus status = socket_.Receive(buffer, sizeof buffer, &count, timeoutMs);
        if (status == qv::NetStatus::Ok && count == 0) status = qv::NetStatus::Closed;
        if (status != qv::NetStatus::Ok) return Fail(StatusText(status));
        replies_.Feed(std::string_view(buffer, count));
    }
    if (received) *received = reply;
    const ExpectedReply& expected = kSmtpReplyTable[step];
    if (reply.code == expected.code) return true;
    char error[256];
    std::snprintf(error, sizeof error, "%d:%s", reply.code, expected.text);
    return Fail(error);
}

bool CSMTP::ConnectToServer() {
    if (connected_) return true;
    if (port_ < 1 || port_ > 65535) return Fail("Unable to connect to server");
    qv::NetStatus status = socket_.Connect(server_, static_cast<uint16_t>(port_), timeouts_.connectMs);
    if (status != qv::NetStatus::Ok) {
        Disconnect();
        return Fail("Unable to connect to server");
    }
    if (!ExpectReply(kGreeting, timeouts_.replyMs)) {
        Disconnect();
        return Fail("Server didn't respond.");
    }
    if (!SendText("HELO " + LocalHostName() + "\r\n") || !ExpectReply(kCommand, timeouts_.replyMs)) {
        Disconnect();
        return false;
    }
    connected_ = true;
    return true;
}

bool CSMTP::PrepareMessage(CMailMessage& message) {
    message.BuildMessage();
    return true;
}

bool CSMTP::SendMailMessage(CMailMessage& message) {
    if (!connected_) return Fail("Must be connected");
    if (!message.IsBuilt() && !PrepareMessage(message)) return false;
    return SendMail(message);
}

bool CSMTP::SendMail(CMailMessage& message) {
    if (!connected_) return Fail("Must be connected");
    if (!IsPlainAddress(message.GetSender())) return Fail("The sender's address is not valid");
    if (message.GetRecipientCount() == 0) return Fail("The message has no recipients");
    if (!SendText("MAIL From: " + message.GetSender() + "\r\n") || !ExpectReply(kCommand, timeouts_.replyMs)) {
        return false;
    }
    for (int i = 0; i < message.GetRecipientCount(); ++i) {
        std::string address;
        message.GetRecipient(i, &address, nullptr, nullptr);
        if (!IsPlainAddress(address)) return Fail("The address <" + address + "> is not valid");
        SmtpReply reply;
        if (!SendText("RCPT TO: <" + address + ">\r\n")) return false;
        if (ExpectReply(kCommand, timeouts_.replyMs, &reply)) continue;
        if (reply.code == kRecipientForwarded) {
            lastError_ = "OK";
            continue;
        }
        // A refused recipient stops the delivery, so that the user can mend the address and send
        // to everyone once.
        if (reply.code != 0) lastError_ += " (recipient <" + address + ">)";
        return false;
    }
    if (!SendText("DATA\r\n") || !ExpectReply(kData, timeouts_.replyMs)) return false;

    DataSink data(socket_, timeouts_.sendMs);
    std::string error;
    if (!message.WriteMessage(data, &error) || !data.Flush()) {
        // Without the end mark the server drops what it received of the message.
        Disconnect();
        return Fail(data.status != qv::NetStatus::Ok ? StatusText(data.status) : error);
    }
    return SendText("\r\n.\r\n") && ExpectReply(kCommand, timeouts_.dataEndMs);
}

bool CSMTP::Quit() {
    if (!connected_) {
        Disconnect();
        return true;
    }
    bool said = SendText("QUIT\r\n") && ExpectReply(kQuit, timeouts_.replyMs);
    Disconnect();
    return said;
}

DeliveryReport SendMessageBySmtp(CMailMessage& message, const MailAccount& account, const SmtpTimeouts& timeouts,
                                 const std::atomic<bool>* cancel) {
    DeliveryReport report;
    CSMTP smtp(account.server, account.port, timeouts);
    smtp.SetCancelFlag(cancel);
    if (!smtp.ConnectToServer()) {
        report.error = "Connection to " + account.server + " failed: " + smtp.GetLastErrorText() + ".";
        return report;
    }
    if (!smtp.SendMailMessage(message)) {
        std::string text = "Email fails <" + message.GetSubject() + "> : " + smtp.GetLastErrorText() + "A:";
        for (int i = 0; i < message.GetRecipientCount(); ++i) {
            std::string address, name;
            message.GetRecipient(i, &address, &name, nullptr);
            if (i > 0) text += ",";
            text += name + "<" + address + ">";
        }
        report.error = text;
        return report;
    }
    // The server has taken the message; a failed goodbye does not undo that.
    report.sent = true;
    smtp.Quit();
    return report;
}

}  // namespace postrel

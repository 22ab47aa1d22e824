// The SMTP client: delivers one built message to the account's server over plain TCP:
// greeting, HELO, envelope, DATA with the dot-stuffed message, QUIT.
//
// Every reply is read whole, also when it spans several lines or arrives in pieces, and every
// reply is checked, each recipient's too. Every wait has a time-out. The message is streamed into
// the connection as it is written, so its pictures are never all in memory. A message counts as
// sent once the server accepted its data; what happens at QUIT does not change that.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "mail_account.h"
#include "mime_message.h"
#include "net.h"
#include "smtp_reply.h"

namespace postrel {

struct SmtpTimeouts {
    int connectMs = 30000;
    int replyMs = 60000;     // each reply but the one that ends the data
    int dataEndMs = 300000;  // the server may check the whole message before it answers
    int sendMs = 60000;      // each wait for room to send
};

class CSMTP {
public:
    CSMTP(std::string server, int port, SmtpTimeouts timeouts = {});
    // Says goodbye to the server when still connected.
    virtual ~CSMTP();
    CSMTP(const CSMTP&) = delete;
    CSMTP& operator=(const CSMTP&) = delete;

    bool ConnectToServer();
    // Builds the message when it was not built yet, then sends it.
    bool SendMailMessage(CMailMessage& message);
    // True when not connected, or when the server said goodbye; the connection is closed either way.
    bool Quit();

    // While *cancel is true every wait ends at once and the delivery fails; null for none.
    void SetCancelFlag(const std::atomic<bool>* cancel) { socket_.SetCancelFlag(cancel); }

    const std::string& GetLastErrorText() const { return lastError_; }
    const std::string& GetServer() const { return server_; }
    int GetPort() const { return port_; }

protected:
    virtual bool PrepareMessage(CMailMessage& message);
    virtual bool SendMail(CMailMessage& message);

private:
    // The steps whose replies are checked, as indices of the reply table.
    enum Step { kCommand = 0, kGreeting = 1, kData = 2, kQuit = 3 };

    // Reads one whole reply and checks its code; *reply receives it.
    bool ExpectReply(Step step, int timeoutMs, SmtpReply* reply = nullptr);
    bool SendText(std::string_view text);
    bool Fail(std::string error);
    void Disconnect();

    std::string server_;
    int port_;
    SmtpTimeouts timeouts_;
    std::string lastError_ = "OK";
    bool connected_ = false;
    qv::TcpConnection socket_;
    SmtpReplyReader replies_;
};

// What became of a delivery: whether the server took the message, and the text to show the user
// with the error icon when it did not.
struct DeliveryReport {
    bool sent = false;
    std::string error;
};

// Delivers a built message to the account's server; a raised cancel flag ends it.
DeliveryReport SendMessageBySmtp(CMailMessage& message, const MailAccount& account, const SmtpTimeouts& timeouts = {},
                                 const std::atomic<bool>* cancel = nullptr);

}  // namespace postrel

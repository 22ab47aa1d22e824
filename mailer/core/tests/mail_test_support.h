// Helpers of the mailer tests: reading a message back with Python's email package, and the
// fixture page with its pictures.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "test_support.h"

namespace postrel_test {

// What Python's email package reads from a message file: the part tree, the subject, the
// addresses of the To and Cc headers, the decoded HTML and plain texts and each embedded part by
// its content id.
struct ParsedMessage {
    bool parsed = false;
    std::string output;                  // what the parser said
    std::vector<std::string> structure;  // "depth\tcontent type\tcontent id\tfile name" per part
    std::string subject;
    std::vector<std::string> recipients;  // "header\tdisplay name\taddress" per address, To before Cc
    std::string html;
    std::string plain;
    std::map<std::string, std::string> parts;  // decoded bytes by content id

    std::string Part(const std::string& contentId) const {
        auto part = parts.find(contentId);
        return part == parts.end() ? "(no part)" : part->second;
    }
};
ParsedMessage ParseWithPython(const std::string& messageFile);

// An SMTP peer run by Python on 127.0.0.1 for the lifetime of the object (see smtp_peer.py): the
// real server aiosmtpd, or a server that follows a script of steps.
class SmtpPeer {
public:
    static std::unique_ptr<SmtpPeer> Real();
    static std::unique_ptr<SmtpPeer> Scripted(const std::vector<std::string>& steps);
    ~SmtpPeer();
    SmtpPeer(const SmtpPeer&) = delete;
    SmtpPeer& operator=(const SmtpPeer&) = delete;

    int port() const { return port_; }
    // The real server's message n (from 1) as it received it, and its envelope lines.
    std::string Message(int n) const { return qvtest::ReadFile(folder_ / (std::to_string(n) + ".eml")); }
    std::string MessageFile(int n) const { return folder_ / (std::to_string(n) + ".eml"); }
    std::vector<std::string> Envelope(int n) const;
    int MessageCount() const;
    // The scripted server's lines received, and the data of its DATA step.
    std::vector<std::string> Transcript() const;
    std::string Data() const;

private:
    explicit SmtpPeer(const std::vector<std::string>& arguments);

    qvtest::TempFolder folder_;
    int pid_ = -1;
    int port_ = 0;
};

// A settings hive that cannot be written, for the lifetime of the object: its folder is a regular
// file, in which no one (root included) can make the store.
class UnwritableHive {
public:
    UnwritableHive();

private:
    qvtest::TempFolder folder_;
    qvtest::ScopedVariable variable_;
};

// Line ends as CR LF: how a text comes back out of a mail message, whatever it was written with.
std::string WithCrLf(const std::string& text);

// The fixture page folder of the source tree.
std::string FixturePage();
std::string FixtureFolder();

}  // namespace postrel_test

#include "mail_test_support.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace postrel_test {

ParsedMessage ParseWithPython(const std::string& messageFile) {
    ParsedMessage message;
    qvtest::TempFolder out;
    qvtest::ProgramRun run =
        qvtest::RunCapturing("/usr/bin/python3", {POSTREL_TESTS_FOLDER "/parse_message.py", messageFile, out.path()});
    message.output = run.output;
    message.parsed = run.exitCode == 0;
    if (!message.parsed) return message;
    for (const std::string& name : qvtest::ListTree(out.path())) {
        std::string bytes = qvtest::ReadFile(out / name);
        if (name == "structure") {
            message.structure = qvtest::Lines(bytes);
        } else if (name == "subject") {
            message.subject = bytes;
        } else if (name == "recipients") {
            message.recipients = qvtest::Lines(bytes);
        } else if (name == "html") {
            message.html = bytes;
        } else if (name == "plain") {
            message.plain = bytes;
        } else {
            message.parts[name] = bytes;
        }
    }
    return message;
}

SmtpPeer::SmtpPeer(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {"/usr/bin/python3", POSTREL_TESTS_FOLDER "/smtp_peer.py"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    all.insert(all.begin() + 3, folder_.path());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return;
    pid_ = pid;
    for (int waited = 0; waited < 300 && !qvtest::Exists(folder_ / "port"); ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (qvtest::Exists(folder_ / "port")) port_ = std::stoi(qvtest::ReadFile(folder_ / "port"));
}

std::unique_ptr<SmtpPeer> SmtpPeer::Real() {
    return std::unique_ptr<SmtpPeer>(new SmtpPeer({"real"}));
}

std::unique_ptr<SmtpPeer> SmtpPeer::Scripted(const std::vector<std::string>& steps) {
    qvtest::TempFolder scriptFolder;
    std::string script;
    for (const std::string& step : steps) script += step + "\n";
    std::string path = scriptFolder / "script";
    qvtest::WriteFile(path, script);
    // The peer reads its script before it announces its port.
    return std::unique_ptr<SmtpPeer>(new SmtpPeer({"scripted", path}));
}

SmtpPeer::~SmtpPeer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

std::vector<std::string> SmtpPeer::Envelope(int n) const {
    return qvtest::Lines(qvtest::ReadFile(folder_ / (std::to_string(n) + ".envelope")));
}

int SmtpPeer::MessageCount() const {
    int count = 0;
    while (qvtest::Exists(folder_ / (std::to_string(count + 1) + ".envelope"))) ++count;
    return count;
}

std::vector<std::string> SmtpPeer::Transcript() const {
    if (!qvtest::Exists(folder_ / "transcript")) return {};
    return qvtest::Lines(qvtest::ReadFile(folder_ / "transcript"));
}

std::string SmtpPeer::Data() const {
    return qvtest::Exists(folder_ / "data") ? qvtest::ReadFile(folder_ / "data") : std::string();
}

namespace {

std::string RegularFile(const std::string& path) {
    qvtest::WriteFile(path, "not a folder\n");
    return path;
}

}  // namespace

UnwritableHive::UnwritableHive() : variable_("QUIVERA_HIVE_DIR", RegularFile(folder_ / "settings")) {}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n' || text[i] == '\r') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string FixtureFolder() {
    return POSTREL_TESTS_FOLDER "/fixtures/page";
}

std::string FixturePage() {
    return FixtureFolder() + "/page.html";
}

}  // namespace postrel_test

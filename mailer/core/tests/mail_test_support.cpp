#include "mail_test_support.h"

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

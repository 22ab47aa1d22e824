#include "process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "paths.h"
#include "test_support.h"

namespace {

using qvtest::TempFolder;

// What the probe recorded: its working folder and its arguments.
struct ProbeRecord {
    std::string folder;
    std::vector<std::string> arguments;
};

ProbeRecord ParseRecord(const std::string& bytes) {
    ProbeRecord record;
    size_t start = 0;
    bool first = true;
    for (size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
        std::string field = bytes.substr(start, end - start);
        if (first) record.folder = field;
        else record.arguments.push_back(field);
        first = false;
    }
    return record;
}

// A detached program writes its record some time after StartProgram returns.
std::string WaitForFile(const std::string& path) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!qvtest::Exists(path) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return qvtest::Exists(path) ? qvtest::ReadFile(path) : std::string();
}

std::string RealPath(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    std::string result = resolved ? resolved : path;
    free(resolved);
    return result;
}

void WriteScript(const std::string& path, const std::string& text) {
    qvtest::WriteFile(path, text);
    chmod(path.c_str(), 0755);
}

TEST(SplitCommandLine, FollowsTheWindowsRules) {
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", {}},
        {"  \t ", {}},
        {"a b\t c", {"a", "b", "c"}},
        {"-l -s \"My album\" page.html", {"-l", "-s", "My album", "page.html"}},
        {"C:\\Album\\index.html", {"C:\\Album\\index.html"}},
        {"a\\\"b", {"a\"b"}},
        {"\"a\\\\\" b", {"a\\", "b"}},
        {"a\\\\\\\"b", {"a\\\"b"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"\" x", {"", "x"}},
        {"pre\"quoted part\"post", {"prequoted partpost"}},
        {"\"never closed text", {"never closed text"}},
        {"-o out.eml\r\n", {"-o", "out.eml"}},
        {"one\ntwo", {"one", "two"}},
        {"$(rm -rf x) `id` ; |", {"$(rm", "-rf", "x)", "`id`", ";", "|"}},
        {"trailing\\", {"trailing\\"}},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::SplitCommandLine(c.text), c.expected) << c.text;
}

TEST(RunProgram, AnswersTheExitStatus) {
    TempFolder temp;
    qvtest::ScopedVariable output("PROBE_OUTPUT", temp / "record");
    qvtest::ScopedVariable code("PROBE_EXIT", "7");
    EXPECT_EQ(qv::RunProgram(PROBE_PATH, {"one", "two words", "$HOME", "*"}, temp.path()), 7);
    ProbeRecord record = ParseRecord(qvtest::ReadFile(temp / "record"));
    EXPECT_EQ(record.folder, RealPath(temp.path()));
    EXPECT_EQ(record.arguments, (std::vector<std::string>{"one", "two words", "$HOME", "*"}));
}

TEST(RunProgram, FailsForWhatCannotStart) {
    TempFolder temp;
    qvtest::WriteFile(temp / "not-executable", "#!/bin/sh\n");
    EXPECT_EQ(qv::RunProgram(temp / "missing", {}), -1);
    EXPECT_EQ(qv::RunProgram(temp / "not-executable", {}), -1);
    EXPECT_EQ(qv::RunProgram("no-such-program-anywhere", {}), -1);
    EXPECT_EQ(qv::RunProgram(PROBE_PATH, {}, temp / "no-such-folder"), -1);
}

TEST(StartProgram, StartsDetachedWithTheArgumentsAsGiven) {
    TempFolder temp;
    qvtest::ScopedVariable output("PROBE_OUTPUT", temp / "record");
    qvtest::ScopedVariable code("PROBE_EXIT", "3");
    ASSERT_TRUE(qv::StartProgram(PROBE_PATH, {"a \"quoted\" text", "", "x;y|z"}, temp.path()));
    ProbeRecord record = ParseRecord(WaitForFile(temp / "record"));
    EXPECT_EQ(record.folder, RealPath(temp.path()));
    EXPECT_EQ(record.arguments, (std::vector<std::string>{"a \"quoted\" text", "", "x;y|z"}));
    // The program is not this process's child, so there is nothing to reap.
    int status = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(StartProgram, FailsForWhatCannotStart) {
    TempFolder temp;
    EXPECT_FALSE(qv::StartProgram(temp / "missing", {}));
    EXPECT_FALSE(qv::StartProgram("no-such-program-anywhere", {}));
    EXPECT_FALSE(qv::StartProgram(PROBE_PATH, {}, temp / "no-such-folder"));
}

TEST(FindProgram, SearchesPathAndSkipsEmptyEntries) {
    TempFolder temp;
    WriteScript(temp / "bin/tool", "#!/bin/sh\n");
    WriteScript(temp / "tool", "#!/bin/sh\n");
    qv::CreateFolders(temp / "empty");
    std::string previous = RealPath(".");
    ASSERT_EQ(chdir(temp.path().c_str()), 0);
    {
        qvtest::ScopedVariable path("PATH", ":" + (temp / "empty") + "::" + (temp / "bin"));
        EXPECT_EQ(qv::FindProgram("tool"), temp / "bin/tool");
        EXPECT_EQ(qv::FindProgram("missing"), "");
        EXPECT_EQ(qv::FindProgram("bin/tool"), "");
    }
    {
        qvtest::ScopedVariable path("PATH", ":");  // only the current folder, which is never searched
        EXPECT_EQ(qv::FindProgram("tool"), "");
    }
    ASSERT_EQ(chdir(previous.c_str()), 0);
}

TEST(ShellOpen, RunsXdgOpenAndReportsItsResult) {
    TempFolder temp;
    {
        qvtest::ShellOpenRecorder opener;
        EXPECT_TRUE(qv::ShellOpen("/album/index.html", temp.path()));
        EXPECT_EQ(opener.Opened(), std::vector<std::string>{"/album/index.html"});
        EXPECT_EQ(opener.Folders(), std::vector<std::string>{RealPath(temp.path())});
    }
    qvtest::ShellOpenRecorder failing(1);
    EXPECT_FALSE(qv::ShellOpen("broken"));
    EXPECT_EQ(failing.Opened(), std::vector<std::string>{"broken"});
    EXPECT_EQ(failing.Folders(), std::vector<std::string>{RealPath(".")});
}

TEST(ShellOpen, FailsWithoutXdgOpen) {
    TempFolder temp;
    qvtest::ScopedVariable path("PATH", temp.path());
    EXPECT_FALSE(qv::ShellOpen("/album/index.html"));
}

}  // namespace

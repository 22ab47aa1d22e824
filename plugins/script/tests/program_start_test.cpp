// Scripts starting programs and loading native modules: the e-mail sender and the module live in
// the test program's folder, as they live in the host program's.
#include <gtest/gtest.h>

#include "paths.h"
#include "script_host.h"
#include "recording_host.h"
#include "script_run.h"
#include "tessary_test_support.h"

namespace {

using tessary_test::FileText;
using tessary_test::WaitForRecord;

class ProgramStartTest : public ::testing::Test {
protected:
    int Generate(const std::string& body) {
        script = tessary_test::WriteScript(templates, "album.lua", "function GenerateAlbum()\n" + body + "\nend");
        return tessary::RunGenerateAlbum(script, &host);
    }
    std::string Log() const { return FileText(tessary::ScriptLogPath(script)); }

    qvtest::ShellOpenRecorder shell;
    qvtest::TempFolder templates;
    qvtest::TempFolder album;
    qvtest::RecordingHost host{album.path()};
    std::string script;
};

TEST_F(ProgramStartTest, LaunchEmlStartsTheMailerOnTheFilesText) {
    qvtest::ScopedVariable output("PROBE_OUTPUT", album / "record");
    std::string commandFile = album / "mail.txt";
    // The file is still open when LaunchEml reads it: what was written must already be there.
    EXPECT_EQ(Generate("LoadIO() local f = io.open('" + commandFile + "', 'w')\n"
                       "f:write('-l -s \"My album\" \"C:\\\\Album\\\\index.html\" $HOME;x\\r\\n')\n"
                       "LaunchEml('" + commandFile + "')"),
              0)
        << Log();
    std::vector<std::string> record = WaitForRecord(album / "record");
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(std::vector<std::string>(record.begin() + 1, record.end()),
              (std::vector<std::string>{"-l", "-s", "My album", "C:\\Album\\index.html", "$HOME;x"}));
}

TEST_F(ProgramStartTest, LaunchEmlChecksItsArguments) {
    EXPECT_EQ(Generate("LaunchEml()\nLaunchEml('" + (album / "missing.txt") + "')"), 0);
    EXPECT_EQ(Log(), script + "(2):\terror: 'LaunchEml' : function does not take 0 parameters\nerrors in file " + script);
}

TEST_F(ProgramStartTest, LoadCustomImportsAModule) {
    struct Case {
        const char* what;
        std::string name;
    };
    const Case cases[] = {
        {"a full path", CUSTOM_MODULE_PATH},
        {"a name in the program's folder", qv::FileName(CUSTOM_MODULE_PATH)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Generate("LoadBase() LoadIO()\n"
                           "local count = select('#', LoadCustom('" + c.name + "'))\n"
                           "local value = LoadCustom('" + c.name + "')\n"
                           "local missing = select('#', LoadCustom('" + (album / "no-module.so") + "'))\n"
                           "local f = io.open('" + (album / "result") + "', 'w')\n"
                           "f:write(count, ' ', value, ' ', FromModule(), ' ', missing) f:close()"),
                  0)
            << Log();
        EXPECT_EQ(FileText(album / "result"), "1 7 module function 0");
    }
}

}  // namespace

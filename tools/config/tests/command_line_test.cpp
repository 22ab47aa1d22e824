// The command line as the file manager and the plug-in installers write it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line.h"

namespace {

using knobwell::Command;
using knobwell::Job;
using knobwell::ParseCommandLine;

struct LineCase {
    std::vector<std::string> arguments;
    Job job;
    bool silent;
    std::string file;
};

class CommandLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLine, ChoosesTheJob) {
    const LineCase& line = GetParam();
    const Command command = ParseCommandLine(line.arguments);
    EXPECT_EQ(command.job, line.job);
    EXPECT_EQ(command.silent, line.silent);
    EXPECT_EQ(command.file, line.file);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLine,
    ::testing::Values(LineCase{{}, Job::ShowSheet, false, ""},
                      LineCase{{"/home/ann/Blue.thm"}, Job::InstallFile, false, "/home/ann/Blue.thm"},
                      LineCase{{"-s", "/home/ann/Blue.THM"}, Job::InstallFile, true, "/home/ann/Blue.THM"},
                      LineCase{{"-S", "info.Td"}, Job::InstallFile, true, "info.Td"},
                      // Paths are never switches, whatever they hold.
                      LineCase{{"/usr/local/cache/x.thm"}, Job::InstallFile, false, "/usr/local/cache/x.thm"},
                      LineCase{{"/u/c/x.thm"}, Job::InstallFile, false, "/u/c/x.thm"},
                      LineCase{{"/home/ann/Ann's theme.thm"}, Job::InstallFile, false, "/home/ann/Ann's theme.thm"},
                      LineCase{{"\"quoted\".td"}, Job::InstallFile, false, "\"quoted\".td"},
                      LineCase{{"-s"}, Job::Nothing, true, ""},
                      LineCase{{"-x"}, Job::Nothing, false, ""},
                      LineCase{{"notes.txt"}, Job::ShowSheet, false, ""},
                      LineCase{{"-u"}, Job::ShowSheet, false, ""},
                      LineCase{{"-c", "-u"}, Job::UninstallPlugins, false, ""},
                      LineCase{{"-s", "-u", "-c"}, Job::UninstallPlugins, true, ""},
                      // "-u" and "-c" are case-sensitive.
                      LineCase{{"-U", "-C"}, Job::Nothing, false, ""},
                      LineCase{{"-u", "/c"}, Job::ShowSheet, false, ""},
                      LineCase{{"-i"}, Job::Nothing, false, ""},
                      LineCase{{"-i", "-s"}, Job::Nothing, false, ""}));

TEST(PluginCommandLine, TakesThePluginItsFolderAndItsTemplates) {
    const Command command = ParseCommandLine({"-I", "-s", "/opt/lib/libwebloom.so", "/opt/themes", "/a/Blue/info.td",
                                              "", "/b/It's red/info.td"});
    EXPECT_EQ(command.job, Job::InstallPlugin);
    EXPECT_FALSE(command.silent);  // the second "-s" does not make it silent
    EXPECT_EQ(command.pluginPath, "/opt/lib/libwebloom.so");
    EXPECT_EQ(command.templateFolder, "/opt/themes");
    EXPECT_EQ(command.templates, (std::vector<std::string>{"/a/Blue/info.td", "/b/It's red/info.td"}));

    const Command folderOnly = ParseCommandLine({"-s", "-i", "/opt/lib/libwebloom.so", "/opt/themes"});
    EXPECT_EQ(folderOnly.job, Job::InstallPlugin);
    EXPECT_TRUE(folderOnly.silent);
    EXPECT_TRUE(folderOnly.templates.empty());
}

TEST(PluginCommandLine, ArgvSkipsTheProgramName) {
    const char* argv[] = {"knobwell", "-c", "-u", nullptr};
    EXPECT_EQ(ParseCommandLine(3, argv).job, Job::UninstallPlugins);
}

}  // namespace

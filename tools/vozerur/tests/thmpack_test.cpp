// thmpack run as a program on real folders; packages compared byte for byte with the layout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "package_bytes.h"
#include "thmpack_run.h"
#include "test_support.h"
#include "theme_package.h"

namespace {

using qvtest::ReadFile;
using qvtest::TempFolder;
using qvtest::WriteFile;
using thmtest::Binary;
using thmtest::RunThmpack;
using thmtest::ThmpackRun;
using testing::HasSubstr;
using testing::Not;

// An info.td padded with a comment to exactly length bytes.
std::string Description(size_t length) {
    std::string text = "[General]\r\nName=Blue\r\nPluginName=HTML\r\nDescription=Blue skies\r\nPluginVersion=1.6\r\n;";
    text.resize(length - 2, 'x');
    return text + "\r\n";
}

TEST(Thmpack, WritesHeaderAndRecordsInSortedOrder) {
    TempFolder temp;
    const std::string info = Description(300), index = Binary(1000), picture = Binary(5000);
    // Created out of order so that the listing order of the folder need not be the sorted one.
    WriteFile(temp / "img/a.jpg", picture);
    WriteFile(temp / "info.td", info);
    WriteFile(temp / "index.htm", index);

    ThmpackRun run = RunThmpack({temp.path()}, "/");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "");

    std::string package = ReadFile(temp / "Blue.thm");
    EXPECT_EQ(package.size(), 204u + 68 + 301 + 68 + 1001 + 68 + 68 + 5001 + 68 + 68);
    std::string expected = thmtest::PackageBytes()
                               .Header("Blue", "HTML", "Blue skies", 1, 6)
                               .Folder("img")
                               .File("a.jpg", picture)
                               .End()
                               .File("index.htm", index)
                               .File("info.td", info)
                               .End()
                               .bytes();
    EXPECT_EQ(package, expected);
}

TEST(Thmpack, LeavesOutProgramsPackagesHiddenFoldersAndWhatTheFormatCannotCarry) {
    TempFolder temp;
    WriteFile(temp / "info.td", "[General]\nName=Blue\nPluginName=HTML\n");
    WriteFile(temp / "Blue.thm", "an older package");
    WriteFile(temp / "Red.THM", "another package");
    WriteFile(temp / "setup.exe", "program");
    WriteFile(temp / ".svn/entries", "svn");
    WriteFile(temp / "empty.gif", "");
    WriteFile(temp / "c:d.htm", "colon");
    WriteFile(temp / "e\\f.htm", "backslash");
    const std::string longest(63, 'n'), tooLong(64, 'n');
    WriteFile(temp / longest, "fits");
    WriteFile(temp / tooLong, "does not fit");
    WriteFile(temp / "folder-target/x.htm", "x");
    std::filesystem::create_directory_symlink(temp / "folder-target", temp / "linked-folder");
    std::filesystem::create_symlink(temp / "missing", temp / "dangling");
    WriteFile(temp / "linked-file-target", "target");
    std::filesystem::create_symlink(temp / "linked-file-target", temp / "linked-file");
    mkfifo((temp / "pipe").c_str(), 0600);

    ThmpackRun run = RunThmpack({temp.path()}, "/");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadFile(temp / "Blue.thm"), thmtest::PackageBytes()
                                               .Header("Blue", "HTML", "Undefined", 1, 0)
                                               .Folder("folder-target")
                                               .File("x.htm", "x")
                                               .End()
                                               .File("info.td", "[General]\nName=Blue\nPluginName=HTML\n")
                                               .File("linked-file", "target")
                                               .File("linked-file-target", "target")
                                               .File(longest, "fits")
                                               .End()
                                               .bytes());
    for (const char* warning : {"Skipped \"empty.gif\": the file is empty", "Skipped \"c:d.htm\": the name holds",
                                "Skipped \"e\\f.htm\": the name holds", "\": the name is longer than 63 bytes",
                                "Skipped \"linked-folder\": links to folders are not followed",
                                "Skipped \"dangling\": the file cannot be read",
                                "Skipped \"pipe\": it is neither a file nor a folder"}) {
        EXPECT_THAT(run.output, HasSubstr(warning));
    }
    for (const char* silent : {"Blue.thm", "Red.THM", "setup.exe", ".svn"}) {
        EXPECT_THAT(run.output, Not(HasSubstr(silent)));
    }
}

TEST(Thmpack, FindsTheFolderFromItsArgument) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;  // "@" stands for the template folder
        bool runInFolder;
    };
    const Case cases[] = {
        {"no argument packs the current folder", {}, true},
        {"a quoted folder", {"\"@\""}, false},
        {"a folder ending in a separator", {"@/"}, false},
        {"the current folder by name", {"."}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        WriteFile(temp / "info.td", "[General]\nName=Green\n");
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments) {
            std::string expanded = argument;
            if (size_t at = expanded.find('@'); at != std::string::npos) expanded.replace(at, 1, temp.path());
            arguments.push_back(expanded);
        }
        ThmpackRun run = RunThmpack(arguments, c.runInFolder ? temp.path() : "/");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(qvtest::ListTree(temp.path()), (std::vector<std::string>{"Green.thm", "info.td"}));
    }
}

TEST(Thmpack, FailsWhenThePackageCannotBeWritten) {
    struct Case {
        const char* what;
        const char* infoTd;       // null: no info.td; the folder does not exist at all
        const char* busyPackage;  // a non-empty folder where the package would go
        const char* message;
    };
    const Case cases[] = {
        {"a missing folder", nullptr, nullptr, "Can not open file \"@/Undefined.thm\" for writing"},
        {"a folder in the package's place", "[General]\nName=Busy\n", "Busy.thm",
         "Could not write into the file \"@/Busy.thm\""},
        {"a name that climbs out", "[General]\nName=../Escaped\n", nullptr,
         "The template name \"../Escaped\" cannot name a package file"},
        {"a name with a separator", "[General]\nName=sub/Blue\n", nullptr,
         "The template name \"sub/Blue\" cannot name a package file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        std::string folder = temp / "theme";
        if (c.infoTd) WriteFile(folder + "/info.td", c.infoTd);
        if (c.busyPackage) WriteFile(folder + "/" + c.busyPackage + "/inside", "x");
        std::vector<std::string> before = qvtest::ListTree(temp.path());

        ThmpackRun run = RunThmpack({folder}, "/");
        EXPECT_EQ(run.exitCode, 1);
        std::string message = c.message;
        if (size_t at = message.find('@'); at != std::string::npos) message.replace(at, 1, folder);
        EXPECT_THAT(run.output, HasSubstr(message));
        EXPECT_EQ(qvtest::ListTree(temp.path()), before);
    }
}

TEST(Thmpack, AFileEndingBeforeItsSizeFailsAndKeepsTheOlderPackage) {
    // A kernel attribute file: its size says 4096, reading it gives a few bytes.
    const std::string shortFile = "/sys/devices/system/cpu/online";
    if (!qvtest::Exists(shortFile)) GTEST_SKIP() << "no " << shortFile;
    TempFolder temp;
    WriteFile(temp / "info.td", "[General]\nName=Blue\n");
    WriteFile(temp / "Blue.thm", "the older package");
    std::filesystem::create_symlink(shortFile, temp / "cpus");
    std::vector<std::string> before = qvtest::ListTree(temp.path());

    ThmpackRun run = RunThmpack({temp.path()}, "/");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.output, HasSubstr("\"cpus\" could not be read to its end"));
    EXPECT_EQ(ReadFile(temp / "Blue.thm"), "the older package");
    EXPECT_EQ(qvtest::ListTree(temp.path()), before);
}

TEST(ThemePackageHeader, ReadFromTheDescription) {
    struct Case {
        const char* what;
        std::string infoTd;  // empty: no file
        qv::ThemePackageHeader expected;
    };
    std::string e(2 * 40, ' ');  // 40 two-byte characters: 80 bytes
    for (size_t i = 0; i < 40; ++i) e.replace(2 * i, 2, "\xC3\xA9");
    auto header = [](std::string name, std::string plugin, std::string description, int16_t major, int16_t minor) {
        qv::ThemePackageHeader h;
        h.Name = std::move(name);
        h.PluginName = std::move(plugin);
        h.Description = std::move(description);
        h.Major = major;
        h.Minor = minor;
        return h;
    };
    const Case cases[] = {
        {"no description file", "", header("Undefined", "Undefined", "Undefined", 1, 0)},
        {"every key", "[general]\nname=Blue\npluginname=SWF\ndescription=Sky\npluginversion=2.1\n",
         header("Blue", "SWF", "Sky", 2, 1)},
        {"texts cut at 63 bytes between characters", "[General]\nName=" + e + "\n",
         header(e.substr(0, 62), "Undefined", "Undefined", 1, 0)},
        {"Windows-1252 text", "[General]\nName=Caf\xE9\n", header("Caf\xC3\xA9", "Undefined", "Undefined", 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        if (!c.infoTd.empty()) WriteFile(temp / "info.td", c.infoTd);
        qv::ThemePackageHeader read = qv::ReadThemePackageHeader(temp / "info.td");
        EXPECT_EQ(read.Name, c.expected.Name);
        EXPECT_EQ(read.PluginName, c.expected.PluginName);
        EXPECT_EQ(read.Description, c.expected.Description);
        EXPECT_EQ(read.Major, c.expected.Major);
        EXPECT_EQ(read.Minor, c.expected.Minor);
    }
}

TEST(PluginVersion, ReadAsScanfReadsTwoNumbers) {
    struct Case {
        const char* text;
        int16_t major, minor;
    };
    const Case cases[] = {
        {"1.6", 1, 6},     {"2", 2, 0},         {" 3. 4", 3, 4},       {"1 .6", 1, 0},
        {"1.6.2", 1, 6},   {"+5.-2", 5, -2},    {".5", 0, 0},          {"abc", 0, 0},
        {"", 0, 0},        {"1.x", 1, 0},       {"70000.99999", 32767, 32767},
        {"-99999999999.1", -32768, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        qv::PluginVersion version = qv::ParsePluginVersion(c.text);
        EXPECT_EQ(version.Major, c.major);
        EXPECT_EQ(version.Minor, c.minor);
    }
}

}  // namespace

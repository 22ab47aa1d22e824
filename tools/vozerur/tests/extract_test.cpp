// Packages unpacked by the reader: packed folders come back identical, hostile packages write
// nothing outside their destination.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "package_bytes.h"
#include "test_support.h"
#include "theme_package.h"
#include "thmpack_run.h"

namespace {

using qvtest::ListTree;
using qvtest::ReadFile;
using qvtest::TempFolder;
using qvtest::WriteFile;
using thmtest::Binary;
using thmtest::PackageBytes;
using Tree = std::vector<std::string>;

// Every path below root with its contents; folders end with '/' and have none.
std::map<std::string, std::string> Contents(const std::string& root) {
    std::map<std::string, std::string> contents;
    for (const std::string& path : ListTree(root)) {
        contents[path] = path.ends_with('/') ? "" : ReadFile(root + "/" + path);
    }
    return contents;
}

// Packs folder with thmpack and opens the package it wrote.
void PackAndOpen(const std::string& folder, const std::string& packageName, qv::CThemePackage& package) {
    thmtest::ThmpackRun run = thmtest::RunThmpack({folder}, "/");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(package.Open(folder + "/" + packageName));
}

TEST(Extract, GivesBackThePackedFolder) {
    TempFolder source, target;
    std::string theme = source / "Sunset";
    WriteFile(theme + "/info.td", "[General]\nName=Sunset\nPluginName=HTML\nDescription=Warm\nPluginVersion=1.6\n");
    WriteFile(theme + "/index.htm", "<html>$Title$</html>");
    WriteFile(theme + "/one-byte", "x");
    WriteFile(theme + "/images/big.jpg", Binary(200000));  // longer than any copy buffer
    WriteFile(theme + "/images/\xC3\xA9t\xC3\xA9.png", Binary(999));
    WriteFile(theme + "/images/deep/er/still.gif", Binary(77));
    WriteFile(theme + "/" + std::string(63, 'L'), "the longest name");
    WriteFile(theme + "/.htaccess", "a hidden file is packed");
    WriteFile(theme + "/empty-folder/.keep-out/x", "hidden folders are not");

    qv::CThemePackage package;
    PackAndOpen(theme, "Sunset.thm", package);
    EXPECT_EQ(package.Header().Name, "Sunset");
    EXPECT_EQ(package.Header().PluginName, "HTML");
    EXPECT_EQ(package.Header().Description, "Warm");
    EXPECT_EQ(package.Header().Major, 1);
    EXPECT_EQ(package.Header().Minor, 6);

    std::map<std::string, std::string> expected = Contents(theme);
    expected.erase("Sunset.thm");
    expected.erase("empty-folder/.keep-out/");
    expected.erase("empty-folder/.keep-out/x");
    std::string destination = target / "Templates/HTML/Sunset";
    ASSERT_TRUE(package.Extract(destination));
    EXPECT_EQ(Contents(destination), expected);
    EXPECT_TRUE(package.SkippedModules().empty());

    // Unpacking again writes over what is there.
    WriteFile(destination + "/index.htm", "edited");
    ASSERT_TRUE(package.Extract(destination));
    EXPECT_EQ(Contents(destination), expected);
}

TEST(Extract, GivesBackTheBundledThemes) {
    struct Theme {
        const char* folder;  // below the source tree
        const char* name;
        const char* plugin;
    };
    const Theme themes[] = {
        {"plugins/template/themes/Folio", "Folio", "HTML"},
        {"plugins/script/themes/Lightbox", "Lightbox", "Advanced"},
    };
    for (const Theme& theme : themes) {
        SCOPED_TRACE(theme.name);
        TempFolder source, target;
        const std::string copy = source / theme.name;
        std::filesystem::copy(std::string(QV_SOURCE_FOLDER) + "/" + theme.folder, copy,
                              std::filesystem::copy_options::recursive);
        const std::map<std::string, std::string> expected = Contents(copy);

        qv::CThemePackage package;
        PackAndOpen(copy, std::string(theme.name) + ".thm", package);
        EXPECT_EQ(package.Header().Name, theme.name);
        EXPECT_EQ(package.Header().PluginName, theme.plugin);
        const std::string destination = target / theme.name;
        ASSERT_TRUE(package.Extract(destination));
        EXPECT_EQ(Contents(destination), expected);
    }
}

TEST(Extract, SkipsModuleFilesAndNamesThem) {
    TempFolder source, target;
    WriteFile(source / "info.td", "[General]\nName=Mods\n");
    WriteFile(source / "Pix.DLL", "MZ code");
    WriteFile(source / "lib.so", "ELF code");
    WriteFile(source / "scripts/helper.plg", "code");
    WriteFile(source / "scripts/run.lua", "print()");
    WriteFile(source / ".dll", "only an extension: a plain file");

    qv::CThemePackage package;
    PackAndOpen(source.path(), "Mods.thm", package);
    ASSERT_TRUE(package.Extract(target.path()));
    EXPECT_EQ(package.SkippedModules(), (Tree{"Pix.DLL", "lib.so", "scripts/helper.plg"}));
    EXPECT_EQ(ListTree(target.path()), (Tree{".dll", "info.td", "scripts/", "scripts/run.lua"}));
}

// The destination lies three folders down, so that a climb out of it shows in the tree.
TEST(Extract, HostilePackagesWriteNothingOutsideTheDestination) {
    struct Case {
        const char* what;
        std::string records;  // after the header
        bool extracted;
        Tree destination;     // what ends up inside the destination
    };
    const std::string header = PackageBytes().Header("Evil", "HTML", "", 1, 6).bytes();
    const std::string ok = PackageBytes().File("ok.htm", "fine").bytes();
    const Case cases[] = {
        {"end records past the root", PackageBytes().File("ok.htm", "fine").End().End().File("up.htm", "x").End().bytes(),
         true, {"ok.htm"}},
        {"a sub-folder closed twice", PackageBytes().Folder("sub").End().End().File("up.htm", "x").End().End().bytes(),
         true, {"sub/"}},
        {"records after the root's end", PackageBytes().End().File("late.htm", "x").bytes(), true, {}},
        {"a file named ..", ok + PackageBytes().File("..", "x").End().bytes(), false, {"ok.htm"}},
        {"a file named .", PackageBytes().File(".", "x").End().bytes(), false, {}},
        {"a climbing file name", PackageBytes().File("../up.htm", "x").End().bytes(), false, {}},
        {"a climbing Windows name", PackageBytes().File("..\\up.htm", "x").End().bytes(), false, {}},
        {"a file name with a folder", PackageBytes().File("sub/x.htm", "x").End().bytes(), false, {}},
        {"an absolute file name", PackageBytes().File("/tmp/x.htm", "x").End().bytes(), false, {}},
        {"a drive letter", PackageBytes().File("C:x.htm", "x").End().bytes(), false, {}},
        {"a folder named ..", PackageBytes().Folder("..").File("up.htm", "x").End().End().bytes(), false, {}},
        {"a folder without a name", PackageBytes().Folder("").File("x.htm", "x").End().End().bytes(), false, {}},
        {"an end record with a separator", PackageBytes().Folder("sub").End("./..").File("x", "x").End().bytes(),
         false, {"sub/"}},
        {"a record cut short", ok + std::string(30, 'r'), false, {"ok.htm"}},
        {"file bytes cut short", ok + PackageBytes().Record(100, "cut.htm").Raw("only ten..").bytes(), false,
         {"ok.htm"}},
        {"a size past the end of the package", ok + PackageBytes().Record(0xFFFFFFFF, "huge.htm").bytes(), false,
         {"ok.htm"}},
        {"no end record for the root", ok, false, {"ok.htm"}},
        {"no records at all", "", false, {}},
        {"module files", PackageBytes().File("Pix.DLL", "x").Folder("sub").File("x.PLG", "x").End().End().bytes(),
         true, {"sub/"}},
        {"an end record of another name", PackageBytes().Folder("sub").File("a", "1").End(".svn").File("b", "2").End().bytes(),
         true, {"b", "sub/", "sub/a"}},
        {"a Windows-1252 name", PackageBytes().File("caf\xE9.htm", "x").End().bytes(), true, {"caf\xC3\xA9.htm"}},
        {"a name filling its field", PackageBytes().File(std::string(64, 'n'), "x").End().bytes(), true,
         {std::string(64, 'n')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder packages, root;
        WriteFile(packages / "evil.thm", header + c.records);
        qv::CThemePackage package;
        ASSERT_TRUE(package.Open(packages / "evil.thm"));
        EXPECT_EQ(package.Extract(root / "a/b/dest"), c.extracted);
        Tree expected{"a/", "a/b/", "a/b/dest/"};
        for (const std::string& path : c.destination) expected.push_back("a/b/dest/" + path);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ListTree(root.path()), expected);
        EXPECT_EQ(ListTree(packages.path()), Tree{"evil.thm"});
    }
}

TEST(Extract, FileCutShortLeavesTheInstalledFileAsItWas) {
    TempFolder packages, destination;
    WriteFile(destination / "index.htm", "installed before");
    WriteFile(packages / "cut.thm",
              PackageBytes().Header("Cut", "HTML", "", 1, 6).Record(5000, "index.htm").Raw(Binary(4000)).bytes());
    qv::CThemePackage package;
    ASSERT_TRUE(package.Open(packages / "cut.thm"));
    EXPECT_FALSE(package.Extract(destination.path()));
    EXPECT_EQ(ListTree(destination.path()), Tree{"index.htm"});
    EXPECT_EQ(ReadFile(destination / "index.htm"), "installed before");
}

TEST(Extract, FailsWhereAFileCannotBeCreated) {
    TempFolder packages, destination;
    WriteFile(destination / "taken/inside", "a folder where the package has a file");
    WriteFile(packages / "p.thm",
              PackageBytes().Header("P", "HTML", "", 1, 6).File("taken", "x").File("after", "y").End().bytes());
    qv::CThemePackage package;
    ASSERT_TRUE(package.Open(packages / "p.thm"));
    EXPECT_FALSE(package.Extract(destination.path()));
    EXPECT_EQ(ListTree(destination.path()), (Tree{"taken/", "taken/inside"}));
}

TEST(Open, ChecksTheHeader) {
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file at all
        bool opens;
    };
    const std::string records = PackageBytes().End().bytes();
    const std::string good = PackageBytes().Header("T", "HTML", "", 1, 6).bytes();
    const Case cases[] = {
        {"a package", good + records, true},
        {"a header without records", good, true},
        {"no file", "", false},
        {"a header cut short", good.substr(0, 203), false},
        {"another header size", PackageBytes().Header("T", "HTML", "", 1, 6, 200).bytes() + records, false},
        {"another format", PackageBytes().Header("T", "HTML", "", 1, 6, 204, 2).bytes() + records, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        if (!c.bytes.empty()) WriteFile(temp / "t.thm", c.bytes);
        qv::CThemePackage package;
        EXPECT_EQ(package.Open(temp / "t.thm"), c.opens);
    }
}

TEST(Open, ReadsTheHeaderFieldsAndForgetsTheLastPackage) {
    TempFolder temp, destination;
    WriteFile(temp / "a.thm", PackageBytes().Header("Caf\xE9", "SWF", "Dark", 0xFFFF, 450).End().bytes());
    WriteFile(temp / "bad.thm", "not a package");
    qv::CThemePackage package;
    EXPECT_FALSE(package.Extract(destination.path()));  // nothing opened yet
    ASSERT_TRUE(package.Open(temp / "a.thm"));
    EXPECT_EQ(package.Header().HeaderSize, 204u);
    EXPECT_EQ(package.Header().Format, 1u);
    EXPECT_EQ(package.Header().Name, "Caf\xC3\xA9");
    EXPECT_EQ(package.Header().PluginName, "SWF");
    EXPECT_EQ(package.Header().Description, "Dark");
    EXPECT_EQ(package.Header().Major, -1);
    EXPECT_EQ(package.Header().Minor, 450);

    EXPECT_FALSE(package.Open(temp / "bad.thm"));
    EXPECT_EQ(package.Header().Name, "");
    EXPECT_FALSE(package.Extract(destination.path()));
}

TEST(PackageName, IsOneComponent) {
    for (const char* plain : {"Blue", "a.htm", ".htaccess", "caf\xC3\xA9", "with space"}) {
        EXPECT_TRUE(qv::IsPlainPackageName(plain)) << plain;
    }
    for (const char* refused : {"", ".", "..", "a/b", "a\\b", "C:", "/abs", "..\\x"}) {
        EXPECT_FALSE(qv::IsPlainPackageName(refused)) << refused;
    }
}

}  // namespace

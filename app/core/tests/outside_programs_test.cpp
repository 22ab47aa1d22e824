#include "outside_programs.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sys/stat.h>
#include <unistd.h>

#include "folders.h"
#include "image_saved.h"
#include "registry.h"
#include "scoped_hive.h"
#include "test_support.h"

namespace qv::wizard {
namespace {

void SetProgramPath(const char* key, const std::string& folder) {
    ScopedKey opened;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, key, KEY_ALL_ACCESS, opened.out()), ERROR_SUCCESS);
    ASSERT_EQ(RegSetString(opened.get(), "Program Path", folder), ERROR_SUCCESS);
}

// Lumivo and Ombrel as the recording stand-in, in a folder of their own; each start's record is
// read back once the program wrote it.
class OutsideProgramsTest : public testing::Test {
protected:
    OutsideProgramsTest() : record_("QV_RECORD_FILE", folder_ / "record.txt"), tmp_("TMPDIR", folder_ / "tmp") {
        qvtest::WriteFile(folder_ / "tmp/.keep", "");
        qvtest::WriteFile(programs_ / ".keep", "");
        for (const char* name : {kLumivoExecutable, kOmbrelExecutable})
            EXPECT_EQ(symlink(QV_RECORDING_PROGRAM, (programs_ / name).c_str()), 0);
    }

    // The record of the program's start: its arguments ("arg:") and list-file lines ("list:").
    std::vector<std::string> Record() {
        QElapsedTimer waited;
        waited.start();
        while (!qvtest::Exists(folder_ / "record.txt") && waited.elapsed() < 20000) usleep(10000);
        std::vector<std::string> lines = qvtest::Lines(qvtest::ReadFile(folder_ / "record.txt"));
        unlink((folder_ / "record.txt").c_str());
        return lines;
    }

    // The list files left in the temporary folder.
    std::vector<std::string> ListFilesLeft() {
        std::vector<std::string> left;
        for (const std::string& name : qvtest::ListTree(folder_ / "tmp"))
            if (name.starts_with("jx_")) left.push_back(name);
        return left;
    }

    qvtest::ScopedHive hive_;
    qvtest::TempFolder folder_;
    qvtest::TempFolder programs_;
    qvtest::ScopedVariable record_;
    qvtest::ScopedVariable tmp_;
};

TEST_F(OutsideProgramsTest, SiblingPathsComeFromTheProgramPathValues) {
    EXPECT_FALSE(ReadSiblingPaths().lumivoFolder);
    EXPECT_FALSE(ReadSiblingPaths().ombrelFolder);
    SetProgramPath("Software\\Marbrook\\Lumivo", "/opt/lumivo");
    {
        ScopedKey withoutValue;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Marbrook\\Ombrel", KEY_ALL_ACCESS, withoutValue.out()),
                  ERROR_SUCCESS);
    }
    SiblingPrograms programs = ReadSiblingPaths();
    EXPECT_EQ(programs.lumivoFolder, "/opt/lumivo");
    EXPECT_FALSE(programs.ombrelFolder) << "a key without the value";
    SetProgramPath("Software\\Marbrook\\Ombrel", "/opt/ombrel");
    EXPECT_EQ(ReadSiblingPaths().ombrelFolder, "/opt/ombrel");
}

TEST_F(OutsideProgramsTest, LumivoGetsAPrivateListOfTheSelectedPicturesAndTellsEverySave) {
    int saves = 0;
    ImageSavedListener listener([&] { ++saves; });
    ASSERT_TRUE(listener.Listen());
    qvtest::ScopedVariable twoSaves("QV_SAVES", "2");
    const std::vector<std::string> selected = {"/photos/b 2.jpg", "/photos/a.jpg", "/photos/\"quoted\" & $(x).png"};
    ASSERT_TRUE(StartLumivo(programs_.path(), selected, "Summer: 2024", getpid()));
    const std::vector<std::string> record = Record();
    ASSERT_EQ(record.size(), 5u);
    EXPECT_TRUE(record[0].starts_with("arg:\\b" + folder_ / "tmp/jx_Summer: 2024.")) << record[0];
    EXPECT_EQ(record[1], "arg:\\w" + std::to_string(getpid()));
    EXPECT_FALSE(qvtest::Exists(record[0].substr(6))) << "Lumivo deletes the list file it read";
    EXPECT_EQ(std::vector<std::string>(record.begin() + 2, record.end()),
              (std::vector<std::string>{"list:/photos/b 2.jpg", "list:/photos/a.jpg", "list:/photos/\"quoted\" & $(x).png"}));
    QElapsedTimer waited;
    waited.start();
    while (saves < 2 && waited.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(saves, 2);
}

TEST_F(OutsideProgramsTest, TheListFileIsTheUsersAlone) {
    const std::string list = WriteListFile("Holiday", {"/a.jpg", "/b.jpg"});
    ASSERT_FALSE(list.empty());
    struct stat info {};
    ASSERT_EQ(stat(list.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(qvtest::ReadFile(list), "/a.jpg\n/b.jpg\n");
    EXPECT_NE(WriteListFile("Holiday", {"/a.jpg"}), list) << "every list file is new";
    EXPECT_EQ(WriteListFile("../../etc/x", {"/a.jpg"}), "") << "a title naming a folder names no file";
}

TEST_F(OutsideProgramsTest, LumivoAloneWithoutASelection) {
    ASSERT_TRUE(StartLumivo(programs_.path(), {}, "Holiday", getpid()));
    EXPECT_TRUE(Record().empty());
}

TEST_F(OutsideProgramsTest, NothingStartsWhenTheListFileCannotBeMade) {
    EXPECT_FALSE(StartLumivo(programs_.path(), {"/a.jpg"}, "a/b", getpid()));
    EXPECT_FALSE(StartOmbrel(programs_.path(), {"/a.jpg"}, false, "", "a/b"));
    EXPECT_FALSE(qvtest::Exists(folder_ / "record.txt"));
}

TEST_F(OutsideProgramsTest, AMissingProgramLeavesNoListFileBehind) {
    qvtest::TempFolder empty;
    EXPECT_FALSE(StartLumivo(empty.path(), {"/a.jpg"}, "Holiday", getpid()));
    EXPECT_FALSE(StartOmbrel(empty.path(), {"/a.jpg"}, false, "", "Holiday"));
    EXPECT_TRUE(ListFilesLeft().empty());
}

TEST_F(OutsideProgramsTest, OmbrelsCommandLines) {
    struct Case {
        const char* what;
        std::vector<std::string> selected;
        bool listEmpty;
        std::string mark;
        std::vector<std::string> expected;  // "<list>" stands for the list file's lines
    };
    const Case cases[] = {
        {"selected pictures", {"/p/one.jpg", "/p/two.jpg"}, false, "/p/one.jpg",
         {"arg:\\b", "arg:<list>", "list:/p/one.jpg", "list:/p/two.jpg"}},
        {"none selected: the picture at the mark", {}, false, "/p/sub dir/three.jpg", {"arg:three.jpg", "arg:/p/sub dir/"}},
        {"an empty list", {}, true, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(StartOmbrel(programs_.path(), c.selected, c.listEmpty, c.mark, "Holiday"));
        std::vector<std::string> record = Record();
        ASSERT_EQ(record.size(), c.expected.size());
        for (size_t i = 0; i < record.size(); ++i) {
            if (c.expected[i] == "arg:<list>") EXPECT_TRUE(record[i].starts_with("arg:" + folder_ / "tmp/jx_Holiday."));
            else EXPECT_EQ(record[i], c.expected[i]);
        }
    }
    EXPECT_FALSE(StartOmbrel(programs_.path(), {}, false, "", "Holiday")) << "pictures, none selected, no mark";
}

}  // namespace
}  // namespace qv::wizard

#include "folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "paths.h"
#include "test_support.h"

namespace {

using qv::folders::BaseFolder;
using qv::folders::PrivateFile;
using qv::folders::UserFolder;

int Mode(const std::string& path) {
    struct stat status{};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 0777;
}

struct BaseCase {
    UserFolder kind;
    const char* variable;
    const char* belowHome;
};

class BaseFolderTest : public testing::TestWithParam<BaseCase> {};

TEST_P(BaseFolderTest, AbsoluteVariableWinsAndOtherwiseHomeDefaultHolds) {
    const BaseCase& c = GetParam();
    qvtest::ScopedVariable home("HOME", "/home/ada");
    {
        qvtest::ScopedVariable chosen(c.variable, "/srv/chosen");
        EXPECT_EQ(BaseFolder(c.kind), "/srv/chosen");
    }
    {
        qvtest::ScopedVariable relative(c.variable, "relative/folder");
        EXPECT_EQ(BaseFolder(c.kind), std::string("/home/ada/") + c.belowHome);
    }
    {
        qvtest::ScopedVariable unset(c.variable, nullptr);
        EXPECT_EQ(BaseFolder(c.kind), std::string("/home/ada/") + c.belowHome);
        qvtest::ScopedVariable relativeHome("HOME", "ada");
        std::string fromPasswd = BaseFolder(c.kind);
        EXPECT_TRUE(fromPasswd.empty() || fromPasswd.front() == '/') << fromPasswd;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, BaseFolderTest,
                         testing::Values(BaseCase{UserFolder::Data, "XDG_DATA_HOME", ".local/share"},
                                         BaseCase{UserFolder::State, "XDG_STATE_HOME", ".local/state"},
                                         BaseCase{UserFolder::Config, "XDG_CONFIG_HOME", ".config"},
                                         BaseCase{UserFolder::Cache, "XDG_CACHE_HOME", ".cache"}));

TEST(ProgramFolderOf, CreatesQuiverasFolderInsideTheBase) {
    qvtest::TempFolder temp;
    qvtest::ScopedVariable data("XDG_DATA_HOME", temp / "data");
    std::string folder = qv::folders::ProgramFolderOf(UserFolder::Data, "Projects");
    EXPECT_EQ(folder, temp / "data/quivera/Projects");
    EXPECT_TRUE(qvtest::Exists(folder));
}

TEST(ProgramFolderOf, AnswersEmptyWhenTheFolderCannotBeMade) {
    qvtest::TempFolder temp;
    qvtest::WriteFile(temp / "file", "x");
    qvtest::ScopedVariable state("XDG_STATE_HOME", temp / "file");
    EXPECT_EQ(qv::folders::ProgramFolderOf(UserFolder::State), "");
}

TEST(RuntimeFolder, TakesTheSessionFolderOnlyWhenItIsPrivate) {
    qvtest::TempFolder temp;
    qvtest::ScopedVariable tmp("TMPDIR", temp.path());
    std::string session = temp / "session";
    ASSERT_EQ(mkdir(session.c_str(), 0700), 0);
    qvtest::ScopedVariable runtime("XDG_RUNTIME_DIR", session);
    EXPECT_EQ(BaseFolder(UserFolder::Runtime), session);

    ASSERT_EQ(chmod(session.c_str(), 0777), 0);
    std::string fallback = BaseFolder(UserFolder::Runtime);
    EXPECT_EQ(fallback, temp / ("quivera-runtime-" + std::to_string(getuid())));
    EXPECT_EQ(Mode(fallback), 0700);
    EXPECT_EQ(BaseFolder(UserFolder::Runtime), fallback) << "made once, then reused";
}

TEST(RuntimeFolder, RefusesAFallbackSomebodyElseOpened) {
    qvtest::TempFolder temp;
    qvtest::ScopedVariable tmp("TMPDIR", temp.path());
    qvtest::ScopedVariable runtime("XDG_RUNTIME_DIR", nullptr);
    std::string planted = temp / ("quivera-runtime-" + std::to_string(getuid()));
    ASSERT_EQ(mkdir(planted.c_str(), 0755), 0);
    EXPECT_EQ(BaseFolder(UserFolder::Runtime), "");
}

TEST(TemporaryFolder, FollowsAnAbsoluteTmpdir) {
    {
        qvtest::ScopedVariable tmp("TMPDIR", "/var/tmp");
        EXPECT_EQ(qv::folders::TemporaryFolder(), "/var/tmp");
    }
    qvtest::ScopedVariable relative("TMPDIR", "tmp");
    EXPECT_EQ(qv::folders::TemporaryFolder(), "/tmp");
}

TEST(CreatePrivateFolder, MakesANewFolderClosedToOthers) {
    qvtest::TempFolder temp;
    std::string first = qv::folders::CreatePrivateFolder("job-", temp.path());
    std::string second = qv::folders::CreatePrivateFolder("job-", temp.path());
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(qv::ParentFolder(first), temp.path());
    EXPECT_EQ(qv::FileName(first).rfind("job-", 0), 0u);
    EXPECT_EQ(Mode(first), 0700);
    EXPECT_EQ(qv::folders::CreatePrivateFolder("job-", temp / "missing"), "");
}

TEST(PrivateFile, IsCreatedExclusivelyForTheUserAndKeptUntilRemoved) {
    qvtest::TempFolder temp;
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        std::optional<PrivateFile> file = PrivateFile::Create(temp.path(), ".probe-", ".part");
        ASSERT_TRUE(file);
        EXPECT_GE(file->descriptor(), 0);
        EXPECT_EQ(Mode(file->path()), 0600);
        EXPECT_TRUE(file->path().ends_with(".part"));
        names.insert(file->path());
    }
    EXPECT_EQ(names.size(), 20u);
    for (const std::string& name : names) EXPECT_TRUE(qvtest::Exists(name)) << "closing keeps the file";

    std::optional<PrivateFile> file = PrivateFile::Create(temp.path(), "x");
    ASSERT_TRUE(file);
    ASSERT_EQ(write(file->descriptor(), "abc", 3), 3);
    std::string path = file->path();
    EXPECT_EQ(qvtest::ReadFile(path), "abc");
    file->Remove();
    EXPECT_FALSE(qvtest::Exists(path));
}

TEST(PrivateFile, HandsItsDescriptorOver) {
    qvtest::TempFolder temp;
    std::optional<PrivateFile> file = PrivateFile::Create(temp.path(), "x");
    ASSERT_TRUE(file);
    int fd = file->TakeDescriptor();
    EXPECT_EQ(file->descriptor(), -1);
    file.reset();
    EXPECT_EQ(write(fd, "z", 1), 1) << "still open after the object went";
    close(fd);
}

TEST(PrivateFile, FailsInAFolderThatCannotHoldIt) {
    qvtest::TempFolder temp;
    EXPECT_FALSE(PrivateFile::Create(temp / "missing", "x"));
}

}  // namespace

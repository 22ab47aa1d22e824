#include <gtest/gtest.h>
#include <unistd.h>

#include "module.h"
#include "paths.h"
#include "test_support.h"

namespace {

using AnswerFn = int (*)();

const std::string kFixture = QV_FIXTURE_MODULE;  // absolute path, beside the test program

TEST(Module, LoadsByAbsolutePathAndFindsOnlyExports) {
    QVModuleHandle module = qv::LoadModule(kFixture);
    ASSERT_NE(module, nullptr);
    auto answer = qv::ModuleFunction<AnswerFn>(module, "FixtureAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(qv::ModuleSymbol(module, "FixtureHidden"), nullptr);
    EXPECT_EQ(qv::ModuleSymbol(module, "NoSuchExport"), nullptr);
    EXPECT_EQ(qv::ModuleSymbol(module, nullptr), nullptr);
    EXPECT_TRUE(qv::FreeModule(module));
}

TEST(Module, RelativePathIsTakenFromTheProgramFolderNotTheCurrentFolder) {
    ASSERT_EQ(qv::ParentFolder(kFixture), qv::ProgramFolder());
    std::string name = qv::FileName(kFixture);
    EXPECT_EQ(qv::ResolveModulePath(name), kFixture);

    qvtest::TempFolder elsewhere;
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(elsewhere.path().c_str()), 0);
    // A file of that name in the current folder must not be the one loaded.
    qvtest::WriteFile(elsewhere / name, "not a library");
    QVModuleHandle module = qv::LoadModule(name);
    ASSERT_EQ(chdir(previous), 0);
    ASSERT_NE(module, nullptr);
    EXPECT_NE(qv::ModuleSymbol(module, "FixtureAnswer"), nullptr);
    EXPECT_TRUE(qv::FreeModule(module));
}

TEST(Module, FailuresSayWhy) {
    std::string error;
    EXPECT_EQ(qv::LoadModule("/nonexistent/folder/libnothing.so", &error), nullptr);
    EXPECT_NE(error.find("libnothing.so"), std::string::npos) << error;

    qvtest::TempFolder temp;
    qvtest::WriteFile(temp / "fake.so", "this is text, not a shared library");
    error.clear();
    EXPECT_EQ(qv::LoadModule(temp / "fake.so", &error), nullptr);
    EXPECT_FALSE(error.empty());

    EXPECT_EQ(qv::LoadModule("", &error), nullptr);
    EXPECT_FALSE(qv::FreeModule(nullptr));
}

TEST(Module, EveryLoadIsMatchedByOneFree) {
    QVModuleHandle first = qv::LoadModule(kFixture);
    QVModuleHandle second = qv::LoadModule(kFixture);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first, second);
    auto* counter = static_cast<int*>(qv::ModuleSymbol(first, "fixture_counter"));
    ASSERT_NE(counter, nullptr);
    *counter = 5;
    ASSERT_TRUE(qv::FreeModule(first));
    // Still loaded once: its state survives.
    QVModuleHandle third = qv::LoadModule(kFixture);
    EXPECT_EQ(*static_cast<int*>(qv::ModuleSymbol(third, "fixture_counter")), 5);
    EXPECT_TRUE(qv::FreeModule(third));
    EXPECT_TRUE(qv::FreeModule(second));
}

TEST(Module, FoldersOfProgramAndModules) {
    std::string program = qv::ProgramFolder();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.front(), '/');
    EXPECT_NE(program.back(), '/');
    // An address in the test program itself.
    EXPECT_EQ(qv::ModuleFolder(reinterpret_cast<const void*>(&qv::ProgramFolder)), program);

    QVModuleHandle module = qv::LoadModule(kFixture);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(qv::ModuleFolder(qv::ModuleSymbol(module, "FixtureAnswer")), qv::ParentFolder(kFixture));
    EXPECT_TRUE(qv::FreeModule(module));
    EXPECT_EQ(qv::ModuleFolder(nullptr), "");
}

}  // namespace

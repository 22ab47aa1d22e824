#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <set>
#include <thread>

#include "hive_test_util.h"
#include "registry.h"
#include "scoped_hive.h"

extern char** environ;

namespace {

constexpr int kPerWriter = 120;

pid_t StartWriter(const std::string& prefix) {
    std::string count = std::to_string(kPerWriter);
    const char* args[] = {QV_HIVE_WRITER, "Software\\Race", prefix.c_str(), count.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, QV_HIVE_WRITER, nullptr, nullptr, const_cast<char**>(args), environ) != 0) return -1;
    return pid;
}

int WaitFor(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HiveConcurrency, ProcessesAndThreadsWritingAtOnceLoseNothing) {
    qvtest::ScopedHive hive;
    pid_t first = StartWriter("p");
    pid_t second = StartWriter("q");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);

    auto writeFromThread = [](const std::string& prefix, int* failures) {
        for (int i = 0; i < kPerWriter; ++i) {
            hivetest::Key key;
            LSTATUS status = RegCreateKey(HKEY_CURRENT_USER, "Software\\Race", KEY_ALL_ACCESS, key.out());
            if (status == ERROR_SUCCESS) status = RegSetDword(key, prefix + std::to_string(i), static_cast<uint32_t>(i));
            if (status != ERROR_SUCCESS) ++*failures;
        }
    };
    int failuresA = 0, failuresB = 0;
    std::thread a(writeFromThread, "t", &failuresA);
    std::thread b(writeFromThread, "u", &failuresB);
    a.join();
    b.join();
    EXPECT_EQ(WaitFor(first), 0);
    EXPECT_EQ(WaitFor(second), 0);
    EXPECT_EQ(failuresA + failuresB, 0);

    hivetest::Key key;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\Race", KEY_READ, key.out()), ERROR_SUCCESS);
    std::vector<std::string> names = hivetest::ValueNames(key);
    std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(names.size(), 4u * kPerWriter);
    EXPECT_EQ(unique.size(), names.size());
    for (const char* prefix : {"p", "q", "t", "u"}) {
        std::vector<uint8_t> data;
        ASSERT_EQ(RegQueryValue(key, std::string(prefix) + std::to_string(kPerWriter - 1), nullptr, &data),
                  ERROR_SUCCESS);
        EXPECT_EQ(data[0], kPerWriter - 1);
    }
    // Exactly one key was made, whoever came first.
    EXPECT_EQ(hivetest::SubKeyNames(HKEY_CURRENT_USER), std::vector<std::string>{"Software"});
    hivetest::Key software;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software", KEY_READ, software.out()), ERROR_SUCCESS);
    EXPECT_EQ(hivetest::SubKeyNames(software), std::vector<std::string>{"Race"});
}

}  // namespace

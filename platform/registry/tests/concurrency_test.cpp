#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <set>
#include <thread>

#include "hive_test_util.h"
#include "registry.h"
#include "scoped_hive.h"

extern char** environ;

namespace {

constexpr int kPerWriter = 120;

pid_t StartWriter(const std::string& prefix, int values = kPerWriter) {
    std::string count = std::to_string(values);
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

TEST(HiveConcurrency, AStoreHeldByAnotherConnectionIsWaitedForAndNotTakenForDamaged) {
    // Another program holds the new store file locked for a moment, as one that is making it does.
    qvtest::ScopedHive hive;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(hive.UserStoreFile().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    hivetest::Key key;
    EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Waited", KEY_ALL_ACCESS, key.out()), ERROR_SUCCESS);
    release.join();
    EXPECT_EQ(RegSetDword(key, "Value", 1), ERROR_SUCCESS);
}

TEST(HiveConcurrency, ProcessesMakingAndWritingOneStoreOnASlowDiskLoseNothing) {
    // Every process starts on a store that does not exist yet, makes it if it comes first, and
    // writes and reads back its values while the others do the same, each write to the store's
    // files taking 2 ms.
    constexpr int kWriters = 6;
    constexpr int kValues = 100;
    qvtest::ScopedHive hive;
    qvtest::ScopedVariable slow("HIVE_WRITER_DELAY_US", "2000");
    const std::string prefixes = "abcdef";
    static_assert(kWriters == 6);
    std::vector<pid_t> writers;
    for (char prefix : prefixes) writers.push_back(StartWriter(std::string(1, prefix), kValues));
    for (pid_t writer : writers) {
        ASSERT_GT(writer, 0);
        EXPECT_EQ(WaitFor(writer), 0) << "a writer failed; see its message above";
    }

    hivetest::Key key;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\Race", KEY_READ, key.out()), ERROR_SUCCESS);
    EXPECT_EQ(hivetest::ValueNames(key).size(), size_t{kWriters * kValues});
    for (char prefix : prefixes) {
        for (int k = 0; k < kValues; ++k) {
            std::vector<uint8_t> data;
            uint32_t value = 0;
            std::string name = prefix + std::to_string(k);
            ASSERT_EQ(RegQueryValue(key, name, nullptr, &data), ERROR_SUCCESS) << name;
            ASSERT_TRUE(RegDwordFromBytes(data, &value)) << name;
            EXPECT_EQ(value, static_cast<uint32_t>(k)) << name;
        }
    }
}

}  // namespace

#include "recent_files.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace lumivo {
namespace {

TEST(RecentFilesTest, KeepsTheFourNewestWithoutRepeats) {
    qvtest::TempFolder hive;
    qvtest::ScopedVariable location("QUIVERA_HIVE_DIR", hive.path());
    const RecentFiles recent;
    EXPECT_TRUE(recent.Read().empty());
    for (const char* path : {"/p/1.jpg", "/p/2.jpg", "/p/3.jpg", "/p/4.jpg", "/p/5.jpg", "/p/3.jpg"}) recent.Add(path);
    EXPECT_EQ(recent.Read(), (std::vector<std::string>{"/p/3.jpg", "/p/5.jpg", "/p/4.jpg", "/p/2.jpg"}));
}

}  // namespace
}  // namespace lumivo

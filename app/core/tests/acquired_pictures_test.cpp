#include "acquired_pictures.h"

#include <gtest/gtest.h>

#include <QImage>

#include "byte_order.h"
#include "paths.h"
#include "test_support.h"

namespace qv::wizard {
namespace {

// A 2 x 2 24-bit bitmap, bottom-up: red and green below, blue and white above.
std::vector<uint8_t> SmallBitmap() {
    std::vector<uint8_t> bitmap(40 + 16, 0);
    WriteLittle32(bitmap.data(), 40);
    WriteLittle32(bitmap.data() + 4, 2);
    WriteLittle32(bitmap.data() + 8, 2);
    WriteLittle16(bitmap.data() + 12, 1);
    WriteLittle16(bitmap.data() + 14, 24);
    const uint8_t rows[16] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
    std::copy(rows, rows + 16, bitmap.begin() + 40);
    return bitmap;
}

TEST(AcquiredPicturesTest, AreKeptInTheUsersDataFolder) {
    qvtest::TempFolder home;
    qvtest::ScopedVariable data("XDG_DATA_HOME", home.path());
    const std::string first = SaveAcquiredPicture(SmallBitmap());
    const std::string second = SaveAcquiredPicture(SmallBitmap());
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(ParentFolder(first), home / "quivera/Acquired");
    EXPECT_TRUE(FileName(first).starts_with("ZR_"));
    EXPECT_TRUE(first.ends_with(".bmp"));
    const QImage image(QString::fromStdString(first));
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 255, 255));
}

TEST(AcquiredPicturesTest, ABitmapThatCannotBeWrittenLeavesNothing) {
    qvtest::TempFolder home;
    qvtest::ScopedVariable data("XDG_DATA_HOME", home.path());
    std::vector<uint8_t> truncated = SmallBitmap();
    truncated.resize(50);
    EXPECT_EQ(SaveAcquiredPicture(truncated), "");
    EXPECT_EQ(qvtest::ListTree(home / "quivera/Acquired"), std::vector<std::string>{});
}

}  // namespace
}  // namespace qv::wizard

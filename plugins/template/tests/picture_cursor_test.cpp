#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture_cursor.h"

namespace {

using qv::tmpl::CPixwright;

qv_vector<QVImageInfo> Album(int count) {
    qv_vector<QVImageInfo> pictures;
    for (int i = 0; i < count; ++i) {
        QVImageInfo picture;
        picture.Name = ("picture " + std::to_string(i)).c_str();
        picture.Description = "about it";
        picture.Album = "day";
        picture.Index = i;
        pictures.PushBack(picture);
    }
    return pictures;
}

// The album indexes a page that shows `perPass` pictures gets in each pass, and whether pictures
// remained after each pass.
struct Passes {
    std::vector<std::vector<int>> Indexes;
    std::vector<int> Remaining;
};

Passes RunPage(CPixwright& cursor, int perPass) {
    Passes passes;
    cursor.BeginPage();
    for (int pass = 0; pass < 100 && cursor.NextPass(); ++pass) {
        std::vector<int> indexes;
        for (int position = 0; position < perPass; ++position) {
            QVImageInfo picture;
            EXPECT_TRUE(cursor.Fetch(position, &picture));
            indexes.push_back(picture.Index);
        }
        passes.Indexes.push_back(indexes);
        passes.Remaining.push_back(cursor.Remaining());
        if (cursor.Remaining() == 0) break;
    }
    return passes;
}

TEST(PictureCursor, EachPassStartsAfterTheHighestPictureUsed) {
    struct Case {
        const char* Placeholder;
        std::vector<std::vector<int>> Indexes;
    };
    // Ten pictures, four a pass: the third pass runs past the end.
    const Case cases[] = {
        {"images/empty.gif", {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, -2, -3}}},
        {"", {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 9, 9}}},
    };
    for (const Case& c : cases) {
        CPixwright cursor(Album(10), c.Placeholder);
        Passes passes = RunPage(cursor, 4);
        EXPECT_EQ(passes.Indexes, c.Indexes) << c.Placeholder;
        EXPECT_EQ(passes.Remaining, (std::vector<int>{6, 2, 0})) << c.Placeholder;
    }
}

TEST(PictureCursor, APlaceholderHasEmptyTextsAndTheLastPictureIsACopy) {
    CPixwright withPlaceholder(Album(2), "empty.gif");
    withPlaceholder.BeginPage();
    ASSERT_TRUE(withPlaceholder.NextPass());
    QVImageInfo picture;
    ASSERT_TRUE(withPlaceholder.Fetch(3, &picture));
    EXPECT_EQ(picture.Index, -3);
    EXPECT_TRUE(picture.Name.IsEmpty());
    EXPECT_TRUE(picture.Description.IsEmpty());
    EXPECT_TRUE(picture.Album.IsEmpty());
    EXPECT_EQ(withPlaceholder.Placeholder(), "empty.gif");

    CPixwright withoutPlaceholder(Album(2), "");
    withoutPlaceholder.BeginPage();
    ASSERT_TRUE(withoutPlaceholder.NextPass());
    ASSERT_TRUE(withoutPlaceholder.Fetch(5, &picture));
    EXPECT_EQ(picture.Index, 1);
    EXPECT_EQ(picture.Name.str(), "picture 1");
    EXPECT_EQ(picture.Description.str(), "about it");
}

TEST(PictureCursor, APageWithoutPicturesKeepsEveryPictureRemaining) {
    CPixwright cursor(Album(3), "");
    cursor.BeginPage();
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_TRUE(cursor.NextPass());
        EXPECT_EQ(cursor.PassStart(), 0);
        EXPECT_EQ(cursor.Remaining(), 3);
    }
}

TEST(PictureCursor, NegativePositionsAndEmptyAlbumsGiveNothing) {
    CPixwright cursor(Album(3), "");
    cursor.BeginPage();
    ASSERT_TRUE(cursor.NextPass());
    QVImageInfo picture;
    picture.Index = 7;
    EXPECT_FALSE(cursor.Fetch(-1, &picture));
    EXPECT_EQ(picture.Index, 0);
    EXPECT_EQ(cursor.Remaining(), 3);
    // Positions beyond any album wrap instead of overflowing.
    ASSERT_TRUE(cursor.Fetch(2147483647, &picture));
    EXPECT_EQ(picture.Index, 2);
    EXPECT_EQ(cursor.Remaining(), 0);

    CPixwright empty(Album(0), "empty.gif");
    empty.BeginPage();
    EXPECT_FALSE(empty.NextPass());
    ASSERT_TRUE(empty.Fetch(0, &picture));
    EXPECT_LT(picture.Index, 0);
}

TEST(PictureCursor, ProgressFollowsTheHighestPictureHandedOutAcrossPages) {
    CPixwright cursor(Album(4), "");
    EXPECT_EQ(cursor.Progress(), 0);
    cursor.BeginPage();
    ASSERT_TRUE(cursor.NextPass());
    QVImageInfo picture;
    cursor.Fetch(2, &picture);
    EXPECT_EQ(cursor.Progress(), 50);
    // A new page keeps it until a page reached the last picture.
    cursor.BeginPage();
    EXPECT_EQ(cursor.Progress(), 50);
    ASSERT_TRUE(cursor.NextPass());
    cursor.Fetch(3, &picture);
    EXPECT_EQ(cursor.Progress(), 75);
    cursor.BeginPage();
    EXPECT_EQ(cursor.Progress(), 0);
}

}  // namespace

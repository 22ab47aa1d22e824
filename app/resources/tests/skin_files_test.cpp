// Every numbered skin image is rendered, decodes, and has the frames its design gives it.
#include <gtest/gtest.h>

#include <QImage>

#include "skin_design.h"
#include "skin_table.h"

namespace {

TEST(SkinFilesTest, EveryNumberedImageIsRenderedWithItsFrames) {
    for (const qv::ui::SkinImageFile& file : qv::ui::kSkinImageFiles) {
        const qv::skin::SkinDesign* design = nullptr;
        for (const qv::skin::SkinDesign& entry : qv::skin::kSkinDesigns)
            if (entry.number == file.number) design = &entry;
        ASSERT_NE(design, nullptr) << file.number;
        QImage image(QString(QV_GRAPHICS_DIR "/") + file.file);
        ASSERT_FALSE(image.isNull()) << file.file;
        int frames = design->frames + (design->disabledFrame ? 1 : 0);
        EXPECT_EQ(image.width(), int(design->width * frames * qv::ui::kSkinScale)) << file.file;
        EXPECT_EQ(image.height(), int(design->height * qv::ui::kSkinScale)) << file.file;
        EXPECT_TRUE(image.hasAlphaChannel() || design->kind == qv::skin::Kind::Step) << file.file;
    }
}

TEST(SkinFilesTest, NumbersOutsideTheTableHaveNoImage) {
    for (int number : {244, 246, 0, 183})
        EXPECT_TRUE(qv::ui::SkinImageFileName(number).empty()) << number;
    EXPECT_EQ(qv::ui::SkinImageFileName(32811), "import.png");
}

TEST(SkinFilesTest, TheProgramIconIsRendered) {
    QImage icon(QV_GRAPHICS_DIR "/quivera.png");
    EXPECT_EQ(icon.size(), QSize(256, 256));
}

TEST(SkinFilesTest, TheEmptyListPictureIsRenderedAtItsPlacesSize) {
    QImage picture(QString(QV_GRAPHICS_DIR "/") + qv::ui::kEmptyListPictureFile);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(int(qv::ui::kEmptyListPictureWidth * qv::ui::kSkinScale),
                                    int(qv::ui::kEmptyListPictureHeight * qv::ui::kSkinScale)));
    EXPECT_TRUE(picture.hasAlphaChannel()) << "its rounded corners show the page";
}

TEST(SkinFilesTest, EveryDesignNamesAnImageOfTheTable) {
    for (const qv::skin::SkinDesign& design : qv::skin::kSkinDesigns)
        EXPECT_FALSE(qv::ui::SkinImageFileName(design.number).empty()) << design.number;
}

}  // namespace

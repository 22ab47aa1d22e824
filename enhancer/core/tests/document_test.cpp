#include "document.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "exif_side_file.h"
#include "image_file.h"
#include "lumivo_fixtures.h"
#include "picture_fixtures.h"
#include "test_support.h"

namespace lumivo {
namespace {

constexpr char kSaveChanges[] = "Do you want to save your changes?";
constexpr char kReadOnly[] = "Error: target file has read-only attribute. Do you want to save it anyway?";
constexpr char kWriteFailed[] = "Error writing to file    ";
constexpr char kNeedExtension[] = "You have to specify the extension of the output file";

class DocumentTest : public testing::Test {
protected:
    qvtest::TempFolder folder_;
    qvtest::InstalledPrompt prompt_;
    LumivoDocument document_;
    int saves_ = 0;

    DocumentTest() { document_.onSaved = [this] { ++saves_; }; }

    std::string Picture(const std::string& name, int width = 40, int height = 30) {
        const std::string path = folder_ / name;
        const std::string format = qv_extension(name);
        lumivotest::WriteBytes(path, format == "psd" ? pixtest::MakePsd(width, height, 0x808080)
                                                     : pixtest::EncodeWithQt(lumivotest::Quarters(width, height), format.c_str()));
        return path;
    }
    static std::string qv_extension(const std::string& name) { return name.substr(name.rfind('.') + 1); }

    void Turn() { ASSERT_TRUE(document_.RotateImage(90, false, false)); }
};

TEST_F(DocumentTest, TheMarkFollowsUndoRedoAndSaving) {
    ASSERT_TRUE(document_.LoadDocumentImage(Picture("a.png")));
    EXPECT_FALSE(document_.IsModified());
    EXPECT_FALSE(document_.CanUndo() || document_.CanRedo());

    Turn();
    EXPECT_TRUE(document_.IsModified());
    EXPECT_TRUE(document_.CanUndo());
    EXPECT_EQ(document_.UndoMenuText(), "Undo \tCtrl+Z");
    EXPECT_EQ(document_.Picture().width(), 30);

    document_.UndoRedo();
    EXPECT_FALSE(document_.IsModified());
    EXPECT_TRUE(document_.CanRedo());
    EXPECT_EQ(document_.UndoMenuText(), "Redo \tCtrl+Z");
    EXPECT_EQ(document_.Picture().width(), 40);

    document_.UndoRedo();
    EXPECT_TRUE(document_.IsModified());
    ASSERT_TRUE(document_.Save());
    EXPECT_FALSE(document_.IsModified());

    // The file now holds the turned picture, so going back differs from it.
    document_.UndoRedo();
    EXPECT_TRUE(document_.IsModified());
    document_.UndoRedo();
    EXPECT_FALSE(document_.IsModified());

    // A new change discards the redo step.
    Turn();
    document_.UndoRedo();
    Turn();
    EXPECT_TRUE(document_.CanUndo());
    EXPECT_FALSE(document_.CanRedo());
}

TEST_F(DocumentTest, AFailedSaveIsReportedAndKeepsTheMark) {
    ASSERT_TRUE(document_.LoadDocumentImage(Picture("a.png")));
    Turn();
    EXPECT_FALSE(document_.SaveTo(folder_ / "missing/folder/a.png"));
    EXPECT_EQ(prompt_.asked, (std::vector<std::string>{kWriteFailed}));
    EXPECT_TRUE(document_.IsModified());
    EXPECT_EQ(saves_, 0);
}

TEST_F(DocumentTest, AReadOnlyTargetIsWrittenOnlyOnYes) {
    const std::string path = Picture("a.png");
    ASSERT_TRUE(document_.LoadDocumentImage(path));
    Turn();
    const std::string target = Picture("locked.png");
    const QByteArray before = lumivotest::ReadBytes(target);
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);

    prompt_.answers = {PromptAnswer::No};
    EXPECT_FALSE(document_.SaveTo(target));
    EXPECT_EQ(prompt_.asked.back(), kReadOnly);
    EXPECT_EQ(lumivotest::ReadBytes(target), before);
    EXPECT_TRUE(document_.IsModified());
    EXPECT_EQ(saves_, 0);

    prompt_.answers = {PromptAnswer::Yes};
    EXPECT_TRUE(document_.SaveTo(target));
    EXPECT_NE(lumivotest::ReadBytes(target), before);
    EXPECT_FALSE(document_.IsModified());
    EXPECT_EQ(saves_, 1);
    struct stat status {};
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_TRUE(status.st_mode & S_IWUSR);
}

TEST_F(DocumentTest, SaveGoesToSaveAsWhereTheFileCannotTakeThePicture) {
    // Read-only by its mode, and a format without an encoder.
    for (const std::string& name : {std::string("ro.png"), std::string("layers.psd")}) {
        const std::string path = Picture(name);
        if (name == "ro.png") {
            ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        }
        ASSERT_TRUE(document_.LoadDocumentImage(path));
        EXPECT_EQ(document_.CannotSaveInPlace(), name == "layers.psd");
        Turn();
        const std::string chosen = folder_ / (name + ".jpg");
        prompt_.chosenFiles = {chosen};
        EXPECT_TRUE(document_.Save()) << name;
        EXPECT_EQ(prompt_.fileDialogs.back(), "Save As");
        EXPECT_EQ(document_.PathName(), chosen);
        EXPECT_FALSE(document_.CannotSaveInPlace());
        EXPECT_TRUE(qvtest::Exists(chosen));
    }
}

TEST_F(DocumentTest, SaveAsWithoutAnExtensionAsksAgain) {
    ASSERT_TRUE(document_.LoadDocumentImage(Picture("a.png")));
    prompt_.chosenFiles = {folder_ / "noextension", folder_ / "named.bmp"};
    EXPECT_TRUE(document_.SaveAs());
    EXPECT_EQ(prompt_.asked, (std::vector<std::string>{kNeedExtension}));
    EXPECT_EQ(prompt_.fileDialogs.size(), 2u);
    EXPECT_TRUE(qvtest::Exists(folder_ / "named.bmp"));
    // Cancelling the dialog saves nothing.
    EXPECT_FALSE(document_.SaveAs());
}

TEST_F(DocumentTest, SavingResetsTheSideFileSoThePictureIsNotTurnedTwice) {
    const std::string path = Picture("side.png", 40, 30);
    pixtest::Tags tags;
    tags.orientation = 6;
    tags.referenceBlackWhite = std::vector<uint32_t>{10, 240, 10, 240, 10, 240};
    lumivotest::WriteBytes(path + ".exif", pixtest::MakeSideFile(tags));
    ASSERT_TRUE(document_.LoadDocumentImage(path));
    ASSERT_EQ(document_.Picture().width(), 30);
    ASSERT_TRUE(document_.Save());
    const auto side = qv::ReadSideFile(path);
    ASSERT_TRUE(side);
    EXPECT_EQ(side->Orientation, 1);
    EXPECT_FALSE(side->ReferenceBlackWhite);
    ASSERT_TRUE(document_.LoadDocumentImage(path));
    EXPECT_EQ(document_.Picture().width(), 30);
}

TEST_F(DocumentTest, BatchSteppingAsksAndKeepsEditsUnlessToldToDropThem) {
    document_.SetBatchList({Picture("1.png"), Picture("2.png"), Picture("3.png")});
    EXPECT_EQ(document_.BatchIndex(), 0);
    EXPECT_FALSE(document_.CanStepPrevious());
    EXPECT_TRUE(document_.CanStepNext());
    EXPECT_FALSE(document_.StepBatchImage(false));

    Turn();
    prompt_.answers = {PromptAnswer::Cancel};
    EXPECT_FALSE(document_.StepBatchImage(true));
    EXPECT_EQ(document_.BatchIndex(), 0);
    EXPECT_TRUE(document_.IsModified());

    // Yes, but the save fails: the edit stays and so does the picture.
    ASSERT_EQ(chmod((folder_ / "1.png").c_str(), 0444), 0);
    prompt_.answers = {PromptAnswer::Yes};
    prompt_.chosenFiles = {folder_ / "missing/1.png"};
    EXPECT_FALSE(document_.StepBatchImage(true));
    EXPECT_EQ(prompt_.asked.back(), kWriteFailed);
    EXPECT_EQ(document_.BatchIndex(), 0);
    EXPECT_TRUE(document_.IsModified());

    prompt_.answers = {PromptAnswer::No};
    EXPECT_TRUE(document_.StepBatchImage(true));
    EXPECT_EQ(document_.BatchIndex(), 1);
    EXPECT_FALSE(document_.IsModified());
    EXPECT_EQ(document_.Picture().width(), 40);

    Turn();
    prompt_.answers = {PromptAnswer::Yes};
    EXPECT_TRUE(document_.StepBatchImage(true));
    EXPECT_EQ(document_.BatchIndex(), 2);
    EXPECT_FALSE(document_.CanStepNext());
    EXPECT_EQ(saves_, 1);
    Dib saved;
    ASSERT_TRUE(LoadImageFile(folder_ / "2.png", &saved));
    EXPECT_EQ(saved.width(), 30);
}

TEST_F(DocumentTest, OpeningAsksAboutUnsavedEditsAndReplacesTheBatch) {
    document_.SetBatchList({Picture("1.png"), Picture("2.png")});
    Turn();
    prompt_.answers = {PromptAnswer::Cancel};
    EXPECT_FALSE(document_.OpenFiles({Picture("x.png"), Picture("y.png"), Picture("z.png")}));
    EXPECT_EQ(document_.BatchList().size(), 2u);
    EXPECT_EQ(prompt_.asked.back(), kSaveChanges);

    prompt_.answers = {PromptAnswer::No};
    EXPECT_TRUE(document_.OpenFiles({folder_ / "x.png", folder_ / "y.png", folder_ / "z.png"}));
    EXPECT_EQ(document_.BatchList().size(), 3u);
    EXPECT_EQ(document_.PathName(), folder_ / "x.png");
    EXPECT_FALSE(document_.IsModified());

    EXPECT_TRUE(document_.OpenFiles({folder_ / "1.png"}));
    EXPECT_TRUE(document_.BatchList().empty());
    EXPECT_FALSE(document_.CanStepNext());
    EXPECT_EQ(document_.Title(), "1.png");
}

TEST_F(DocumentTest, AnUnreadablePictureLeavesNoPicture) {
    lumivotest::WriteBytes(folder_ / "bad.jpg", "no picture");
    EXPECT_FALSE(document_.LoadDocumentImage(folder_ / "bad.jpg"));
    EXPECT_FALSE(document_.HasPicture());
    EXPECT_FALSE(document_.IsModified());
    EXPECT_FALSE(document_.RotateImage(90, false, false));
    EXPECT_FALSE(document_.SaveTo(folder_ / "out.png"));
}

TEST_F(DocumentTest, CancelledTurnLeavesThePicture) {
    ASSERT_TRUE(document_.LoadDocumentImage(Picture("a.png", 400, 300)));
    EXPECT_FALSE(document_.RotateImage(30, false, false, [](int) { return -1; }));
    EXPECT_FALSE(document_.IsModified());
    EXPECT_FALSE(document_.CanUndo());
    EXPECT_EQ(document_.Picture().width(), 400);
}

}  // namespace
}  // namespace lumivo

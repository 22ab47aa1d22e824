#include "page_controllers.h"

#include <gtest/gtest.h>

#include "scoped_hive.h"
#include "string_table.h"
#include "test_support.h"

namespace qv::wizard {
namespace {

class PageControllersTest : public ::testing::Test {
protected:
    qvtest::ScopedHive hive;
    qvtest::InstalledPrompt prompt;
    CQuiveraImpl album;
    CWizardSession session{album};
    WizardSettings settings;
};

TEST_F(PageControllersTest, StartPageRemembersTheChoice) {
    StartPageController start(session);
    EXPECT_EQ(start.LoadChoice(), StartPageController::Choice::Create);
    settings.Set(setting::CreateNew, 0);
    EXPECT_EQ(start.LoadChoice(), StartPageController::Choice::Modify);
    settings.Set(setting::CreateNew, -3);
    EXPECT_EQ(start.LoadChoice(), StartPageController::Choice::Modify);
}

TEST_F(PageControllersTest, ModifyMovesOnToTheOpenAlbumPage) {
    StartPageController start(session);
    start.Choose(StartPageController::Choice::Modify);
    album.Images.resize(1);
    PageMove move = start.Next();
    EXPECT_EQ(move.kind, PageMove::Proceed);
    EXPECT_EQ(move.page, kOpenAlbumPage);
    EXPECT_EQ(settings.Get(setting::CreateNew), 0);
    EXPECT_EQ(album.Images.size(), 1u) << "the album is not reset";
}

TEST_F(PageControllersTest, CreateStartsANewAlbumAndJumpsToTheThemePage) {
    settings.Set(setting::CreateNew, 0);
    StartPageController start(session);
    start.Choose(StartPageController::Choice::Create);
    album.Images.resize(3);
    album.Generated = true;
    PageMove move = start.Next();
    EXPECT_EQ(move.kind, PageMove::JumpTo);
    EXPECT_EQ(move.page, kThemePage);
    EXPECT_EQ(settings.Get(setting::CreateNew), 1);
    EXPECT_TRUE(album.Images.empty());
    EXPECT_FALSE(album.Generated);
    EXPECT_TRUE(album.NewAlbum);
}

TEST_F(PageControllersTest, FinishWithContinueStartsOverAndWithExitCloses) {
    FinalPageController final(session);
    EXPECT_EQ(final.LoadChoice(), FinalPageController::Choice::Continue);
    album.Images.resize(2);
    PageMove move = final.Finish();
    EXPECT_EQ(move.kind, PageMove::JumpTo);
    EXPECT_EQ(move.page, kStartPage);
    EXPECT_TRUE(album.Images.empty());
    EXPECT_EQ(settings.Get(setting::ContinueWithQV), 1);

    final.Choose(FinalPageController::Choice::Exit);
    EXPECT_EQ(final.Finish().kind, PageMove::Close);
    EXPECT_EQ(settings.Get(setting::ContinueWithQV), 0);
    EXPECT_EQ(final.LoadChoice(), FinalPageController::Choice::Exit);
}

TEST_F(PageControllersTest, PublishingNeedsAGeneratedAlbumOrAFilledFolder) {
    FinalPageController final(session);
    EXPECT_EQ(final.CheckPublish(), text::kAlbumNotGenerated);
    qvtest::TempFolder folder;
    qvtest::WriteFile(folder / "index.html", "x");
    session.SetOutputFolder(folder.path());
    EXPECT_EQ(final.CheckPublish(), 0);
    session.SetOutputFolder("");
    album.Generated = true;
    EXPECT_EQ(final.CheckPublish(), 0);
}

}  // namespace
}  // namespace qv::wizard

#include "save_page.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "album_test_support.h"
#include "module.h"
#include "paths.h"
#include "scoped_hive.h"
#include "string_table.h"
#include "test_support.h"
#include "text.h"

namespace qv::wizard {
namespace {

class SavePageTest : public ::testing::Test {
protected:
    SavePageTest() {
        qvtest::WriteFile(folder + "/index.html", "old page");
        qvtest::WriteFile(folder + "/pictures/a.jpg", "old picture");
        qv::CreateFolders(temp / "home");
        qv::CreateFolders(temp / "projects");
        AppProfile("Marbrook", "Quivera").WriteProfileString("Paths", "ProjectPath", temp / "projects/");
    }

    // Prepares the folder with a deletion warning that answers as told and counts its showings.
    bool Prepare(const std::string& target, bool warningAnswer = true) {
        return controller.PrepareTargetFolder(target, [&](const std::string& shown) {
            warned.push_back(shown);
            return warningAnswer;
        });
    }

    qvtest::ScopedHive hive;
    qvtest::TempFolder temp;
    qvtest::ScopedVariable home{"HOME", temp / "home"};
    qvtest::ScopedVariable dataHome{"XDG_DATA_HOME", temp / "data"};
    qvtest::InstalledPrompt prompt;
    CQuiveraImpl album;
    CWizardSession session{album};
    WizardSettings settings;
    SavePageController controller{session};
    std::string folder = temp / "home/Albums/Summer";
    std::vector<std::string> warned;
};

TEST_F(SavePageTest, AFolderWithHiddenEntriesOnlyIsUsedWithoutAQuestion) {
    qvtest::TempFolder hidden;
    qvtest::WriteFile(hidden / ".directory", "x");
    EXPECT_TRUE(Prepare(hidden.path()));
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_TRUE(qvtest::Exists(hidden / ".directory"));
}

TEST_F(SavePageTest, AFolderWithFilesIsEmptiedOnlyAfterBothConfirmations) {
    std::string question = FillPlaceholder(LoadString(text::kFolderNotEmpty), folder + "/");
    prompt.answers = {PromptAnswer::No};
    EXPECT_FALSE(Prepare(folder));
    EXPECT_EQ(prompt.asked, std::vector<std::string>{question});
    EXPECT_TRUE(warned.empty());

    prompt.answers = {PromptAnswer::Yes};
    EXPECT_FALSE(Prepare(folder, false));
    EXPECT_EQ(warned, std::vector<std::string>{folder + "/"});
    EXPECT_TRUE(qvtest::Exists(folder + "/index.html")) << "a cancelled warning empties nothing";

    settings.Set(setting::Recycle, 1);
    prompt.answers = {PromptAnswer::Yes};
    EXPECT_TRUE(Prepare(folder, true));
    EXPECT_TRUE(qvtest::ListTree(folder).empty());
    EXPECT_FALSE(qvtest::Exists(temp / "data/Trash")) << "Recycle 1 deletes at once";
}

TEST_F(SavePageTest, NotShowAgainSkipsTheWarningAndRecyclesByDefault) {
    settings.Set(setting::NotShowAgain, 1);
    qv::CreateFolders(temp / "data");
    prompt.answers = {PromptAnswer::Yes};
    EXPECT_TRUE(Prepare(folder));
    EXPECT_TRUE(warned.empty());
    EXPECT_TRUE(qvtest::ListTree(folder).empty());
    EXPECT_TRUE(qvtest::Exists(temp / "data/Trash/files/index.html"));
}

TEST_F(SavePageTest, FoldersThatMustNotBeEmptiedAreRefusedWithoutAQuestion) {
    qvtest::AddPicture(album, temp / "home/Pictures/lake.jpg", "Lake");
    qvtest::WriteFile(temp / "home/Pictures/lake.jpg", "jpeg");
    qvtest::WriteFile(temp / "home/notes.txt", "mine");
    std::filesystem::create_symlink(temp / "home", temp / "home-link");
    for (const std::string& target : {temp / "home/Pictures", temp / "home", temp / "home-link", temp.path()}) {
        prompt.asked.clear();
        prompt.answers = {PromptAnswer::Yes, PromptAnswer::Yes};
        EXPECT_FALSE(Prepare(target)) << target;
        ASSERT_EQ(prompt.asked.size(), 1u) << target;
        EXPECT_NE(prompt.asked[0].find("never empties it"), std::string::npos) << prompt.asked[0];
    }
    EXPECT_TRUE(qvtest::Exists(temp / "home/notes.txt"));
    EXPECT_TRUE(qvtest::Exists(temp / "home/Pictures/lake.jpg"));

    prompt.asked.clear();
    EXPECT_FALSE(Prepare(qv::ProgramFolder()));
    EXPECT_EQ(prompt.asked, std::vector<std::string>{FillPlaceholder(LoadString(text::kProgramFolderRefused),
                                                                     qv::ProgramFolder() + "/")});
}

TEST_F(SavePageTest, AMissingFolderIsMadeOneLevelDeep) {
    EXPECT_EQ(controller.PrepareGeneration(temp / "home/Albums/Winter", {}), 0);
    EXPECT_TRUE(qv::FolderExists(temp / "home/Albums/Winter"));
    EXPECT_EQ(controller.PrepareGeneration(temp / "home/no/such/place", {}), -1018);
    EXPECT_EQ(prompt.asked, std::vector<std::string>{LoadString(text::kPathDoesNotExist)});
}

TEST_F(SavePageTest, TheProposedFolderComesFromResultPathAndTheSafeTitle) {
    album.AlbumName = "Summer: Provence";
    album.AlbumPath = (temp / "home/not yet").c_str();  // a folder given: the name is the title
    EXPECT_EQ(controller.ProposedFolder(), "Summer__Provence");
    settings.Set(setting::ResultPath, temp / "home/Albums");
    EXPECT_EQ(controller.ProposedFolder(), temp / "home/Albums/Summer__Provence");
    album.AlbumPath = folder.c_str();
    EXPECT_EQ(controller.ProposedFolder(), folder) << "an existing output folder is kept";
}

TEST_F(SavePageTest, ACancelledSaveShowsNothingAndAFailedOneSaysWhy) {
    album.ProjectPath = (temp / "projects/Summer.qvp").c_str();
    album.Modified = true;
    qvtest::ScriptedProgress cancelling;
    cancelling.cancelAtPump = 1;
    album.SetProgressDisplay(&cancelling);
    controller.SaveChanges(true);
    EXPECT_TRUE(prompt.asked.empty()) << prompt.asked.front();

    album.SetProgressDisplay(nullptr);
    controller.SaveChanges(true);  // no plug-in is chosen: the save fails
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0], GetErrorText(QV_E_NOT_FOUND));
}

TEST_F(SavePageTest, NextOffersToGenerateAndAsksToSaveOnce) {
    album.Modified = true;
    prompt.answers = {PromptAnswer::Cancel};
    int generated = 0;
    auto generate = [&] { return ++generated, -1; };
    EXPECT_EQ(controller.Next(false, true, generate).kind, PageMove::Stay);
    prompt.answers = {PromptAnswer::Yes};
    EXPECT_EQ(controller.Next(false, true, generate).kind, PageMove::Stay) << "a failed generation stays";
    EXPECT_EQ(generated, 1);
    prompt.asked.clear();
    prompt.answers = {PromptAnswer::No, PromptAnswer::No};
    EXPECT_EQ(controller.Next(false, false, generate).kind, PageMove::Proceed);
    EXPECT_EQ(prompt.asked, (std::vector<std::string>{LoadString(text::kGenerateNow), LoadString(text::kSaveChanges)}));
    EXPECT_EQ(settings.Get(setting::SaveOnExit), 0);
    EXPECT_EQ(settings.Get(setting::AddFavorites), 0);
}

}  // namespace
}  // namespace qv::wizard

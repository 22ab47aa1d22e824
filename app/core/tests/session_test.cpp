#include "session.h"

#include <gtest/gtest.h>

#include "scoped_hive.h"
#include "test_support.h"

namespace qv::wizard {
namespace {

class SessionTest : public ::testing::Test {
protected:
    SessionTest() {
        album.PluginIndex = 0;
        album.TemplateId = 2;
        album.ParamCache.PushBack(QVParamInfo());
    }

    qvtest::ScopedHive hive;
    qvtest::InstalledPrompt prompt;
    CQuiveraImpl album;
    CWizardSession session{album};
};

TEST_F(SessionTest, AnotherThemeDropsTheParametersAndMarksTheAlbum) {
    struct Case {
        int plugin, templateId;
        bool changed;
    };
    const Case cases[] = {{0, 2, false}, {0, 3, true}, {1, 2, true}, {-1, -1, true}};
    for (const Case& entry : cases) {
        album.PluginIndex = 0;
        album.TemplateId = 2;
        album.ParamCache.Clear();
        album.ParamCache.PushBack(QVParamInfo());
        album.Modified = false;
        album.Generated = true;
        session.SelectTemplate(entry.plugin, entry.templateId);
        EXPECT_EQ(album.PluginIndex, entry.plugin);
        EXPECT_EQ(album.TemplateId, entry.templateId);
        EXPECT_EQ(album.ParamCache.Count == 0, entry.changed);
        EXPECT_EQ(album.Modified, entry.changed);
        EXPECT_EQ(album.Generated, !entry.changed);
    }
}

TEST_F(SessionTest, RenamingKeepsParametersAndFlags) {
    album.Generated = true;
    EXPECT_TRUE(session.Rename("Summer"));
    EXPECT_FALSE(session.Rename(""));
    EXPECT_EQ(album.AlbumName.str(), "Summer");
    EXPECT_EQ(album.ParamCache.Count, 1);
    EXPECT_FALSE(album.Modified);
    EXPECT_TRUE(album.Generated);
}

TEST_F(SessionTest, HandingOverContentMarksTheAlbumModifiedAndNotGenerated) {
    album.Generated = true;
    session.SetImages(std::vector<AlbumImage>(2));
    EXPECT_EQ(album.Images.size(), 2u);
    EXPECT_TRUE(album.Modified);
    EXPECT_FALSE(album.Generated);
    album.Modified = false;
    session.SetOutputFolder("/albums/summer");
    EXPECT_TRUE(album.Modified);
    album.Modified = false;
    session.SetOutputFolder("/albums/summer");
    EXPECT_FALSE(album.Modified) << "the same folder again is no change";
}

TEST_F(SessionTest, ClosingDuringALongOperationCancelsItAndClosesAfterwards) {
    int cancels = 0;
    session.SetCancelCallback([&] { ++cancels; });
    EXPECT_TRUE(session.RequestClose()) << "nothing runs";
    bool closeAnswer = true;
    int result = session.RunLongOperation([&] {
        closeAnswer = session.RequestClose();  // the user closes while the operation pumps messages
        EXPECT_TRUE(session.Busy());
        return -1;
    });
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(closeAnswer);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(session.Busy());
    EXPECT_TRUE(session.ClosePending());
}

TEST_F(SessionTest, AnOutputFolderCountsAsFilledOnlyWithAVisibleEntry) {
    qvtest::TempFolder folder;
    session.SetOutputFolder(folder.path());
    EXPECT_FALSE(session.OutputFolderHasFiles());
    qvtest::WriteFile(folder / ".hidden", "x");
    EXPECT_FALSE(session.OutputFolderHasFiles());
    qvtest::WriteFile(folder / "index.html", "x");
    EXPECT_TRUE(session.OutputFolderHasFiles());
    session.SetOutputFolder(folder / "missing");
    EXPECT_FALSE(session.OutputFolderHasFiles());
}

}  // namespace
}  // namespace qv::wizard

// The open-album page, the tips of the day and the about box, offscreen, with the album probe
// plug-in, a real hive and real projects. The page's loader runs on a thread of its own: this
// program runs under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include <filesystem>
#include <map>

#include "album_prop.h"
#include "album_sheet.h"
#include "album_test_support.h"
#include "open_album_page.h"
#include "paths.h"
#include "qt_test_support.h"
#include "qv_app.h"
#include "scoped_hive.h"
#include "settings.h"
#include "string_table.h"
#include "test_support.h"
#include "text.h"
#include "tips_dlg.h"
#include "user_prompt.h"

namespace qv::ui {
namespace {

using wizard::WizardSettings;
namespace setting = wizard::setting;

// A photo-like picture: a sky over a hill in the hue given, with a sun.
void WritePhoto(const std::string& path, int hue) {
    QImage photo(900, 600, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, 0, 600);
    sky.setColorAt(0, QColor::fromHsv(hue, 120, 240));
    sky.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 60, 255));
    painter.fillRect(photo.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 236, 170));
    painter.drawEllipse(QPoint(660, 170), 70, 70);
    painter.setBrush(QColor::fromHsv((hue + 180) % 360, 140, 110));
    painter.drawEllipse(QRect(-200, 380, 1300, 600));
    painter.end();
    photo.save(QString::fromStdString(path), "JPEG", 90);
}

class OpenAlbumPageTest : public ::testing::Test {
protected:
    OpenAlbumPageTest() {
        qvtest::InstallPlugin(ALBUM_PROBE_PATH);
        WizardSettings().profile().WriteProfileString("Paths", "ProjectPath", projects + "/");
        WizardSettings().Set(setting::CreateNew, 0);
        CreateFolders(projects);
    }
    ~OpenAlbumPageTest() override { qvtest::UseBuiltSkin(); }

    // A project with pictures and a user's value for some parameters, written ageSeconds ago.
    std::string SaveAlbum(const std::string& name, int pictures, int hue, int ageSeconds) {
        CQuiveraImpl album;
        EXPECT_TRUE(album.InitPlugins());
        album.PluginIndex = 0;
        album.TemplateId = 1;
        album.GetTemplateParams(nullptr);
        for (int n = 0; n < pictures; ++n) {
            std::string photo = temp / (name + std::to_string(n) + ".jpg");
            WritePhoto(photo, (hue + n * 25) % 360);
            qvtest::AddPicture(album, photo, "Photo " + std::to_string(n));
        }
        qvtest::SetUserValue(album, "Columns", "", 6);
        qvtest::SetUserValue(album, "Caption", "by Anna");
        album.AlbumName = name.c_str();
        album.Generated = true;
        std::string path = JoinPath(projects, ProjectFileName(name) + ".qvp");
        EXPECT_EQ(album.SaveProject(path), QV_OK);
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::seconds(ageSeconds));
        return path;
    }

    // Starts the program up to the sheet and walks from the start page to the open-album page.
    COpenAlbum& Open(CQVApp& program) {
        EXPECT_TRUE(program.StartUp());
        SetUserPrompt(&prompt);
        CAlbumSheet& sheet = program.BuildSheet({});
        sheet.show();
        QApplication::setActiveWindow(&sheet);
        QCoreApplication::processEvents();
        QTest::mouseClick(sheet.button(CMyPropertySheet::kNextId), Qt::LeftButton);
        EXPECT_EQ(sheet.GetActiveIndex(), wizard::kOpenAlbumPage);
        return sheet.openAlbumPage();
    }

    static void WaitForLoader(COpenAlbum& page) {
        for (int turn = 0; turn < 20000 && page.model().loader().Running(); ++turn) QTest::qWait(1);
        QCoreApplication::processEvents();
    }

    static std::vector<std::string> Texts(COpenAlbum& page) {
        std::vector<std::string> texts;
        for (int row = 0; row < page.model().rowCount(); ++row) texts.push_back(page.model().Entry(row).text);
        return texts;
    }

    qvtest::ScopedHive hive;
    qvtest::TempFolder temp;
    qvtest::ScopedVariable dataHome{"XDG_DATA_HOME", temp / "data"};
    qvtest::ScriptedPrompt prompt;
    std::string projects = temp / "projects";
};

TEST_F(OpenAlbumPageTest, ThePageListsTheSavedAlbumsAndReopensOne) {
    SaveAlbum("Provence in June", 3, 200, 10);
    std::string lake = SaveAlbum("Lake Bled", 2, 170, 20);
    SaveAlbum("Grandma's 90th", 4, 20, 30);
    SaveAlbum("Winter walk", 1, 220, 40);
    SaveAlbum("Street market", 2, 40, 50);
    CQVApp program;
    COpenAlbum& page = Open(program);
    CAlbumSheet& sheet = *program.sheet();
    EXPECT_TRUE(sheet.button(CMyPropertySheet::kBackId)->isVisible());
    EXPECT_TRUE(sheet.button(CMyPropertySheet::kNextId)->isVisible());
    WaitForLoader(page);
    EXPECT_EQ(Texts(page), (std::vector<std::string>{"Provence in June", "Lake Bled", "Grandma's 90th", "Winter walk",
                                                     "Street market"}));
    EXPECT_EQ(page.SelectedRow(), 0);
    EXPECT_TRUE(page.button(COpenAlbum::kOpenId)->isEnabled());
    EXPECT_FALSE(page.button(COpenAlbum::kViewId)->isEnabled()) << "the album has no folder";
    EXPECT_FALSE(page.button(COpenAlbum::kPrintId)->isEnabled()) << "Ombrel is not installed";
    EXPECT_EQ(page.model().data(page.model().index(1), Qt::ToolTipRole).toString().toStdString(),
              "Album \"Lake Bled\"\nContains 2 images.\nTemplate: \"Classic\"");
    EXPECT_TRUE(qvtest::SaveScreenshot(sheet, "sheet_open_album_page"));

    page.list().setCurrentIndex(page.model().index(1));
    QTest::mouseClick(sheet.button(CMyPropertySheet::kNextId), Qt::LeftButton);
    EXPECT_EQ(program.album().ProjectPath.str(), lake);
    EXPECT_EQ(program.album().Images.size(), 2u);
    EXPECT_FALSE(program.album().NewAlbum);
    EXPECT_GT(sheet.GetActiveIndex(), wizard::kOpenAlbumPage);
    EXPECT_EQ(WizardSettings().Get(setting::LastAlbumOpen), lake);
    EXPECT_FALSE(page.model().loader().Running()) << "leaving the page stops the loader";
    EXPECT_EQ(page.model().rowCount(), 0);
    EXPECT_TRUE(prompt.asked.empty()) << prompt.asked.front();
}

TEST_F(OpenAlbumPageTest, ThePropertyButtonShowsTheSelectedAlbumsProperties) {
    SaveAlbum("Provence in June", 3, 200, 10);
    std::string lake = SaveAlbum("Lake Bled", 2, 170, 20);
    CQVApp program;
    COpenAlbum& page = Open(program);
    WaitForLoader(page);
    page.list().setCurrentIndex(page.model().index(1));
    std::map<int, std::string> shown;
    bool screenshot = false;
    qvtest::Later([&] {
        auto* dialog = qobject_cast<CAlbumProp*>(qvtest::ActiveModal());
        ASSERT_NE(dialog, nullptr);
        for (int id : {1101, 1107, 1274, 1051, 1276, 1179, 1052}) shown[id] = dialog->ShownText(id).toStdString();
        screenshot = qvtest::SaveScreenshot(*dialog, "open_album_properties");
        dialog->accept();
    }, 50);
    QTest::mouseClick(page.button(COpenAlbum::kPropertyId), Qt::LeftButton);
    QTest::qWait(200);
    EXPECT_EQ(shown, (std::map<int, std::string>{{1101, "Lake Bled"}, {1107, "Classic"},
                                                 {1274, "Album probe themes"}, {1051, "2"}, {1276, "N/A"},
                                                 {1179, lake}, {1052, "N/A"}}));
    EXPECT_TRUE(screenshot);
    EXPECT_TRUE(prompt.asked.empty()) << prompt.asked.front();
}

TEST_F(OpenAlbumPageTest, NextWithoutASelectionOrWithABrokenProjectStays) {
    qvtest::WriteFile(JoinPath(projects, "broken.qvp"), "broken");
    CQVApp program;
    COpenAlbum& page = Open(program);
    CAlbumSheet& sheet = *program.sheet();
    page.list().clearSelection();
    QTest::mouseClick(sheet.button(CMyPropertySheet::kNextId), Qt::LeftButton);
    EXPECT_EQ(sheet.GetActiveIndex(), wizard::kOpenAlbumPage);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0], wizard::LoadString(wizard::text::kSelectAlbumFirst));
    page.list().setCurrentIndex(page.model().index(0));
    QTest::mouseClick(sheet.button(CMyPropertySheet::kNextId), Qt::LeftButton);
    EXPECT_EQ(sheet.GetActiveIndex(), wizard::kOpenAlbumPage);
    EXPECT_EQ(prompt.asked.back(), wizard::LoadString(wizard::text::kOpenAlbumFailed));
    WaitForLoader(page);
    EXPECT_EQ(page.model().rowCount(), 0) << "the loader removed what it could not read";
    QTest::mouseClick(sheet.button(CMyPropertySheet::kBackId), Qt::LeftButton);
    EXPECT_EQ(sheet.GetActiveIndex(), wizard::kStartPage);
}

TEST_F(OpenAlbumPageTest, RenamingInTheListKeepsTheAlbumsParameters) {
    std::string path = SaveAlbum("Summer", 2, 100, 10);
    CQVApp program;
    COpenAlbum& page = Open(program);
    WaitForLoader(page);
    QTest::keyClick(&page.list(), Qt::Key_F2);
    QCoreApplication::processEvents();
    auto* editor = page.list().viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("Summer by the sea");
    QTest::keyClick(editor, Qt::Key_Delete);  // the Delete key while editing deletes no album
    EXPECT_TRUE(qvtest::Exists(path));
    editor->setText("Summer by the sea");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Texts(page), std::vector<std::string>{"Summer by the sea"});
    EXPECT_TRUE(prompt.asked.empty()) << prompt.asked.front();

    CQuiveraImpl reopened;
    ASSERT_EQ(reopened.OpenProject(path, false), QV_OK);
    EXPECT_EQ(reopened.FileInfo.AlbumName.str(), "Summer by the sea");
    EXPECT_EQ(reopened.Images.size(), 2u);
    auto userValue = [&](const char* name) -> std::string {
        for (const QVParamInfo& param : reopened.ParamCache)
            if (param.InternalName.str() == name)
                for (const QVParamValueInfo& value : param.Values)
                    if (value.Kind == QV_VALUE_INPUTED) return value.String.str() + "/" + std::to_string(value.Number);
        return "<none>";
    };
    EXPECT_EQ(userValue("Columns"), "/6");
    EXPECT_EQ(userValue("Caption"), "by Anna/0");

    // Opening it through the page gives the wizard the renamed album with its values.
    QTest::mouseClick(program.sheet()->button(CMyPropertySheet::kNextId), Qt::LeftButton);
    EXPECT_EQ(program.album().FileInfo.AlbumName.str(), "Summer by the sea");
}

TEST_F(OpenAlbumPageTest, DeletingAsksFirstAndRemovesTheProject) {
    std::string keep = SaveAlbum("Keep", 1, 10, 10);
    std::string drop = SaveAlbum("Drop", 1, 300, 20);
    CQVApp program;
    COpenAlbum& page = Open(program);
    WaitForLoader(page);
    page.list().setCurrentIndex(page.model().index(1));
    prompt.answers = {PromptAnswer::No};
    QTest::keyClick(&page.list(), Qt::Key_Delete);
    EXPECT_TRUE(qvtest::Exists(drop));
    EXPECT_EQ(prompt.asked.back(), "Are you sure that you want to delete album \"Drop\"?");
    prompt.answers = {PromptAnswer::Yes};
    QTest::mouseClick(page.button(COpenAlbum::kDeleteId), Qt::LeftButton);
    EXPECT_FALSE(qvtest::Exists(drop));
    EXPECT_TRUE(qvtest::Exists(keep));
    EXPECT_EQ(Texts(page), std::vector<std::string>{"Keep"});
    page.list().clearSelection();
    page.OnDeleteAlbum();
    EXPECT_EQ(prompt.asked.back(), wizard::LoadString(wizard::text::kSelectAlbumToDelete));
}

TEST_F(OpenAlbumPageTest, FindAlbumOpensAProjectFromElsewhere) {
    std::string elsewhere = temp / "elsewhere/Trip.qvp";
    CreateFolders(temp / "elsewhere");
    std::filesystem::rename(SaveAlbum("Trip", 2, 60, 0), elsewhere);
    qvtest::WriteFile(temp / "elsewhere/broken.qvp", "broken");
    CQVApp program;
    COpenAlbum& page = Open(program);
    CAlbumSheet& sheet = *program.sheet();
    prompt.chosenFiles = {temp / "elsewhere/broken.qvp"};
    QTest::mouseClick(page.button(COpenAlbum::kFindId), Qt::LeftButton);
    EXPECT_EQ(prompt.asked.back(), wizard::LoadString(wizard::text::kOpenAlbumFailed));
    EXPECT_EQ(sheet.GetActiveIndex(), wizard::kOpenAlbumPage);
    prompt.chosenFiles = {elsewhere};
    QTest::mouseClick(page.button(COpenAlbum::kFindId), Qt::LeftButton);
    EXPECT_EQ(program.album().ProjectPath.str(), elsewhere);
    EXPECT_FALSE(program.album().NewAlbum);
    EXPECT_EQ(WizardSettings().Get(setting::LastProjectPath), elsewhere);
    EXPECT_GT(sheet.GetActiveIndex(), wizard::kOpenAlbumPage);
    EXPECT_FALSE(page.model().loader().Running());
}

TEST_F(OpenAlbumPageTest, TheLoaderKeepsUpWhileTheUserDeletesAndRenamesInThePage) {
    for (int n = 0; n < 40; ++n) SaveAlbum("Album " + std::to_string(n), 1, n * 9, n);
    CQVApp program;
    COpenAlbum& page = Open(program);
    prompt.answers.assign(10, PromptAnswer::Yes);
    for (int step = 0; step < 10; ++step) {
        page.list().setCurrentIndex(page.model().index(step % page.model().rowCount()));
        page.OnDeleteAlbum();
        QCoreApplication::processEvents();
        int row = page.model().rowCount() - 1 - step;
        EXPECT_EQ(page.controller().Rename(row, "Renamed " + std::to_string(step)), QV_OK);
    }
    WaitForLoader(page);
    EXPECT_EQ(page.model().rowCount(), 30);
    int renamed = 0;
    for (int row = 0; row < page.model().rowCount(); ++row) {
        ASSERT_TRUE(page.model().Entry(row).summary) << row;
        renamed += page.model().Entry(row).text.starts_with("Renamed ");
    }
    EXPECT_EQ(renamed, 10);
}

TEST_F(OpenAlbumPageTest, TheTipsShowOneAtATimeAndRememberTheShowBox) {
    {
        CTipDlg tips(nullptr, std::string("; comment\nDouble-click an album to open it.\nPress F1 for help.\n"));
        tips.show();
        EXPECT_EQ(tips.tipText(), "Double-click an album to open it.");
        EXPECT_EQ(tips.showBox().GetCheck(), 1);
        EXPECT_TRUE(qvtest::SaveScreenshot(tips, "tip_of_the_day"));
        QTest::mouseClick(&tips.nextTipButton(), Qt::LeftButton);
        EXPECT_EQ(tips.tipText(), "Press F1 for help.");
        QTest::mouseClick(&tips.showBox(), Qt::LeftButton);
        tips.OnOK();
    }
    EXPECT_EQ(WizardSettings().Get(setting::TipStartUp), 1);
    {
        QFont before = QApplication::font();
        QFont pixels = before;
        pixels.setPixelSize(13);  // as the skin's typeface is installed
        QApplication::setFont(pixels);
        CTipDlg tips(nullptr, std::string("Press F1 for help.\n"));
        QApplication::setFont(before);
        QLabel* tip = nullptr;
        for (QLabel* label : tips.findChildren<QLabel*>())
            if (label->text() == "Press F1 for help.") tip = label;
        ASSERT_NE(tip, nullptr);
        EXPECT_GT(tip->font().pixelSize(), 13) << "the tip is shown a little larger than the dialog's text";
    }
    CTipDlg carried(nullptr);
    EXPECT_FALSE(carried.ShowAtStartUp());
    EXPECT_FALSE(carried.tipText().isEmpty()) << "the program carries its tips";
    CTipDlg missing(nullptr, std::nullopt);
    EXPECT_EQ(missing.tipText().toStdString(), wizard::LoadString(wizard::text::kNoTipsFile));
    EXPECT_FALSE(missing.nextTipButton().isEnabled());
}

TEST_F(OpenAlbumPageTest, TheStartUpCheckShowsTipsOnlyWhenTheyAreWanted) {
    CQVApp program;
    Open(program);
    int shown = 0;
    auto closeTips = [&] {
        if (auto* tips = qobject_cast<CTipDlg*>(qvtest::ActiveModal())) {
            ++shown;
            tips->OnOK();
        }
    };
    qvtest::Later(closeTips, 20);
    program.ShowTipsAtStartUp({});
    EXPECT_EQ(shown, 1);
    WizardSettings().Set(setting::TipStartUp, 1);
    qvtest::Later(closeTips, 20);
    program.ShowTipsAtStartUp({});
    WizardSettings().Set(setting::TipStartUp, 0);
    program.ShowTipsAtStartUp({"-Embedding"});
    QTest::qWait(40);
    EXPECT_EQ(shown, 1);
}

TEST_F(OpenAlbumPageTest, TheHelpMenuOffersTheTipsAndTheAboutBox) {
    CQVApp program;
    Open(program);
    QStringList items;
    qvtest::Later([&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) items << (action->isSeparator() ? "-" : action->text());
        menu->close();
    }, 20);
    program.ShowHelpMenu();
    EXPECT_EQ(items, (QStringList{"&Help Contents", "-", "Ti&p of the day...", "&What's new...", "-",
                                  "&Online support (web)", "&Technical support (e-mail)", "-", "&About..."}));
    int supported = 0;
    CAboutDlg about([&] { ++supported; });
    about.show();
    EXPECT_TRUE(qvtest::SaveScreenshot(about, "about_box"));
    QTest::mouseClick(&about.supportButton(), Qt::LeftButton);
    EXPECT_EQ(supported, 1);
}

}  // namespace
}  // namespace qv::ui

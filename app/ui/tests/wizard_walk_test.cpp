#include <QColorDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <filesystem>

#include "album_prop.h"
#include "paths.h"
#include "qt_test_support.h"
#include "settings.h"
#include "string_table.h"
#include "target_folder.h"
#include "text.h"
#include "wizard_fixture.h"

namespace qv::ui {
namespace {

namespace setting = wizard::setting;

class WizardPagesTest : public WizardWalk {
protected:
    // A new album of a theme with the sample pictures, on the parameters page.
    CControlsDlg& NewAlbumOnParametersPage(const std::string& pluginId, const QString& theme) {
        Start();
        PressNext();
        CTelmplateSel& themes = sheet->themePage();
        bool found = false;
        for (int i = 0; i < themes.tree().topLevelItemCount() && !found; ++i) {
            QTreeWidgetItem* root = themes.tree().topLevelItem(i);
            for (int k = 0; k < root->childCount() && !found; ++k)
                if (root->child(k)->text(0) == theme && root->data(0, Qt::UserRole).toInt() == PluginIndex(pluginId)) {
                    themes.tree().setCurrentItem(root->child(k));
                    found = true;
                }
        }
        EXPECT_TRUE(found) << theme.toStdString();
        PressNext();
        EXPECT_EQ(sheet->GetActiveIndex(), wizard::kAddImagesPage);
        std::vector<std::string> files;
        for (const AlbumImage& image : SamplePictures(temp / "home/Pictures")) files.push_back(image.Path.str());
        CAddImageDlg& pictures = sheet->addImagesPage();
        pictures.SetFileChooser([files](const std::string&) { return files; });
        pictures.button(CAddImageDlg::kAddId).click();
        PressNext();
        EXPECT_EQ(program->album().Images.size(), files.size());
        EXPECT_EQ(sheet->GetActiveIndex(), wizard::kParametersPage);
        return sheet->parametersPage();
    }

    const QVParamInfo& Param(const std::string& name) {
        for (const QVParamInfo& param : program->album().ParamCache)
            if (qv::AsciiEqualsNoCase(param.InternalName.view(), name)) return param;
        static QVParamInfo none;
        ADD_FAILURE() << "no parameter " << name;
        return none;
    }

    int Id(CControlsDlg& page, const std::string& name) {
        for (const QVParamInfo& param : page.params())
            if (qv::AsciiEqualsNoCase(param.InternalName.view(), name)) return param.Id;
        ADD_FAILURE() << "no row " << name;
        return -1;
    }

    template <typename Control>
    Control* Row(CControlsDlg& page, const std::string& name) {
        auto* control = qobject_cast<Control*>(page.Input(Id(page, name)));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    const QVParamValueInfo& UserValue(const std::string& name) {
        for (const QVParamValueInfo& value : Param(name).Values)
            if (value.Kind == QV_VALUE_INPUTED) return value;
        static QVParamValueInfo none;
        ADD_FAILURE() << "no user value for " << name;
        return none;
    }

    // Sets every row of the theme with a parameter of each kind as a user would.
    void FillEveryRow(CControlsDlg& page) {
        Row<QLineEdit>(page, "Title")->setText("Summer in Provence");
        Row<QLineEdit>(page, "Columns")->setText("4");
        Row<QLineEdit>(page, "ThumbSize")->setText("200");
        Row<QSlider>(page, "Margin")->setValue(35);
        Row<QComboBox>(page, "Layout")->setCurrentText("Mosaic");
        Row<QLineEdit>(page, "Home")->setText("https://example.org/provence");
        Row<QLineEdit>(page, "JPEGQuality")->setText("85");
        Row<QComboBox>(page, "InterpolationMode")->setCurrentText("Bicubic");
        qvtest::WriteFile(temp / "home/notes.txt", "Notes");
        prompt.chosenFolders = {temp / "home/Extras"};
        prompt.chosenFiles = {temp / "home/notes.txt", temp / "home/Pictures/lake.jpg"};
        page.ChooserButton(Id(page, "Extras"))->click();
        page.ChooserButton(Id(page, "Notes"))->click();
        page.ChooserButton(Id(page, "Backdrop"))->click();
        qvtest::Later([] {
            auto* dialog = qobject_cast<QColorDialog*>(qvtest::ActiveModal());
            ASSERT_NE(dialog, nullptr);
            dialog->setCurrentColor(QColor(0x33, 0x66, 0x99));
            dialog->accept();
        });
        page.ChooserButton(Id(page, "Accent"))->click();
        qvtest::Later([] {
            auto* dialog = qobject_cast<QFontDialog*>(qvtest::ActiveModal());
            ASSERT_NE(dialog, nullptr);
            QFont font("DejaVu Serif");
            font.setPointSize(30);
            font.setBold(true);
            dialog->setCurrentFont(font);
            dialog->accept();
        });
        page.ChooserButton(Id(page, "TitleFont"))->click();
    }

    // Generates from the save page into a folder of the test's own.
    int GenerateInto(const std::string& folder) {
        CSaveAlbum& save = sheet->savePage();
        save.folderEdit().setText(QString::fromStdString(folder));
        return save.OnGenerate();
    }
};

TEST_F(WizardPagesTest, ANewAlbumWithEveryKindOfParameterIsGeneratedSavedAndReopened) {
    CControlsDlg& page = NewAlbumOnParametersPage("HTML", "Every Control");
    EXPECT_TRUE(qvtest::SaveScreenshot(*sheet, "parameters_page_defaults"));
    FillEveryRow(page);
    EXPECT_TRUE(qvtest::SaveScreenshot(*sheet, "parameters_page_filled"));
    PressNext();
    ASSERT_EQ(sheet->GetActiveIndex(), wizard::kSavePage) << (prompt.asked.empty() ? "" : prompt.asked.back());

    EXPECT_EQ(UserValue("Title").String.str(), "Summer in Provence");
    EXPECT_EQ(UserValue("Columns").Number, 4);
    EXPECT_EQ(UserValue("ThumbSize").Number, 200);
    EXPECT_EQ(UserValue("Margin").Number, 35);
    EXPECT_EQ(UserValue("Layout").String.str(), "Mosaic");
    EXPECT_EQ(UserValue("Extras").String.str(), temp / "home/Extras");
    EXPECT_EQ(UserValue("Notes").String.str(), temp / "home/notes.txt");
    EXPECT_EQ(Param("Backdrop").Values[1].String.str(), "backdrop.jpg") << "the chosen file's extension";
    EXPECT_EQ(UserValue("Accent").Number, 0x996633) << "stored with red in the low byte";
    ASSERT_TRUE(UserValue("TitleFont").FontBlock);
    EXPECT_EQ(UserValue("TitleFont").FontBlock->lfFaceName, "DejaVu Serif");
    EXPECT_EQ(UserValue("TitleFont").FontBlock->lfWeight, 700);
    EXPECT_EQ(wizard::WizardSettings().Get(setting::JPEGQuality), 85);
    EXPECT_EQ(wizard::WizardSettings().Get(setting::InterpolationMode), 7);

    CSaveAlbum& save = sheet->savePage();
    EXPECT_EQ(save.folderEdit().text(), "Summer_in_Provence") << "the safe title, without a result folder";
    EXPECT_EQ(save.saveBox().GetCheck(), 1);
    EXPECT_EQ(save.favoritesBox().GetCheck(), 1);
    EXPECT_TRUE(qvtest::SaveScreenshot(*sheet, "save_page"));
    std::string folder = temp / "home/Albums/Summer";
    qv::CreateFolders(temp / "home/Albums");
    ASSERT_EQ(GenerateInto(folder), 0) << (prompt.asked.empty() ? "" : prompt.asked.back());
    EXPECT_FALSE(save.busy());
    EXPECT_TRUE(save.generateButton().isEnabled());
    CQuiveraImpl& album = program->album();
    EXPECT_TRUE(album.Generated);
    EXPECT_FALSE(album.Modified) << "the save box saved the project";
    EXPECT_EQ(album.AlbumPath.str(), folder);

    std::string values;
    for (const std::string& file : qvtest::ListTree(folder))
        if (file.ends_with(".html") && qvtest::ReadFile(qv::JoinPath(folder, file)).find("id=\"values\"") != std::string::npos)
            values = qvtest::ReadFile(qv::JoinPath(folder, file));
    for (const std::string expected :
         {"title=Summer in Provence;", "columns=4;", "thumbs=200;", "margin=35;", "layout=Mosaic;",
          "home=https://example.org/provence;", "backdrop=backdrop.jpg;", "accent=#336699;", "font=DejaVu Serif;"})
        EXPECT_NE(values.find(expected), std::string::npos) << expected << " in " << values;
    EXPECT_TRUE(qvtest::Exists(folder + "/backdrop.jpg")) << "the chosen file is copied under its destination name";
    EXPECT_FALSE(browser.Opened().empty()) << "the album is shown in the browser";

    std::string project = album.ProjectPath.str();
    EXPECT_EQ(project, temp / "projects/Summer_in_Provence.qvp");
    EXPECT_TRUE(qvtest::Exists(project));
    std::string link = wizard::FavoriteLinkPath("Marbrook Albums", "Summer in Provence");
    EXPECT_TRUE(qvtest::Exists(link)) << link;
    EXPECT_EQ(album.Favorite.str(), "Summer in Provence");
    PressNext();
    EXPECT_EQ(sheet->GetActiveIndex(), wizard::kFinalPage) << "a generated and saved album moves on without a question";

    // Reopened from the command line, the album shows every value the user set.
    Start({project});
    ASSERT_EQ(sheet->GetActiveIndex(), wizard::kThemePage);
    PressNext();
    ASSERT_EQ(sheet->GetActiveIndex(), wizard::kAddImagesPage);
    PressNext();
    ASSERT_EQ(sheet->GetActiveIndex(), wizard::kParametersPage);
    CControlsDlg& reopened = sheet->parametersPage();
    EXPECT_EQ(Row<QLineEdit>(reopened, "Title")->text(), "Summer in Provence");
    EXPECT_EQ(Row<QSlider>(reopened, "Margin")->value(), 35);
    EXPECT_EQ(Row<QComboBox>(reopened, "Layout")->currentText(), "Mosaic");
    EXPECT_EQ(Row<QLineEdit>(reopened, "JPEGQuality")->text(), "85");
    EXPECT_EQ(qobject_cast<CColorStatic*>(reopened.Input(Id(reopened, "Accent")))->color(), QColor(0x33, 0x66, 0x99));

    // Renamed, it keeps them all.
    ASSERT_TRUE(program->session().Rename("Provence 2024"));
    PressBack();
    PressNext();
    ASSERT_EQ(sheet->GetActiveIndex(), wizard::kParametersPage);
    EXPECT_EQ(Row<QLineEdit>(reopened, "Title")->text(), "Summer in Provence");
    EXPECT_EQ(Row<QLineEdit>(reopened, "Columns")->text(), "4");
    program->album().Modified = false;  // the add-images page handed its pictures over on the way
    PressNext();
    EXPECT_EQ(UserValue("Margin").Number, 35);
    EXPECT_EQ(UserValue("Layout").String.str(), "Mosaic");
    EXPECT_FALSE(program->album().Modified) << "moving on without a change changes nothing";
}

TEST_F(WizardPagesTest, TheBuiltInParametersAreCheckedAndTypedValuesSurviveBackAndNext) {
    CControlsDlg& page = NewAlbumOnParametersPage("Advanced", "Lightbox");
    EXPECT_TRUE(qvtest::SaveScreenshot(*sheet, "parameters_page_lightbox"));
    Row<QLineEdit>(page, "JPEGQuality")->setText("150");
    PressNext();
    EXPECT_EQ(sheet->GetActiveIndex(), wizard::kParametersPage);
    EXPECT_EQ(prompt.asked.back(), std::string(wizard::LoadString(wizard::text::kInvalidParamValue)) + "\"JPEG Quality (%)\"");
    Row<QLineEdit>(page, "JPEGQuality")->setText("60");
    Row<QComboBox>(page, "InterpolationMode")->setCurrentText("Nearest Neighbor");
    PressBack();
    PressNext();
    EXPECT_EQ(Row<QLineEdit>(page, "JPEGQuality")->text(), "60") << "the rows stay as the user left them";
    PressNext();
    EXPECT_EQ(sheet->GetActiveIndex(), wizard::kSavePage);
    EXPECT_EQ(wizard::WizardSettings().Get(setting::JPEGQuality), 60);
    EXPECT_EQ(wizard::WizardSettings().Get(setting::InterpolationMode), 5);
}

TEST_F(WizardPagesTest, ALongListScrollsInLinesToTheFocusedRow) {
    CControlsDlg& page = NewAlbumOnParametersPage("HTML", "Folio");
    ASSERT_TRUE(page.scrollBar().isVisible()) << "Folio's parameters do not fit the panel: " << page.params().size();
    EXPECT_EQ(page.scrollBar().value(), 0);
    QWidget* last = page.Input(Id(page, "InterpolationMode"));
    // Tabbing reaches the last row, below the panel's bottom.
    QFocusEvent tabbedIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(last, &tabbedIn);
    EXPECT_GT(page.scrollBar().value(), 0);
    EXPECT_EQ(page.scrollBar().value() % CControlsDlg::kScrollLine, 0);
    QRect shown(last->mapTo(&page.panel(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(page.panel().rect().contains(shown)) << "the focused row is in view";
    EXPECT_TRUE(qvtest::SaveScreenshot(*sheet, "parameters_page_scrolled"));
    page.OnMouseWheel(120 * 100);
    EXPECT_EQ(page.scrollBar().value(), 0);
}

TEST_F(WizardPagesTest, DangerousTargetFoldersAreRefusedAndNothingIsDeleted) {
    NewAlbumOnParametersPage("HTML", "Folio");
    PressNext();
    ASSERT_EQ(sheet->GetActiveIndex(), wizard::kSavePage);
    qvtest::WriteFile(temp / "home/letter.txt", "mine");
    std::filesystem::create_symlink(temp / "home/Pictures", temp / "pictures-link");
    for (const std::string& target : {temp / "home", temp / "pictures-link", temp / "home/Pictures"}) {
        prompt.asked.clear();
        prompt.answers = {PromptAnswer::Yes, PromptAnswer::Yes};
        EXPECT_EQ(GenerateInto(target), -1) << target;
        ASSERT_EQ(prompt.asked.size(), 1u);
        EXPECT_NE(prompt.asked[0].find("never empties it"), std::string::npos);
    }
    EXPECT_EQ(qvtest::ReadFile(temp / "home/letter.txt"), "mine");
    EXPECT_EQ(qvtest::ListTree(temp / "home/Pictures").size(), 5u);
    EXPECT_FALSE(program->album().Generated);

    // Next offers to generate; a refused folder keeps the user on the page.
    sheet->savePage().folderEdit().setText(QString::fromStdString(temp / "home"));
    prompt.answers = {PromptAnswer::Yes};
    PressNext();
    EXPECT_EQ(sheet->GetActiveIndex(), wizard::kSavePage);
}

TEST_F(WizardPagesTest, AFolderWithFilesIsEmptiedAfterTheDeletionWarning) {
    NewAlbumOnParametersPage("HTML", "Folio");
    PressNext();
    std::string folder = temp / "home/Albums/Old";
    qvtest::WriteFile(folder + "/stale.html", "old");
    qvtest::WriteFile(temp / "home/keep/photo.jpg", "keep");
    std::filesystem::create_symlink(temp / "home/keep", folder + "/linked");
    prompt.answers = {PromptAnswer::Yes, PromptAnswer::No};
    bool warned = false;
    qvtest::Later([&] {
        auto* warning = qobject_cast<CPromptIdiots*>(qvtest::ActiveModal());
        ASSERT_NE(warning, nullptr);
        warned = true;
        EXPECT_EQ(warning->windowTitle(), "File Deletion Warning");
        warning->recycleBox().setChecked(true);
        qvtest::SaveScreenshot(*warning, "deletion_warning");
        warning->accept();
    });
    EXPECT_EQ(GenerateInto(folder), 0);
    EXPECT_TRUE(warned);
    EXPECT_FALSE(qvtest::Exists(folder + "/stale.html"));
    EXPECT_FALSE(qvtest::Exists(folder + "/linked"));
    EXPECT_EQ(qvtest::ReadFile(temp / "home/keep/photo.jpg"), "keep") << "a link is removed, never followed";
    EXPECT_EQ(wizard::WizardSettings().Get(setting::Recycle), 1);
    EXPECT_TRUE(program->album().Generated);
}

TEST_F(WizardPagesTest, ACancelledGenerationStaysOnThePage) {
    NewAlbumOnParametersPage("HTML", "Folio");
    PressNext();
    qvtest::Later([&] { QTest::mouseClick(&program->progress().cancelButton(), Qt::LeftButton); });
    prompt.answers = {PromptAnswer::Yes};
    qv::CreateFolders(temp / "home/Albums");
    sheet->savePage().folderEdit().setText(QString::fromStdString(temp / "home/Albums/Cancelled"));
    PressNext();
    EXPECT_FALSE(program->album().Generated);
    EXPECT_EQ(sheet->GetActiveIndex(), wizard::kSavePage);
    EXPECT_TRUE(sheet->savePage().generateButton().isEnabled());
}

TEST_F(WizardPagesTest, AlbumPropertiesShowEveryFieldAndNAForEmptyOnes) {
    Start();
    AlbumFileInfo info;
    info.AlbumName = "Summer in Provence";
    info.TemplateName = "Folio";
    info.ImageCount = 5;
    info.AlbumPath = (temp / "home/Albums/Summer").c_str();
    info.ProjectFile = (temp / "projects/Summer_in_Provence.qvp").c_str();
    CAlbumProp dialog(info, "HTML themes", sheet);
    dialog.show();
    EXPECT_EQ(dialog.ShownText(1101).toStdString(), "Summer in Provence");
    EXPECT_EQ(dialog.ShownText(1107).toStdString(), "Folio");
    EXPECT_EQ(dialog.ShownText(1274).toStdString(), "HTML themes");
    EXPECT_EQ(dialog.ShownText(1051).toStdString(), "5");
    EXPECT_EQ(dialog.ShownText(1276).toStdString(), temp / "home/Albums/Summer");
    EXPECT_EQ(dialog.ShownText(1052).toStdString(), "N/A");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Album Properties");
    EXPECT_TRUE(qvtest::SaveScreenshot(dialog, "album_properties"));
}

}  // namespace
}  // namespace qv::ui

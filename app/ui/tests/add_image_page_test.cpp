#include "add_image_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "album.h"
#include "album_sheet.h"
#include "album_test_support.h"
#include "exif_side_file.h"
#include "paths.h"
#include "picture_files.h"
#include "picture_fixtures.h"
#include "preview_control.h"
#include "qt_test_support.h"
#include "registry.h"
#include "sane_test_backend.h"
#include "scoped_hive.h"
#include "session.h"
#include "skin_table.h"
#include "test_support.h"
#include "user_prompt.h"

namespace qv::ui {
namespace {

const char* const kSamples[] = {"forest.jpg", "harbour.jpg", "lake.jpg", "lavender.jpg", "pass.jpg"};

using Palette = std::vector<std::pair<char, QRgb>>;
const Palette kQuarterColours = {{'r', qRgb(200, 40, 40)}, {'g', qRgb(40, 200, 40)}, {'b', qRgb(40, 40, 200)}, {'w', qRgb(220, 220, 220)}};

// A 400 x 300 picture in the four quarters of the palette (red, green / blue, white), so that
// turns show.
QImage Quarters() {
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int quarter = 0; quarter < 4; ++quarter)
        painter.fillRect(quarter % 2 * 200, quarter / 2 * 150, 200, 150, QColor(kQuarterColours[quarter].second));
    return image;
}

// The colour in the middle of each quarter of an image, as the letters of the palette's nearest
// colours ('?' for one near none of them).
std::string Layout(const QImage& image, const Palette& palette = kQuarterColours) {
    std::string layout;
    for (QPoint at : {QPoint(1, 1), QPoint(3, 1), QPoint(1, 3), QPoint(3, 3)}) {
        const QRgb seen = image.pixel(image.width() * at.x() / 4, image.height() * at.y() / 4);
        char nearest = '?';
        int best = 80;
        for (const auto& [letter, colour] : palette) {
            const int distance = pixtest::ChannelDistance(seen << 8, colour << 8);
            if (distance < best) {
                best = distance;
                nearest = letter;
            }
        }
        layout += nearest;
    }
    return layout;
}

// The page over a real album with the album probe plug-in, in a fresh hive, with every message
// box answered by the scripted prompt.
class AddImagePageTest : public testing::Test {
protected:
    AddImagePageTest() : data_("XDG_DATA_HOME", folder_ / "data"), record_("QV_RECORD_FILE", folder_ / "record.txt") {
        qvtest::UseBuiltSkin();
        qvtest::InstallPlugin(ALBUM_PROBE_PATH);
        EXPECT_TRUE(album_.InitPlugins());
        album_.PluginIndex = 0;
        album_.TemplateId = 1;
        album_.AlbumName = "Holiday";
        SetUserPrompt(&prompt_);
        sheet_ = std::make_unique<CAlbumSheet>(session_, "");
        sheet_->show();
        page_ = &sheet_->addImagesPage();
    }
    ~AddImagePageTest() override {
        sheet_.reset();
        SetUserPrompt(nullptr);
    }

    // The sample album's photos, copied so that the test may change them.
    void AddSamples() {
        for (const char* sample : kSamples) {
            const std::string path = folder_ / sample;
            qvtest::WriteFile(path, qvtest::ReadFile(JoinPath(QV_SAMPLE_DIR, sample)));
            qvtest::AddPicture(album_, path, sample, std::string("Seen at the ") + RemoveExtension(sample));
        }
    }

    std::string AddQuarters(const char* name) {
        const std::string path = folder_ / name;
        qvtest::WriteFile(path, pixtest::EncodeWithQt(Quarters(), "jpg").toStdString());
        qvtest::AddPicture(album_, path, name);
        return path;
    }

    // The sheet moves to the page, as Next from the theme page does.
    void Activate() {
        sheet_->SetActivePage(wizard::kAddImagesPage);
        QCoreApplication::processEvents();
    }

    void Select(std::vector<int> rows) {
        QItemSelection selection;
        for (int row : rows) {
            const QModelIndex index = page_->model().index(row, 0);
            selection.select(index, index);
        }
        page_->titleList().selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCoreApplication::processEvents();
    }

    // Lumivo as the given program, Ombrel as the recording stand-in.
    void InstallPrograms(const char* lumivo) {
        qvtest::WriteFile(programs_ / ".keep", "");
        EXPECT_EQ(symlink(lumivo, (programs_ / "lumivo").c_str()), 0);
        EXPECT_EQ(symlink(QV_RECORDING_PROGRAM, (programs_ / "ombrel").c_str()), 0);
        for (const char* key : {"Software\\Marbrook\\Lumivo", "Software\\Marbrook\\Ombrel"}) {
            ScopedKey opened;
            ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, key, KEY_ALL_ACCESS, opened.out()), ERROR_SUCCESS);
            ASSERT_EQ(RegSetString(opened.get(), "Program Path", programs_.path()), ERROR_SUCCESS);
        }
    }

    // The lines of a file that a started program writes once it is complete, while the page goes
    // on handling its messages.
    std::vector<std::string> WaitForFile(const std::string& name, int timeoutMs = 20000) {
        QElapsedTimer waited;
        waited.start();
        while (!qvtest::Exists(folder_ / name) && waited.elapsed() < timeoutMs) QTest::qWait(20);
        return qvtest::Lines(qvtest::ReadFile(folder_ / name));
    }

    qvtest::ScopedHive hive_;
    qvtest::TempFolder folder_;
    qvtest::TempFolder programs_;
    qvtest::ScopedVariable data_;
    qvtest::ScopedVariable record_;
    qvtest::ScriptedPrompt prompt_;
    CQuiveraImpl album_;
    wizard::CWizardSession session_{album_};
    std::unique_ptr<CAlbumSheet> sheet_;
    CAddImageDlg* page_ = nullptr;
};

TEST_F(AddImagePageTest, ShowsTheSampleAlbumWithTheFirstPictureSelected) {
    AddSamples();
    Activate();
    ASSERT_EQ(page_->model().size(), 5);
    EXPECT_EQ(page_->SelectedRows(), std::vector<int>{0});
    EXPECT_EQ(page_->statusText(), "5  images in the album / 1 selected");
    EXPECT_TRUE(page_->preview().HasPicture());
    EXPECT_EQ(page_->preview().path(), folder_ / "forest.jpg");
    EXPECT_EQ(page_->descriptionBox().toPlainText(), "Seen at the forest");
    EXPECT_EQ(page_->titleList().model()->index(1, wizard::PictureListModel::TitleColumn).data().toString(), "harbour.jpg");
    for (int id : {CAddImageDlg::kRemoveId, CAddImageDlg::kUpId, CAddImageDlg::kRightId, CAddImageDlg::kEditTitleId})
        EXPECT_TRUE(page_->button(id).isEnabled()) << id;
    EXPECT_TRUE(qvtest::SaveScreenshot(*sheet_, "add_images_page"));
}

TEST_F(AddImagePageTest, TheSelectionDrivesThePreviewAndTheDescriptionIsKept) {
    AddSamples();
    Activate();
    Select({2});
    EXPECT_EQ(page_->preview().path(), folder_ / "lake.jpg");
    page_->descriptionBox().setPlainText("Morning mist");
    EXPECT_TRUE(session_.IsModified());
    Select({2, 4});
    EXPECT_EQ(page_->model().row(2).description, "Morning mist");
    EXPECT_EQ(page_->preview().path(), folder_ / "pass.jpg") << "the newly selected row";
    EXPECT_EQ(page_->statusText(), "5  images in the album / 2 selected");
    EXPECT_FALSE(page_->descriptionBox().isEnabled());
    EXPECT_FALSE(page_->button(CAddImageDlg::kEditTitleId).isEnabled());
    Select({});
    EXPECT_FALSE(page_->preview().HasPicture());
    EXPECT_FALSE(page_->button(CAddImageDlg::kRemoveId).isEnabled());
    EXPECT_EQ(page_->OnWizardNext().kind, wizard::PageMove::Proceed);
    EXPECT_EQ(album_.Images[2].Description.str(), "Morning mist");
}

TEST_F(AddImagePageTest, NextWithoutPicturesIsRefused) {
    Activate();
    EXPECT_EQ(page_->OnWizardNext().kind, wizard::PageMove::Stay);
    EXPECT_EQ(prompt_.asked, std::vector<std::string>{"Please, add images to the album first."});
}

// The skin's picture stands over the empty lists and says what to do, until a picture comes in.
TEST_F(AddImagePageTest, AnEmptyAlbumShowsWhatToDoOverItsLists) {
    Activate();
    auto shownOverLists = [&]() -> CMyImage* {
        for (CMyImage* image : page_->findChildren<CMyImage*>())
            if (image != &page_->preview()) return image;
        return nullptr;
    };
    CMyImage* picture = shownOverLists();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->HasPicture()) << picture->path();
    EXPECT_TRUE(picture->isVisible());
    EXPECT_EQ(picture->size(), QSize(kEmptyListPictureWidth, kEmptyListPictureHeight));
    EXPECT_TRUE(qvtest::SaveScreenshot(*sheet_, "add_images_page_empty"));
    const std::string added = folder_ / "new/a.png";
    qvtest::WriteFile(added, pixtest::EncodeWithQt(Quarters(), "png").toStdString());
    page_->SetFileChooser([&](const std::string&) { return std::vector<std::string>{added}; });
    page_->OnCommand(CAddImageDlg::kAddId);
    EXPECT_EQ(shownOverLists(), nullptr);
}

TEST_F(AddImagePageTest, RemoveTakesTheSelectedRowsEvenWhenPathsRepeat) {
    AddSamples();
    qvtest::AddPicture(album_, folder_ / "forest.jpg", "forest again");
    Activate();
    Select({5, 1});
    page_->OnCommand(CAddImageDlg::kRemoveId);
    ASSERT_EQ(page_->model().size(), 4);
    EXPECT_EQ(page_->model().row(0).title, "forest.jpg");
    EXPECT_EQ(page_->model().row(1).title, "lake.jpg");
    EXPECT_EQ(page_->model().row(3).title, "pass.jpg");
    EXPECT_EQ(album_.Images.size(), 4u);
}

TEST_F(AddImagePageTest, SubFoldersOfTheSelectionShareWhatIsTyped) {
    AddSamples();
    album_.Images[1].Album = "2004\\May\\Coast";
    album_.Images[3].Album = "2004\\Mountains";
    Activate();
    Select({1, 3});
    EXPECT_EQ(page_->subFolderBox().text(), "2004\\M");
    page_->subFolderBox().setFocus();
    page_->subFolderBox().selectAll();
    QTest::keyClicks(&page_->subFolderBox(), "/2004/May/");
    EXPECT_EQ(page_->model().row(1).subFolder, "2004\\May");
    EXPECT_EQ(page_->model().row(3).subFolder, "2004\\May");
    EXPECT_EQ(album_.Images[3].Album.str(), "2004\\May");
}

// A picture file that cannot be opened for writing (gone here: the tests may run as root, whom
// no permission stops).
TEST_F(AddImagePageTest, APictureThatCannotBeWrittenCannotBeTurned) {
    AddSamples();
    unlink((folder_ / "lake.jpg").c_str());
    Activate();
    Select({0, 2});
    EXPECT_FALSE(page_->button(CAddImageDlg::kRightId).isEnabled());
    EXPECT_FALSE(page_->button(CAddImageDlg::kLeftId).isEnabled());
    EXPECT_FALSE(page_->button(CAddImageDlg::kAutoLevelsId).isEnabled());
    const auto entries = page_->ContextMenuEntries();
    ASSERT_GE(entries.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_LT(entries[i].second, 0) << entries[i].first.toStdString();
    Select({0});
    EXPECT_TRUE(page_->button(CAddImageDlg::kRightId).isEnabled());
}

// Turning and levels change the preview as generation changes the album's pictures, and undo
// puts the files back.
TEST_F(AddImagePageTest, TurnedAndLevelledPicturesLookInTheAlbumAsInThePreview) {
    const std::string path = AddQuarters("quarters.jpg");
    const std::string original = qvtest::ReadFile(path);
    Activate();
    EXPECT_EQ(Layout(page_->preview().picture().Display()), "rgbw");
    page_->OnCommand(CAddImageDlg::kRightId);
    EXPECT_TRUE(prompt_.asked.empty()) << prompt_.asked.front();
    EXPECT_EQ(Layout(page_->preview().picture().Display()), "brwg");
    page_->OnCommand(CAddImageDlg::kAutoLevelsId);
    EXPECT_TRUE(page_->preview().HasColourCorrection());
    EXPECT_EQ(page_->button(CAddImageDlg::kAutoLevelsId).GetCheck(), 1);
    const QImage preview = page_->preview().picture().Display();
    EXPECT_GT(preview.height(), preview.width());

    ASSERT_EQ(page_->OnWizardNext().kind, wizard::PageMove::Proceed);
    page_->OnKillActive();
    album_.AlbumPath = (folder_ / "album").c_str();
    qvtest::TakeDefaults(album_);
    ASSERT_EQ(album_.Generate(), QV_OK);
    const QImage generated(QString::fromStdString(folder_ / "album/thumbs/0.jpg"));
    ASSERT_FALSE(generated.isNull());
    EXPECT_GT(generated.height(), generated.width());
    EXPECT_EQ(Layout(generated), Layout(preview));
    const QImage scaled = preview.scaled(generated.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (QPoint at : {QPoint(1, 1), QPoint(3, 1), QPoint(1, 3), QPoint(3, 3)}) {
        const QPoint p(generated.width() * at.x() / 4, generated.height() * at.y() / 4);
        const QColor a = generated.pixelColor(p), b = scaled.pixelColor(p);
        EXPECT_NEAR(a.red(), b.red(), 12);
        EXPECT_NEAR(a.green(), b.green(), 12);
        EXPECT_NEAR(a.blue(), b.blue(), 12);
    }

    Activate();
    page_->OnCommand(CAddImageDlg::kLeftId);
    ASSERT_NE(qvtest::ReadFile(path), original);
    page_->OnCommand(CAddImageDlg::kUndoCommand);
    EXPECT_EQ(Layout(page_->preview().picture().Display()), "brwg") << "back to what the page found";
}

TEST_F(AddImagePageTest, LumivoGetsTheSelectedPicturesAndItsSavesReloadThePreview) {
    InstallPrograms(QV_RECORDING_PROGRAM);
    AddSamples();
    const std::string saved = folder_ / "saved.jpg";
    qvtest::WriteFile(saved, pixtest::EncodeWithQt(Quarters(), "jpg").toStdString());
    qvtest::ScopedVariable saveFrom("QV_SAVE_FROM", saved);
    Activate();
    Select({1, 3, 4});
    ASSERT_TRUE(page_->button(CAddImageDlg::kEnhanceId).isEnabled());
    const QSize before = page_->preview().picture().Display().size();
    QTest::mouseClick(&page_->button(CAddImageDlg::kEnhanceId), Qt::LeftButton);
    const std::vector<std::string> record = WaitForFile("record.txt");
    ASSERT_EQ(record.size(), 5u);
    EXPECT_TRUE(record[0].starts_with("arg:\\b")) << record[0];
    EXPECT_EQ(record[1], "arg:\\w" + std::to_string(getpid()));
    EXPECT_EQ(record[2], "list:" + folder_ / "harbour.jpg");
    EXPECT_EQ(record[3], "list:" + folder_ / "lavender.jpg");
    EXPECT_EQ(record[4], "list:" + folder_ / "pass.jpg");
    // The stand-in saved over harbour.jpg, the first listed picture, which is not the current one;
    // showing it picks up what was saved.
    Select({1});
    QElapsedTimer waited;
    waited.start();
    while (Layout(page_->preview().picture().Display()) != "rgbw" && waited.elapsed() < 20000) QTest::qWait(20);
    EXPECT_EQ(Layout(page_->preview().picture().Display()), "rgbw");
    EXPECT_NE(page_->preview().picture().Display().size(), before);
}

TEST_F(AddImagePageTest, ASaveOfTheShownPictureReloadsThePreview) {
    InstallPrograms(QV_RECORDING_PROGRAM);
    const std::string path = AddQuarters("quarters.jpg");
    QImage turned = Quarters().transformed(QTransform().rotate(180));
    const std::string saved = folder_ / "saved.jpg";
    qvtest::WriteFile(saved, pixtest::EncodeWithQt(turned, "jpg").toStdString());
    qvtest::ScopedVariable saveFrom("QV_SAVE_FROM", saved);
    Activate();
    EXPECT_EQ(Layout(page_->preview().picture().Display()), "rgbw");
    page_->OnCommand(CAddImageDlg::kEnhanceId);
    WaitForFile("record.txt");
    QElapsedTimer waited;
    waited.start();
    while (Layout(page_->preview().picture().Display()) != "wbgr" && waited.elapsed() < 20000) QTest::qWait(20);
    EXPECT_EQ(Layout(page_->preview().picture().Display()), "wbgr") << "reloaded on the saved message";
}

// A small camera picture held sideways (EXIF orientation 6) in four flat grey quarters whose edges
// lie on the JPEG blocks, so that every pixel keeps its quarter's level through encoding.
const int kCameraWidth = 64, kCameraHeight = 32;
const Palette kCameraGreys = {{'0', qRgb(30, 30, 30)}, {'1', qRgb(100, 100, 100)}, {'2', qRgb(170, 170, 170)}, {'3', qRgb(240, 240, 240)}};

QRgb CameraQuarter(int x, int y) { return kCameraGreys[y * 2 / kCameraHeight * 2 + x * 2 / kCameraWidth].second; }

QByteArray CameraPicture() {
    QImage image(kCameraWidth, kCameraHeight, QImage::Format_RGB32);
    for (int y = 0; y < kCameraHeight; ++y)
        for (int x = 0; x < kCameraWidth; ++x) image.setPixel(x, y, CameraQuarter(x, y));
    return picturetest::WithMetadata(pixtest::EncodeWithQt(image, "jpg"),
                                     {{"Exif.Image.Orientation", "6"},
                                      {"Exif.Image.Make", "Lumen Optics"},
                                      {"Exif.Photo.DateTimeOriginal", "2024:05:17 14:03:22"},
                                      {"Iptc.Application2.Caption", "Boats at dawn"},
                                      {"Iptc.Application2.Byline", "A. Photographer"}});
}

// The real retoucher, started from the page on the selection, shows the first picture as the
// camera held it, is told to turn it clockwise and save it, steps through the rest of the batch
// and is closed; the page is told of the save and shows the saved picture at once.
TEST_F(AddImagePageTest, LumivoTurnsAndSavesTheFirstSelectedPictureAndThePageShowsIt) {
    InstallPrograms(QV_SCRIPTED_LUMIVO);
    qvtest::ScopedVariable report("QV_SCRIPT_REPORT", folder_ / "script.txt");
    const std::string camera = folder_ / "camera.jpg";
    picturetest::Write(camera, CameraPicture());
    qvtest::AddPicture(album_, camera, "camera.jpg");
    const std::string other = AddQuarters("other.jpg");
    const std::string otherBytes = qvtest::ReadFile(other);
    Activate();
    Select({1});
    Select({0, 1});
    ASSERT_EQ(page_->preview().path(), camera);
    const QImage before = page_->preview().picture().Display();
    EXPECT_EQ(Layout(before, kCameraGreys), "2031") << "shown as the camera was held";
    EXPECT_GT(before.height(), before.width());

    QTest::mouseClick(&page_->button(CAddImageDlg::kEnhanceId), Qt::LeftButton);
    EXPECT_EQ(WaitForFile("script.txt", 120000),
              (std::vector<std::string>{"opened:camera.jpg - Lumivo", "turned:camera.jpg - Lumivo *", "saved:camera.jpg - Lumivo",
                                        "next:other.jpg - Lumivo", "exit:0"}));

    // Turned once more on screen: a half turn of the stored pixels, held upright.
    const QImage after = page_->preview().picture().Display();
    EXPECT_EQ(Layout(after, kCameraGreys), "3210") << "reloaded on the saved message";
    EXPECT_GT(after.width(), after.height());
    const QByteArray saved = picturetest::Read(camera);
    EXPECT_EQ(picturetest::MetadataText(saved, "Exif.Image.Orientation"), "1");
    for (const auto& [key, text] : picturetest::Keys{{"Exif.Image.Make", "Lumen Optics"},
                                                       {"Exif.Photo.DateTimeOriginal", "2024:05:17 14:03:22"},
                                                       {"Iptc.Application2.Caption", "Boats at dawn"},
                                                       {"Iptc.Application2.Byline", "A. Photographer"}})
        EXPECT_EQ(picturetest::MetadataText(saved, key), text) << key;
    QImage pixels = QImage::fromData(saved).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(pixels.size(), QSize(kCameraWidth, kCameraHeight));
    int worst = 0;
    QPoint worstAt;
    for (int y = 0; y < kCameraHeight; ++y)
        for (int x = 0; x < kCameraWidth; ++x) {
            const int distance = pixtest::ChannelDistance(pixels.pixel(x, y) << 8, CameraQuarter(kCameraWidth - 1 - x, kCameraHeight - 1 - y) << 8);
            if (distance > worst) {
                worst = distance;
                worstAt = QPoint(x, y);
            }
        }
    // Saving as JPEG may move a flat level by one or two; a pixel from the wrong place by seventy.
    EXPECT_LE(worst, 2) << "at " << worstAt.x() << "," << worstAt.y();
    EXPECT_EQ(qvtest::ReadFile(other), otherBytes) << "stepped over without a change";
}

TEST_F(AddImagePageTest, ScannedPicturesBecomeRowsKeptInTheDataFolder) {
    qvtest::SaneTestBackend backend;
    class ThreeScans : public twain::SourceWindows {
    public:
        std::string SelectSource(const std::vector<twain::SourceIdentity>& sources, const std::string&) override {
            return sources.front().name;
        }
        void RunSourceDialog(twain::CTwain& twain) override {
            EXPECT_TRUE(twain.ChangeSetting("source", "Flatbed"));
            EXPECT_TRUE(twain.ChangeSetting("mode", "Color"));
            for (int dpi : {25, 30, 35}) {
                EXPECT_TRUE(twain.ChangeSetting("resolution", std::to_string(dpi)));
                twain.ProcessEvent(twain::SourceEvent::TransferReady);
                twain.WaitForTransfers();
            }
            twain.ProcessEvent(twain::SourceEvent::CloseRequest);
        }
    } windows;
    AddSamples();
    Activate();
    page_->SetSourceWindows(&windows);
    page_->OnCommand(CAddImageDlg::kImportId);
    ASSERT_EQ(page_->model().size(), 8);
    int previousWidth = 0;
    for (int row = 5; row < 8; ++row) {
        const wizard::PictureRow& picture = page_->model().row(row);
        EXPECT_EQ(picture.title, "");
        EXPECT_EQ(ParentFolder(picture.path), folder_ / "data/quivera/Acquired");
        const QSize size = QImageReader(QString::fromStdString(picture.path)).size();
        EXPECT_GT(size.width(), previousWidth) << "in transfer order";
        previousWidth = size.width();
    }
    EXPECT_EQ(page_->SelectedRows(), std::vector<int>{7});
    EXPECT_TRUE(session_.IsModified());
    EXPECT_TRUE(qvtest::SaveScreenshot(*sheet_, "add_images_page_scanned"));
}

TEST_F(AddImagePageTest, AddedFilesAreTitledAndUnreadableOnesReported) {
    Activate();
    const std::string good = folder_ / "new/a.png", broken = folder_ / "new/b.jpg";
    qvtest::WriteFile(good, pixtest::EncodeWithQt(Quarters(), "png").toStdString());
    qvtest::WriteFile(broken, "not a picture");
    page_->SetFileChooser([&](const std::string&) { return std::vector<std::string>{good, broken}; });
    page_->OnCommand(CAddImageDlg::kAddId);
    ASSERT_EQ(page_->model().size(), 1);
    EXPECT_EQ(page_->model().row(0).title, "a.png");
    EXPECT_EQ(prompt_.asked, std::vector<std::string>{broken});
    EXPECT_EQ(page_->SelectedRows(), std::vector<int>{0});
    EXPECT_TRUE(page_->preview().HasPicture());
    EXPECT_TRUE(session_.IsModified());
}

}  // namespace
}  // namespace qv::ui

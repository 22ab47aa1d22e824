// CAddImageDlg: the wizard page on which the user assembles the album's pictures. Two lists (the
// titles, editable, and the paths) show the one picture list model through one selection; the
// preview shows the current picture turned and levelled as the album will show it; the commands
// add files and folders, take pictures from a scanner or camera, remove and reorder, turn and
// level, and start the retoucher Lumivo and the printing program Ombrel on the selection. The
// rows are the page's own copy, loaded from the album when the page becomes active and handed
// back on Next, Back and before a picture file changes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "outside_programs.h"
#include "picture_backups.h"
#include "picture_intake.h"
#include "picture_list.h"
#include "property_sheet.h"
#include "twain.h"

class QLineEdit;
class QListView;
class QPlainTextEdit;

namespace qv {
class ImageSavedListener;
}

namespace qv::wizard {
class PictureTagWriter;
}

namespace qv::ui {

class CMyImage;
class CMyStatic;
class QtSourceWindows;

class CAddImageDlg : public CBasePage {
    Q_OBJECT
public:
    enum ControlId {
        kAddId = 1003, kAddFolderId = 1009, kImportId = 1105, kRemoveId = 1004, kEditTitleId = 1013,
        kTopId = 1211, kUpId = 1309, kDownId = 1110, kBottomId = 1112,
        kRightId = 2113, kLeftId = 2114, kAutoLevelsId = 2115,
        kEnhanceId = 1156, kPrintId = 1157, kExifId = 1008,
    };
    enum Command {
        kStoreDescriptionCommand = 1007, kEditTitleCommand = 32776, kUndoCommand = 2116,
        kRotate90Command = 32784, kRotate180Command = 32785, kRotate270Command = 32786,
        kAutoLevelsCommand = 32787, kUndoPreviousCommand = 32788,
    };

    explicit CAddImageDlg(wizard::CWizardSession& session, QWidget* parent = nullptr);
    ~CAddImageDlg() override;

    void Layout() override;
    QSize DesignSize() const override { return {572, 498}; }
    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    wizard::PageMove OnWizardNext() override;
    wizard::PageMove OnWizardBack() override;
    bool OnCommand(int command) override;
    // The deferred focus: the title list when there are pictures, else the Add button.
    void Action1() override;

    // Reloads the preview of the current picture (Lumivo saved one).
    void ReloadPreview();

    // Where the Add command takes its files from; the Qt file dialog unless a test gives another.
    void SetFileChooser(std::function<std::vector<std::string>(const std::string& startFolder)> chooser);
    // The scanner's windows; the Qt dialogs unless a test gives others.
    void SetSourceWindows(twain::SourceWindows* windows);
    // The context menu's entries as it would offer them now (text, command; "" for a separator,
    // a greyed entry's command negative).
    std::vector<std::pair<QString, int>> ContextMenuEntries();

    wizard::PictureListModel& model() { return model_; }
    QListView& titleList() { return *titleList_; }
    QListView& pathList() { return *pathList_; }
    CMyImage& preview() { return *preview_; }
    QPlainTextEdit& descriptionBox() { return *description_; }
    QLineEdit& subFolderBox() { return *subFolder_; }
    CImageButton& button(int controlId) const;
    QString statusText() const;
    int currentRow() const { return current_; }
    std::vector<int> SelectedRows() const;

private:
    class PageTwain;

    void RefreshSelection();
    void ShowRow(int row);
    void UpdateButtons();
    void UpdateSubFolderBox();
    void ReadSiblingPaths();
    void WriteBackToAlbum();
    void StoreDescription();
    void RestoreBackups();
    void SelectRows(const std::vector<int>& rows, int focus);
    bool SelectionWritable() const;

    void OnAddImages();
    void OnAddFolder();
    void AddRows(const wizard::IntakeResult& added, bool selectLast);
    void OnImport();
    void OnTwainImage(const std::vector<uint8_t>& bitmap);
    void OnRemove();
    void OnMove(int controlId);
    void OnEditTitle();
    void OnTurn(int direction);
    void OnAutoLevels();
    // Changes the tags of each selected picture, then warns, with failure, about each it could not change.
    void ChangeSelectedTags(const std::function<int(wizard::PictureTagWriter&, const std::string&)>& change,
                            const QString& failure);
    void OnExif();
    void OnEnhance();
    void OnPrint();
    void ShowContextMenu(QWidget* list, const QPoint& at);

    wizard::CWizardSession& session_;
    wizard::PictureListModel model_;
    wizard::PictureBackups backups_;
    std::vector<int> previousSelection_;
    wizard::SiblingPrograms siblings_;
    std::string commonSubFolder_;
    bool descriptionChanged_ = false;
    bool folderSupport_ = true;
    bool showingRow_ = false;
    int current_ = 0;

    QListView* titleList_;
    QListView* pathList_;
    CMyImage* preview_;
    CMyImage* emptyListPicture_ = nullptr;
    QPlainTextEdit* description_;
    QLineEdit* subFolder_;
    CMyStatic* status_;
    std::vector<CImageButton*> buttons_;
    QPixmap subFolderImage_;

    std::unique_ptr<PageTwain> twain_;
    std::unique_ptr<QtSourceWindows> qtSourceWindows_;
    std::unique_ptr<ImageSavedListener> imageSaved_;
    std::function<std::vector<std::string>(const std::string&)> chooseFiles_;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace qv::ui

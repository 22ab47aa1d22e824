// The "Publish album" dialog: an FTP address with its log-in, the server's folders in a tree,
// Create Folder, Remove Folder and Transfer Album with a progress window that can cancel.
//
// Every network command runs on a worker thread, one at a time; its result comes back to the
// interface thread, which alone touches widgets. While a command runs every control of the dialog
// is disabled (tree expansion too sends commands on the connection in use); only the progress
// window's Cancel stays usable.
#pragma once

#include "my_dlg.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "publish_session.h"

class QLineEdit;
class QTreeWidgetItem;

namespace qv::ui {
class CCJFlatComboBox;
class CImageButton;
class CMyStatic;
class CMyTreeCtl;
class CProgressDlg;
}  // namespace qv::ui

namespace qv::publish {

class CFTPTREEDlg : public ui::CMyDlg {
    Q_OBJECT

public:
    // The session is initialised by the dialog (settings, log, saved sites).
    CFTPTREEDlg(std::unique_ptr<PublishSession> session, QWidget* parent = nullptr);
    ~CFTPTREEDlg() override;

    void SetAlbumFolder(const std::string& folder) { albumFolder_ = folder; }
    // True while a network command runs.
    bool Busy() const { return busy_; }

    void OnConnect();
    void OnTransferAlbum();
    void OnCreateFolder();
    void OnRemoveFolder();
    void reject() override;

private:
    struct TreeListing;

    void BuildControls();
    void LoadSites();
    void UpdateControls();
    void UpdateLoginFields();
    void OnToggle(ui::CImageButton* box);
    void OnSiteSelected(int index);
    void OnItemExpandedOrCollapsed(QTreeWidgetItem* item);
    void ShowNotConnected();
    // Fills the tree from the root and opens the item path below it.
    void InitTree(const std::string& openPath);
    void ShowTree(const TreeListing& listing);
    std::string ItemPath(const QTreeWidgetItem* item) const;
    void AddFolderItems(QTreeWidgetItem* parent, const std::vector<std::string>& folders);
    LoginFields Fields() const;
    void ShowNotices(const std::vector<Notice>& notices);
    // Runs work on the worker thread, then done on the interface thread.
    void Run(std::function<void()> work, std::function<void()> done);
    void OnProgress(int percent, const QString& text);

    std::unique_ptr<PublishSession> session_;
    std::string albumFolder_;
    std::thread worker_;
    bool busy_ = false;
    std::atomic<bool> cancelRequested_{false};

    ui::CCJFlatComboBox* address_ = nullptr;
    ui::CImageButton* connect_ = nullptr;
    QLineEdit* login_ = nullptr;
    QLineEdit* password_ = nullptr;
    ui::CImageButton* anonymous_ = nullptr;
    ui::CImageButton* savePassword_ = nullptr;
    ui::CMyTreeCtl* tree_ = nullptr;
    ui::CImageButton* createFolder_ = nullptr;
    ui::CImageButton* removeFolder_ = nullptr;
    ui::CImageButton* help_ = nullptr;
    ui::CImageButton* done_ = nullptr;
    ui::CImageButton* transfer_ = nullptr;
    ui::CMyStatic* status_ = nullptr;
    ui::CProgressDlg* progress_ = nullptr;
};

// Opens the publish dialog for an album folder over parent and runs it modally: the entry point
// of the wizard's final page.
void RunPublishDialog(const std::string& albumFolder, QWidget* parent);

// The session the program uses: the main program's profile, the log beside the program (or in
// the state folder) and the key in the user's private data folder.
std::unique_ptr<PublishSession> MakeProgramSession();

}  // namespace qv::publish

// COpenAlbum, the wizard's open-album page: the saved projects as large icons, newest first,
// named at once from their files and completed by the loader, with the buttons and the context
// menu that open, view, rename, delete, print or show an album, or find one elsewhere.
#pragma once

#include <QListView>

#include "image_button.h"
#include "open_album.h"
#include "property_sheet.h"

namespace qv::ui {

class COpenAlbum : public CBasePage {
    Q_OBJECT
public:
    enum ControlId {
        kListId = 1032,
        kOpenId = 1018,
        kViewId = 1219,
        kRenameId = 1020,
        kPropertyId = 1021,
        kPrintId = 1022,
        kFindId = 1026,
        kDeleteId = 1084,
    };

    explicit COpenAlbum(wizard::CWizardSession& session, QWidget* parent = nullptr);
    ~COpenAlbum() override;

    void Layout() override;
    QSize DesignSize() const override { return {593, 496}; }
    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnClose() override;
    wizard::PageMove OnWizardNext() override;
    bool OnCommand(int command) override;
    // Properties; press Next; edit the selected label; focus the list.
    void Action1() override;
    void Action2() override;
    void Action3() override;
    void Action4() override;

    void OnFindAlbum();
    void OnDeleteAlbum();
    void OnViewAlbum();
    void OnPrintAlbum();
    // The context menu of the selected entry at a point of the list's viewport.
    void ShowContextMenu(const QPoint& point);

    QListView& list() { return *list_; }
    wizard::AlbumListModel& model() { return model_; }
    wizard::OpenAlbumController& controller() { return controller_; }
    CImageButton* button(int controlId) const;
    // The selected row, -1 unless exactly one is selected.
    int SelectedRow() const;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void UpdateButtons();
    void OnRenameAlbum(int row, const std::string& text);
    void OnDoubleClick(const QModelIndex& index, const QPoint& point);
    void Select(int row);
    void Say(const std::string& text);

    wizard::AlbumListModel model_;
    wizard::OpenAlbumController controller_;
    QListView* list_;
    std::vector<CImageButton*> buttons_;
    bool editingLabel_ = false;
};

}  // namespace qv::ui

// The save and generate page CSaveAlbum: the album's target folder, the Generate button, and the
// two boxes for saving the project and adding a Favourites link; and the deletion warning
// CPromptIdiots shown before a target folder is emptied. The page is a thin view over
// SavePageController; while a generation runs it is disabled and refuses Back and Next.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>

#include "image_button.h"
#include "property_sheet.h"
#include "save_page.h"

namespace qv::ui {

class CPromptIdiots : public QDialog {
    Q_OBJECT
public:
    CPromptIdiots(const std::string& folder, QWidget* parent = nullptr);
    QCheckBox& recycleBox() { return *recycle_; }
    QCheckBox& notAgainBox() { return *notAgain_; }
    // OK writes Recycle and NotShowAgain from the boxes; Cancel writes nothing.
    void accept() override;

private:
    QCheckBox* recycle_;
    QCheckBox* notAgain_;
};

class CSaveAlbum : public CBasePage {
    Q_OBJECT
public:
    static constexpr int kFolderId = 1151;
    static constexpr int kChangeId = 1153;
    static constexpr int kGenerateId = 1154;
    static constexpr int kSaveId = 1075;
    static constexpr int kFavoritesId = 1078;

    explicit CSaveAlbum(wizard::CWizardSession& session, QWidget* parent = nullptr);

    void Layout() override;
    QSize DesignSize() const override { return {578, 498}; }
    void OnInitDialog() override;
    bool OnSetActive() override;
    wizard::PageMove OnWizardNext() override;
    wizard::PageMove OnWizardBack() override;

    void OnChangeFolder();
    // 0 when generated; the album's failure, -1018 when the folder cannot be made, -1 when it
    // was refused or not emptied.
    int OnGenerate();
    bool busy() const { return busy_; }

    QLineEdit& folderEdit() { return *folder_; }
    CImageButton& generateButton() { return *generate_; }
    CImageButton& changeButton() { return *change_; }
    CImageButton& saveBox() { return *save_; }
    CImageButton& favoritesBox() { return *favorites_; }

private:
    void SetBoxesFromSettings();
    void EnableControls(bool enabled);

    wizard::CWizardSession& session_;
    wizard::SavePageController controller_;
    wizard::WizardSettings settings_;
    QLineEdit* folder_;
    CImageButton* change_;
    CImageButton* generate_;
    CImageButton* save_;
    CImageButton* favorites_;
    bool busy_ = false;
};

}  // namespace qv::ui

// The theme page CTelmplateSel: a tree of the plug-ins with their templates and the selected
// template's preview. The page is a thin view over ThemePageController, which keeps the choice
// until the user moves on.
#pragma once

#include <QLabel>

#include "controls.h"
#include "property_sheet.h"
#include "theme_page.h"

namespace qv::ui {

class CTelmplateSel : public CBasePage {
    Q_OBJECT
public:
    static constexpr int kDownloadId = 1129;
    // Where the download button goes when there is no themes.url beside the program.
    static constexpr const char* kThemesPage = "https://www.marbrook.com/quivera/themes";

    explicit CTelmplateSel(wizard::CWizardSession& session, QWidget* parent = nullptr);

    void Layout() override;
    QSize DesignSize() const override { return {578, 498}; }
    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    wizard::PageMove OnWizardNext() override;
    wizard::PageMove OnWizardBack() override;
    // Gives the tree the focus.
    void Action1() override;
    void OnDownloadThemes();

    CMyTreeCtl& tree() { return *tree_; }
    QLabel& preview() { return *preview_; }
    CImageButton& downloadButton() { return *download_; }
    const QString& previewPath() const { return previewPath_; }
    // Selects the template of that plug-in and id in the tree; false when it lists none.
    bool SelectTemplate(int pluginIndex, int templateId);

private:
    void FillTemplateTree();
    void ShowTemplatePreview();

    wizard::ThemePageController controller_;
    CMyTreeCtl* tree_;
    QLabel* preview_;
    CImageButton* download_;
    QString previewPath_;
    QPixmap previewPicture_;
    bool filling_ = false;
};

}  // namespace qv::ui

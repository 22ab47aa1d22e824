// The wizard sheet CAlbumSheet with its seven page slots, the start page CAlbumIntro (create a
// new album or modify one) and the final page CFinalPage (continue or exit, publish). Other
// pages live in files of their own and are put in their slots here. Each page
// is a thin view over its controller; the sheet paints the active page's step image behind it.
#pragma once

#include <functional>

#include "add_image_page.h"
#include "controls_dlg.h"
#include "open_album_page.h"
#include "page_controllers.h"
#include "property_sheet.h"
#include "save_album.h"
#include "template_sel.h"

namespace qv::ui {

class CAlbumIntro : public CBasePage {
    Q_OBJECT
public:
    static constexpr int kCreateId = 1019;
    static constexpr int kModifyId = 1028;

    explicit CAlbumIntro(wizard::CWizardSession& session, QWidget* parent = nullptr);

    void Layout() override;
    QSize DesignSize() const override { return {515, 498}; }
    void OnInitDialog() override;
    bool OnSetActive() override;
    wizard::PageMove OnWizardNext() override;
    bool OnCommand(int command) override;
    // Focus the checked choice; choose create and press Next; choose modify and press Next.
    void Action1() override;
    void Action2() override;
    void Action3() override;

    CImageButton& createButton() { return *create_; }
    CImageButton& modifyButton() { return *modify_; }

private:
    void Show(wizard::StartPageController::Choice choice);
    void ChooseAndPressNext(wizard::StartPageController::Choice choice);

    wizard::StartPageController controller_;
    CImageButton* create_;
    CImageButton* modify_;
};

class CFinalPage : public CBasePage {
    Q_OBJECT
public:
    static constexpr int kContinueId = 1071;
    static constexpr int kExitId = 1073;
    static constexpr int kPublishId = 1086;

    explicit CFinalPage(wizard::CWizardSession& session, QWidget* parent = nullptr);

    // Publishing shows the publish dialog for the album's folder; the button is disabled until
    // the program gives the page one.
    void SetPublisher(std::function<void(const std::string& folder)> publisher);

    void Layout() override;
    QSize DesignSize() const override { return {518, 498}; }
    void OnInitDialog() override;
    bool OnSetActive() override;
    wizard::PageMove OnWizardFinish() override;
    bool OnCommand(int command) override;
    // Presses Finish.
    void Action1() override;
    void Publish();

    CImageButton& continueButton() { return *continue_; }
    CImageButton& exitButton() { return *exit_; }
    CImageButton& publishButton() { return *publish_; }

private:
    void Show(wizard::FinalPageController::Choice choice);

    wizard::CWizardSession& session_;
    wizard::FinalPageController controller_;
    std::function<void(const std::string&)> publisher_;
    CImageButton* continue_;
    CImageButton* exit_;
    CImageButton* publish_;
};

class CAlbumSheet : public CMyPropertySheet {
    Q_OBJECT
public:
    // projectToOpen: the project named on the command line, "" for none.
    CAlbumSheet(wizard::CWizardSession& session, std::string projectToOpen, QWidget* parent = nullptr);

    CAlbumIntro& startPage() { return *start_; }
    COpenAlbum& openAlbumPage() { return *openAlbum_; }
    CTelmplateSel& themePage() { return *theme_; }
    CControlsDlg& parametersPage() { return *parameters_; }
    CSaveAlbum& savePage() { return *save_; }
    CFinalPage& finalPage() { return *final_; }

    CAddImageDlg& addImagesPage() { return *addImages_; }

    // Runs a long operation through the session; a close asked for meanwhile happens after it.
    int RunLongOperation(const std::function<int()>& operation);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OpenCommandLineProject();

    wizard::CWizardSession& session_;
    std::string projectToOpen_;
    bool shown_ = false;
    CAlbumIntro* start_;
    COpenAlbum* openAlbum_;
    CTelmplateSel* theme_;
    CControlsDlg* parameters_;
    CSaveAlbum* save_;
    CFinalPage* final_;

    CAddImageDlg* addImages_;
};

}  // namespace qv::ui

// The logic behind the wizard's first and last pages. The pages are thin views: they show the
// controller's choice, pass clicks on, and carry out the move the controller answers.
#pragma once

#include "session.h"
#include "settings.h"

namespace qv::wizard {

// Page indexes of the sheet.
enum PageIndex { kStartPage = 0, kOpenAlbumPage, kThemePage, kAddImagesPage, kParametersPage, kSavePage, kFinalPage };

// What the sheet does after a page answered Next or Finish.
struct PageMove {
    enum Kind {
        Proceed,  // the ordinary move to the neighbouring page
        Stay,     // the move is refused
        JumpTo,   // the ordinary move refused, the sheet goes to page instead
        Close,    // the wizard ends
    };
    Kind kind = Proceed;
    int page = -1;
};

// The start page: create a new album or modify one, remembered in Settings\CreateNew.
class StartPageController {
public:
    enum class Choice { Create, Modify };

    StartPageController(CWizardSession& session, WizardSettings settings = {});

    // Takes the choice from CreateNew (create when above 0); run when the page initialises and
    // on every activation.
    Choice LoadChoice();
    Choice choice() const { return choice_; }
    // A click on a choice checks it (the other is unchecked); a click on the checked one changes
    // nothing.
    void Choose(Choice choice) { choice_ = choice; }
    // Modify: CreateNew 0 and on to the open-album page. Create: a new album, CreateNew 1, and a
    // jump to the theme page.
    PageMove Next();

private:
    CWizardSession& session_;
    WizardSettings settings_;
    Choice choice_ = Choice::Create;
};

// The final page: continue with a new album or exit, remembered in Settings\ContinueWithQV, and
// the way to publishing.
class FinalPageController {
public:
    enum class Choice { Continue, Exit };

    FinalPageController(CWizardSession& session, WizardSettings settings = {});

    Choice LoadChoice();
    Choice choice() const { return choice_; }
    void Choose(Choice choice) { choice_ = choice; }
    // Writes ContinueWithQV; exit closes the wizard, continue starts a new album on the start page.
    PageMove Finish();
    // Publishing needs a generated album or an output folder that holds files; else the text
    // number of the message to show (text::kAlbumNotGenerated), 0 when allowed.
    int CheckPublish() const;

private:
    CWizardSession& session_;
    WizardSettings settings_;
    Choice choice_ = Choice::Continue;
};

}  // namespace qv::wizard

#include "page_controllers.h"

#include "string_table.h"

namespace qv::wizard {

StartPageController::StartPageController(CWizardSession& session, WizardSettings settings)
    : session_(session), settings_(std::move(settings)) {}

StartPageController::Choice StartPageController::LoadChoice() {
    choice_ = settings_.Get(setting::CreateNew) > 0 ? Choice::Create : Choice::Modify;
    return choice_;
}

PageMove StartPageController::Next() {
    if (choice_ == Choice::Modify) {
        settings_.Set(setting::CreateNew, 0);
        return {PageMove::Proceed, kOpenAlbumPage};
    }
    session_.StartNewAlbum();
    settings_.Set(setting::CreateNew, 1);
    return {PageMove::JumpTo, kThemePage};
}

FinalPageController::FinalPageController(CWizardSession& session, WizardSettings settings)
    : session_(session), settings_(std::move(settings)) {}

FinalPageController::Choice FinalPageController::LoadChoice() {
    choice_ = settings_.Get(setting::ContinueWithQV) > 0 ? Choice::Continue : Choice::Exit;
    return choice_;
}

PageMove FinalPageController::Finish() {
    bool continuing = choice_ == Choice::Continue;
    settings_.Set(setting::ContinueWithQV, continuing ? 1 : 0);
    if (!continuing) return {PageMove::Close, -1};
    session_.StartNewAlbum();
    return {PageMove::JumpTo, kStartPage};
}

int FinalPageController::CheckPublish() const {
    return session_.IsGenerated() || session_.OutputFolderHasFiles() ? 0 : text::kAlbumNotGenerated;
}

}  // namespace qv::wizard

#include "save_page.h"

#include <unistd.h>

#include <sys/stat.h>

#include "album.h"
#include "paths.h"
#include "string_table.h"
#include "target_folder.h"
#include "text.h"
#include "user_prompt.h"

namespace qv::wizard {

namespace {

constexpr int kFolderNotCreated = -1018;
constexpr int kFolderRefused = -1;
constexpr const char* kLinkDescription = "Marbrook Album";

// Said without a question: the folder is one that is never emptied.
constexpr const char* kProtectedFolder =
    "You chose to generate an album into the folder \"%s\".\n\nThis folder holds your pictures, your albums or "
    "your home folder, and Quivera never empties it. Please choose an empty folder or a new one.";

void Say(const std::string& text, PromptIcon icon) {
    UserPrompt().Ask(text, PromptButtons::Ok, icon);
}

}  // namespace

SavePageController::SavePageController(CWizardSession& session, WizardSettings settings)
    : session_(session), settings_(std::move(settings)) {}

std::string SavePageController::ProposedFolder() {
    std::string folder = session_.AlbumPath();
    if (!folder.empty() && FolderExists(folder)) return folder;
    return ProposedAlbumFolder(settings_.Get(setting::ResultPath), session_.Title());
}

void SavePageController::FolderChosen(const std::string& folder) {
    session_.SetOutputFolder(folder);
    if (::chdir(folder.c_str()) != 0) return;  // the current folder only eases the next browsing
}

int SavePageController::PrepareGeneration(const std::string& folder, const DeletionWarning& warning) {
    if (!FolderExists(folder) && ::mkdir(folder.c_str(), 0755) != 0) {
        Say(LoadString(text::kPathDoesNotExist), PromptIcon::Error);
        return kFolderNotCreated;
    }
    return PrepareTargetFolder(folder, warning) ? 0 : kFolderRefused;
}

bool SavePageController::PrepareTargetFolder(const std::string& folder, const DeletionWarning& warning) {
    std::string shown = WithSeparator(folder);
    if (IsProgramFolder(shown)) {
        Say(FillPlaceholder(LoadString(text::kProgramFolderRefused), shown), PromptIcon::Warning);
        return false;
    }
    if (!HasVisibleEntries(folder)) return true;
    if (IsProtectedFolder(folder, session_.PicturePaths(), ProjectsFolder())) {
        Say(FillPlaceholder(kProtectedFolder, shown), PromptIcon::Warning);
        return false;
    }
    if (UserPrompt().Ask(FillPlaceholder(LoadString(text::kFolderNotEmpty), shown), PromptButtons::YesNo,
                         PromptIcon::Warning) != PromptAnswer::Yes)
        return false;
    if (settings_.Get(setting::NotShowAgain) == 0 && !warning(shown)) return false;
    bool recycle = settings_.Get(setting::Recycle) != 1;
    DeleteFolderContents(folder, recycle);  // generation goes on into what is left
    return true;
}

int SavePageController::GenerateInto(const std::string& folder, bool saveChecked, bool favoritesChecked) {
    session_.SetOutputFolder(folder);
    int result = session_.Generate();
    if (result != QV_OK) return result;
    SaveChanges(saveChecked);
    session_.ShowAlbum();
    if (favoritesChecked && session_.IsGenerated()) {
        AddToFavorites();
        session_.Save();
    }
    return result;
}

void SavePageController::SaveChanges(bool saveChecked) {
    if (!session_.IsModified()) return;
    if (!saveChecked && UserPrompt().Ask(LoadString(text::kSaveChanges), PromptButtons::YesNo,
                                         PromptIcon::Question) != PromptAnswer::Yes)
        return;
    int result = session_.Save();
    if (result != QV_OK && result != QV_SAVE_CANCELLED) Say(GetErrorText(result), PromptIcon::Error);
}

void SavePageController::AddToFavorites() {
    std::string title = session_.Title();
    std::string link = FavoriteLinkPath(settings_.Get(setting::FavoritesPath), title);
    std::string target = session_.AlbumEntryFile();
    if (link.empty() || target.empty()) return;
    if (CreateShortcut(target, link, session_.AlbumPath(), kLinkDescription, title) == 0) session_.SetFavorite(title);
}

PageMove SavePageController::Next(bool saveChecked, bool favoritesChecked, const GenerateCommand& generate) {
    settings_.Set(setting::SaveOnExit, saveChecked ? 1 : 0);
    settings_.Set(setting::AddFavorites, favoritesChecked ? 1 : 0);
    if (!session_.IsGenerated()) {
        PromptAnswer answer = UserPrompt().Ask(LoadString(text::kGenerateNow), PromptButtons::YesNoCancel,
                                               PromptIcon::Question);
        if (answer == PromptAnswer::Cancel) return {PageMove::Stay};
        if (answer == PromptAnswer::Yes && generate() != 0) return {PageMove::Stay};
    }
    SaveChanges(saveChecked);
    return {PageMove::Proceed};
}

}  // namespace qv::wizard

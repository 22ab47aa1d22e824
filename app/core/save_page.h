// The logic behind the save and generate page: the folder proposed for the album, preparing the
// target folder (the program's folder and folders that hold what the user keeps are refused, a
// folder with files is emptied only after two confirmations), generating, saving, showing the
// album and its Favourites link. Questions go through the process-wide prompt; the deletion
// warning is the page's own dialog, handed in.
#pragma once

#include <functional>
#include <string>

#include "page_controllers.h"

namespace qv::wizard {

class SavePageController {
public:
    // The deletion warning for a folder: true to go on. It writes Recycle and NotShowAgain itself.
    using DeletionWarning = std::function<bool(const std::string& folder)>;
    // The page's generation: OnGenerate's result.
    using GenerateCommand = std::function<int()>;

    explicit SavePageController(CWizardSession& session, WizardSettings settings = {});

    // The folder the edit box shows: the album's output folder when it exists, else ResultPath
    // followed by the title's safe name.
    std::string ProposedFolder();
    // A folder picked in the browser becomes the album's output folder and the current folder.
    void FolderChosen(const std::string& folder);

    // Before generation: the folder is made when missing (one level; -1018 after saying so when
    // it cannot be), refused or emptied (-1 when refused or not emptied); 0 to go on.
    int PrepareGeneration(const std::string& folder, const DeletionWarning& warning);
    // Generates into the prepared folder; when generated, saves as the save box says, shows the
    // album and adds the Favourites link. The album's result (0 when generated).
    int GenerateInto(const std::string& folder, bool saveChecked, bool favoritesChecked);
    // The save of unsaved changes: saved when the box is checked, else after asking. A failed
    // save shows its text; a save the user cancelled shows nothing.
    void SaveChanges(bool saveChecked);

    // True when generation may go on (the folder is empty, or was emptied as the user agreed).
    bool PrepareTargetFolder(const std::string& folder, const DeletionWarning& warning);
    // Adds the album's link under the Favourites; the album records its title on success.
    void AddToFavorites();

    // Next: stores the boxes; an album not generated is offered to generate first (Cancel, or a
    // generation that did not succeed, stays); unsaved changes are saved as SaveChanges says.
    PageMove Next(bool saveChecked, bool favoritesChecked, const GenerateCommand& generate);

private:
    CWizardSession& session_;
    WizardSettings settings_;
};

}  // namespace qv::wizard

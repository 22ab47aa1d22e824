// CQVApp: the main program. It owns the album object and runs the whole program: the start-up
// in its fixed order, the skin, the wizard sheet run modally, and at the end the album's release.
// Around that it offers the shell services every page uses: the skin colours, the help menu and
// help per page.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "album.h"
#include "album_sheet.h"
#include "progress_dlg.h"
#include "qt_prompt.h"
#include "session.h"
#include "shell.h"

namespace qv::ui {

class CQVApp {
public:
    CQVApp();
    ~CQVApp();

    // The start-up, the sheet's modal run and the release; the program's exit code (1 when the
    // plug-ins could not be loaded). arguments: the command line without the program's name.
    int InitInstance(const std::vector<std::string>& arguments);

    // Steps before the sheet runs; false (after saying so) when the plug-ins could not be loaded.
    bool StartUp();
    // Builds the sheet for a command line; the sheet is run by InitInstance.
    CAlbumSheet& BuildSheet(const std::vector<std::string>& arguments);

    // The skin colours, read once per run: 0 background, 1 text, 2 label, any other 0.
    static int GetSkinColor(int selector);

    CQuiveraImpl& album() { return album_; }
    wizard::CWizardSession& session() { return session_; }
    CProgressDlg& progress() { return *progress_; }
    CAlbumSheet* sheet() { return sheet_.get(); }
    const wizard::ShellCommands& shell() const { return shell_; }
    int thumbnailSize = 128;

    void ShowHelpMenu();
    void ShowPageHelp();
    // The tip of the day at once; the start-up check, which shows it only when the user wants
    // tips at start-up and the command line asks for no silent start; the about box.
    void ShowTips();
    void ShowTipsAtStartUp(const std::vector<std::string>& arguments);
    void ShowAbout();

private:
    void SetUpSkin();

    CQuiveraImpl album_;
    wizard::CWizardSession session_{album_};
    CQtUserPrompt prompt_;
    wizard::ShellCommands shell_;
    std::unique_ptr<CAlbumSheet> sheet_;
    std::unique_ptr<CProgressDlg> progress_;  // a child of the sheet: goes first
};

}  // namespace qv::ui

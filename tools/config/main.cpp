// Knobwell, the configuration tool: with a theme package, a template description or an
// installation switch it does that one job and ends; otherwise it shows the settings sheet.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "command_line.h"
#include "installation_job.h"
#include "module.h"
#include "qt_prompt.h"
#include "settings_dialog.h"
#include "skin.h"
#include "user_prompt.h"

namespace {

// Without a screen to show message boxes on, messages go to standard error and questions take
// their safe answer.
bool HasScreen() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return std::string_view(platform) != "offscreen" && std::string_view(platform) != "minimal";
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    const knobwell::Command command = knobwell::ParseCommandLine(argc, argv);
    std::unique_ptr<QApplication> application;
    std::unique_ptr<qv::ui::CQtUserPrompt> prompt;
    if (HasScreen()) {
        application = std::make_unique<QApplication>(argc, argv);
        qv::ui::Skin::InstallFont();
        qv::ui::Skin::SetProgramImageFolders(qv::ProgramFolder());
        prompt = std::make_unique<qv::ui::CQtUserPrompt>("Quivera Configuration Tool");
        prompt->SetSkinned(true);
        SetUserPrompt(prompt.get());
    }
    int status = 0;
    if (command.job == knobwell::Job::ShowSheet) {
        if (application) {
            knobwell::SettingsDialog sheet;
            sheet.exec();
        } else {
            UserPrompt().Ask("The settings need a screen to be shown on.", PromptButtons::Ok, PromptIcon::Information);
            status = 1;
        }
    } else {
        status = knobwell::RunInstallation(command, UserPrompt(), QV_DOWNLOAD_PAGE);
    }
    SetUserPrompt(nullptr);
    return status;
}

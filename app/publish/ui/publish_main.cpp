// qv-publish: the publish dialog on its own, for an album folder given on the command line.
#include <QApplication>

#include "module.h"
#include "publish_dialog.h"
#include "qt_prompt.h"
#include "skin.h"
#include "user_prompt.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName("Quivera");
    qv::ui::Skin::InstallFont();
    qv::ui::Skin::SetProgramImageFolders(qv::ProgramFolder());
    qv::ui::CQtUserPrompt prompt("Quivera");
    prompt.SetSkinned(true);
    SetUserPrompt(&prompt);
    const std::string album = argc > 1 ? argv[1] : "";
    qv::publish::RunPublishDialog(album, nullptr);
    SetUserPrompt(nullptr);
    return 0;
}

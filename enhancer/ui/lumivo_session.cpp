#include "lumivo_session.h"

#include <QApplication>

#include "icons.h"
#include "image_saved.h"
#include "main_frame.h"
#include "qt_prompt.h"
#include "recent_files.h"
#include "theme.h"
#include "user_prompt.h"

namespace lumivo {

LumivoSession::LumivoSession(const std::vector<std::string>& arguments)
    : commandLine_(ParseCommandLine(arguments)), window_(std::make_unique<MainFrame>(document_)),
      prompt_(std::make_unique<qv::ui::CQtUserPrompt>("Lumivo", window_.get())) {
    SetUserPrompt(prompt_.get());
    // The wizard reloads its preview before Lumivo goes on; one that has gone changes nothing.
    const int64_t caller = commandLine_.callerProcess;
    if (caller > 0) document_.onSaved = [caller] { qv::SendImageSaved(caller); };
}

LumivoSession::~LumivoSession() { SetUserPrompt(nullptr); }

void LumivoSession::Start() {
    window_->SetBatchMode(!commandLine_.batchList.empty());
    window_->show();
    if (!commandLine_.batchList.empty()) {
        document_.SetBatchList(commandLine_.batchList);
    } else if (!commandLine_.fileToOpen.empty()) {
        document_.LoadDocumentImage(commandLine_.fileToOpen);
        RecentFiles().Add(commandLine_.fileToOpen);
    }
}

int RunLumivo(QApplication& application, const std::vector<std::string>& arguments) {
    QApplication::setApplicationName(QStringLiteral("Lumivo"));
    QApplication::setWindowIcon(ProgramIcon());
    ApplyTheme(application);
    LumivoSession session(arguments);
    session.Start();
    return QApplication::exec();
}

}  // namespace lumivo

// One run of Lumivo: the command line read, the document and its window made, the wizard told
// after every save, and the first picture or batch shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "document.h"

class QApplication;

namespace qv::ui {
class CQtUserPrompt;
}

namespace lumivo {

class MainFrame;

class LumivoSession {
public:
    // The arguments after the program's name.
    explicit LumivoSession(const std::vector<std::string>& arguments);
    ~LumivoSession();

    // Shows the window with the batch's first picture, or the picture named.
    void Start();

    LumivoDocument& Document() { return document_; }
    MainFrame& Window() { return *window_; }
    const CommandLine& Arguments() const { return commandLine_; }

private:
    CommandLine commandLine_;
    LumivoDocument document_;
    std::unique_ptr<MainFrame> window_;
    std::unique_ptr<qv::ui::CQtUserPrompt> prompt_;
};

// Runs Lumivo in the application made from the program's command line: names and themes it,
// starts the session on the arguments after the program's name and answers the event loop's
// exit code.
int RunLumivo(QApplication& application, const std::vector<std::string>& arguments);

}  // namespace lumivo

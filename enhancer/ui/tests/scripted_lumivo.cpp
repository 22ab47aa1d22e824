// Lumivo as the wizard starts it, with its user played by a script: once the window shows the
// batch's first picture, the script turns it clockwise and saves it through the menu's own
// commands, steps through the rest of the batch and ends the program with Exit. The window's title
// after every step and the exit code go to the file $QV_SCRIPT_REPORT, renamed into place once
// complete. A question the script does not expect ends the program with a failure instead of
// waiting for an answer nobody gives, and so does a script that has not finished within a minute.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "lumivo_session.h"
#include "main_frame.h"

namespace {

std::string report;

void WriteReport() {
    const char* path = std::getenv("QV_SCRIPT_REPORT");
    if (!path) return;
    const std::string part = std::string(path) + ".part";
    std::ofstream(part) << report;
    std::rename(part.c_str(), path);
}

// Ends the process at once: the script cannot go on.
[[noreturn]] void Fail(const std::string& why, int code) {
    report += why + "\n";
    WriteReport();
    std::_Exit(code);
}

lumivo::MainFrame* FindWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<lumivo::MainFrame*>(widget)) return window;
    return nullptr;
}

void Note(const char* step, const lumivo::MainFrame& window) {
    report += std::string(step) + ":" + window.windowTitle().toStdString() + "\n";
}

void Trigger(lumivo::MainFrame& window, const char* action) {
    QAction* found = window.Action(QString::fromLatin1(action));
    if (!found || !found->isEnabled()) Fail(std::string("unavailable:") + action, 5);
    found->trigger();
}

void RunScript() {
    lumivo::MainFrame* window = FindWindow();
    QAction* turn = window ? window->Action(QStringLiteral("rotateRight")) : nullptr;
    if (!turn || !turn->isEnabled()) {
        QTimer::singleShot(20, RunScript);
        return;
    }
    Note("opened", *window);
    Trigger(*window, "rotateRight");
    Note("turned", *window);
    Trigger(*window, "save");
    Note("saved", *window);
    while (window->Action(QStringLiteral("next"))->isEnabled()) {
        Trigger(*window, "next");
        Note("next", *window);
    }
    Trigger(*window, "exit");
}

// Message boxes and dialogs nobody expected, and a script that hangs.
void Watch(const QElapsedTimer& running) {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        const auto* box = qobject_cast<QMessageBox*>(modal);
        Fail("asked:" + (box ? box->text() : modal->windowTitle()).toStdString(), 3);
    }
    if (running.elapsed() > 60000) Fail("timed out", 4);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QElapsedTimer running;
    running.start();
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&running] { Watch(running); });
    watchdog.start(50);
    QTimer::singleShot(0, RunScript);
    const int code = lumivo::RunLumivo(application, std::vector<std::string>(argv + 1, argv + argc));
    report += "exit:" + std::to_string(code) + "\n";
    WriteReport();
    return code;
}

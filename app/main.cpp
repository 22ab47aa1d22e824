// qv, the wizard: turns photos into a web album.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "qv_app.h"

namespace {

// Whether the toolkit has a screen to show the wizard on; without one Qt would abort.
bool HasDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (!HasDisplay()) {
        std::fprintf(stderr, "qv: no display to show the wizard on (DISPLAY and WAYLAND_DISPLAY are not set).\n");
        return 2;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName("Quivera");
    QApplication::setDesktopFileName("quivera");
    qv::ui::CQVApp program;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return program.InitInstance(arguments);
}

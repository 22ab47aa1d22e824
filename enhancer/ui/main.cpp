// Lumivo, the photo retoucher.
#include <QApplication>

#include "icons.h"
#include "lumivo_session.h"
#include "theme.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumivo"));
    QApplication::setWindowIcon(lumivo::ProgramIcon());
    lumivo::ApplyTheme(application);
    lumivo::LumivoSession session(std::vector<std::string>(argv + 1, argv + argc));
    session.Start();
    return QApplication::exec();
}

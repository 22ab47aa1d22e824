// Lumivo, the photo retoucher.
#include <QApplication>

#include "lumivo_session.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return lumivo::RunLumivo(application, std::vector<std::string>(argv + 1, argv + argc));
}

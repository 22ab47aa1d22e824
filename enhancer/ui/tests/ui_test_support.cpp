#include "ui_test_support.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace lumivotest {

bool SaveScreenshot(QWidget* widget, const QString& name) {
    const QString folder = QStringLiteral(LUMIVO_SCREENSHOTS);
    QDir().mkpath(folder);
    QApplication::processEvents();
    return widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

}  // namespace lumivotest

// What the window tests share: screenshots into the test output.
#pragma once

#include <QString>

class QWidget;

namespace lumivotest {

// Saves the widget as <name>.png among the test's screenshots; false when that fails.
bool SaveScreenshot(QWidget* widget, const QString& name);

}  // namespace lumivotest

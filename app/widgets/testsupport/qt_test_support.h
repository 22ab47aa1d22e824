// What the offscreen window tests share: one QApplication on the offscreen platform for the
// whole test program (made before the first test), the skin set up from the rendered skin
// images, and screenshots saved as PNG files in the test output folder.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace qvtest {

// The folder the screenshots go to (made when missing).
QString ScreenshotFolder();
// Saves what the widget shows as <name>.png in the screenshot folder; false when it could not.
bool SaveScreenshot(QWidget& widget, const QString& name);

// Sets the skin up as the programs do, with the images rendered into the build's graphics folder
// and texts from source.
void UseBuiltSkin(std::function<QString(int)> texts = {});

// Runs action on the next turn of the event loop, while a modal dialog runs.
void Later(std::function<void()> action, int delayMs = 0);
// The dialog that is modal now, or null.
QWidget* ActiveModal();

}  // namespace qvtest

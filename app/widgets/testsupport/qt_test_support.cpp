#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdlib>

#include "skin.h"
#include "skin_colors.h"

namespace qvtest {

namespace {

class OffscreenApplication : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "qv-window-tests";
        static char* argv[] = {name, nullptr};
        application_ = new QApplication(argc, argv);
        UseBuiltSkin();
    }
    void TearDown() override {
        delete application_;
        application_ = nullptr;
    }

private:
    QApplication* application_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const kApplication =
    ::testing::AddGlobalTestEnvironment(new OffscreenApplication);

}  // namespace

QString ScreenshotFolder() {
    QString folder = QStringLiteral(QV_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    return folder;
}

bool SaveScreenshot(QWidget& widget, const QString& name) {
    return widget.grab().save(ScreenshotFolder() + "/" + name + ".png", "PNG");
}

void UseBuiltSkin(std::function<QString(int)> texts) {
    qv::ui::Skin::InstallFont();
    qv::ui::Skin::SetColors(qv::kDefaultSkinColors.background, qv::kDefaultSkinColors.text, qv::kDefaultSkinColors.label);
    qv::ui::Skin::SetImageFolders({QV_GRAPHICS_DIR});
    qv::ui::Skin::SetTextSource(std::move(texts));
}

void Later(std::function<void()> action, int delayMs) {
    QTimer::singleShot(delayMs, qApp, std::move(action));
}

QWidget* ActiveModal() {
    return QApplication::activeModalWidget();
}

}  // namespace qvtest

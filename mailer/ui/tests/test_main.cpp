// The windows are tested offscreen; the tests' own prompt answers the message boxes.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

// The browser engine inside Qt WebEngine frees some of its objects through a base type of
// another size, which AddressSanitizer reports on every page load; nothing of ours is involved.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The engine runs without its sandbox (the tests may run as root) and without a GPU.
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 1);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName("Postrel");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

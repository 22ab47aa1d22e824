// The windows are tested offscreen; the tests' own prompt answers the message boxes.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    QApplication::setApplicationName("Postrel");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Window tests run offscreen, in the program's own theme, with a registry hive and a runtime
// folder of their own.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

#include "test_support.h"
#include "theme.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qvtest::TempFolder hive, runtime;
    setenv("QUIVERA_HIVE_DIR", hive.path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    QApplication application(argc, argv);
    lumivo::ApplyTheme(application);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Entry of the widget test binaries: Qt's offscreen platform unless the
// environment names another (test discovery runs the binary without the
// tests' environment), and one QApplication for all tests.

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    int qtArgc = 1;
    char name[] = "listok-tests";
    char* qtArgv[] = {name, nullptr};
    QApplication application(qtArgc, qtArgv);
    return RUN_ALL_TESTS();
}

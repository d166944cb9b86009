#include "support/LeakCheck.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test binary gets a QApplication: painted items, fonts and QJSEngine
// need one, and creating it once here keeps the tests free of set-up noise.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    checkLeaksBeforeQtShutdown();
    return result;
}

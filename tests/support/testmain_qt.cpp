// SPDX-License-Identifier: MIT
#include "platform/qt/dialogfont.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    setUpPrivateEnvironment();
    // Set before the application exists, so that listing the tests at build time works without
    // a display too.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The widgets are measured and drawn in the program's own font.
    installDialogFont(app);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

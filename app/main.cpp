// SPDX-License-Identifier: MIT
#include "app/qptconfigurator.h"
#include "config_dialog/installationpaths.h"
#include "platform/qt/dialogfont.h"
#include "platform/qt/qtstandins.h"
#include "platform/sessionbus.h"
#include "platform/win32.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    // Qt asks for the session bus while it starts.
    platform::keepSessionBusUnstarted();
    QApplication application(argc, argv);
    installDialogFont(application);
    installQtStandIns(application);
    // Every path of the installation is made from this folder; without it the tool would read and
    // write relative to wherever it was started.
    if (applicationFolder().empty()) {
        const char *message = "The folder of this program cannot be found, so neither can the installation.";
        std::printf("%s\n", message);
        std::fflush(stdout);
        MessageBoxA(nullptr, message, "qptConfigurator", MB_OK);
        return 1;
    }
    qptConfigurator window;
    window.show();
    window.firstRunCheck();
    return application.exec();
}

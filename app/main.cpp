// SPDX-License-Identifier: MIT
#include "app/qptconfigurator.h"
#include "config_dialog/installationpaths.h"
#include "platform/accountfolders.h"
#include "platform/qt/dialogfont.h"
#include "platform/qt/qtstandins.h"
#include "platform/sessionbus.h"
#include "platform/win32.h"

#include <QApplication>
#include <cstdio>
#include <string>

namespace {

// Says why the tool cannot start, on standard output and in a message box, before anything is made.
int refuseToStart(const std::string &message)
{
    std::printf("%s\n", message.c_str());
    std::fflush(stdout);
    MessageBoxA(nullptr, message.c_str(), "qptConfigurator", MB_OK);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // A log file or a pipe (a launcher's output, "| tee") gets each line when it is printed, in
    // the order of the lines on standard error, and keeps it when the tool is killed: every layer
    // prints with the C library's stdout, whose buffer would otherwise hold the lines until it is
    // full. Unbuffered rather than line-buffered, which Windows' C library treats as full buffering.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // Qt asks for the session bus while it starts, and through it finds a screen reader's
    // accessibility bus.
    platform::keepSessionBusUnstarted(platform::sessionBusOnDisplay);
    QApplication application(argc, argv);
    installDialogFont(application);
    installQtStandIns(application);
    // Every path of the installation is made from this folder; without it the tool would read and
    // write relative to wherever it was started.
    if (applicationFolder().empty())
        return refuseToStart("The folder of this program cannot be found, so neither can the installation.");
    // The user folder is made from the home folder; a wrong one would make it somewhere else.
    const std::string homeProblem = homeFolderProblem();
    if (!homeProblem.empty())
        return refuseToStart(homeProblem);
    // The settings are for the simulator: its Documents folder, which under Wine is its prefix's.
    setDocumentsFolderReader(installationFolder() + "qpt.exe");
    qptConfigurator window;
    window.show();
    window.firstRunCheck();
    return application.exec();
}

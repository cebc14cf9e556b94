// SPDX-License-Identifier: MIT
// The main of the in-process benchmarks: a private home, the offscreen platform, the dialog font
// and the Qt forms of the stand-ins, as the program installs them.
#include "platform/qt/dialogfont.h"
#include "platform/qt/qtstandins.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

int main(int argc, char **argv)
{
    PrivateEnvironment environment;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A window repaints 5 ms after the first change by default; at 0 the repaint a tick causes
    // happens in the processEvents() right after it, so the benchmarks that include it time it.
    setenv("QT_QPA_UPDATE_IDLE_TIME", "0", 1);
    QApplication application(argc, argv);
    installDialogFont(application);
    installQtStandIns(application);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// SPDX-License-Identifier: MIT
#include "app/qptconfigurator.h"
#include "platform/qt/dialogfont.h"
#include "platform/qt/qtstandins.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    installDialogFont(application);
    installQtStandIns(application);
    qptConfigurator window;
    window.show();
    window.firstRunCheck();
    return application.exec();
}

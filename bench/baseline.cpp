// SPDX-License-Identifier: MIT
// The start-up baseline: the least a Qt 6 Widgets program does to show a window of the launcher's
// size, with nothing of the tool in it.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Qt baseline"));
    window.setFixedSize(600, 400);
    window.show();
    return application.exec();
}

// SPDX-License-Identifier: MIT
#include "platform/qt/qtstandins.h"

#include "platform/qt/keystatefilter.h"
#include "platform/qt/qtdisplaymodes.h"
#include "platform/standin.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QString>

namespace {

bool cursorFromQt(POINT *point)
{
    const QPoint position = QCursor::pos();
    point->x = position.x();
    point->y = position.y();
    return true;
}

int messageBoxFromQt(HWND, const char *text, const char *caption, UINT)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromLocal8Bit(caption), QString::fromLocal8Bit(text),
                    QMessageBox::Ok);
    box.exec();
    return IDOK;
}

} // namespace

void installQtStandIns(QApplication &application)
{
    application.installEventFilter(new KeyStateFilter(&application));
    standin::setCursorSource(cursorFromQt);
    standin::setMessageBoxHandler(messageBoxFromQt);
    installQtDisplayModes();
}

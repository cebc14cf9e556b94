// SPDX-License-Identifier: MIT
#include "platform/qt/qtstandins.h"

#include "platform/qt/keystatefilter.h"
#include "platform/qt/qtdisplaymodes.h"
#include "platform/standin.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QString>
#include <QWidget>

namespace {

// Connects the platform hooks to Qt. installQtStandIns registers the cursor and message box
// functions defined here, has the Documents folder and display modes register theirs, and puts the
// key filter on the application, which owns it as its parent.
bool cursorFromQt(POINT *point)
{
    const QPoint position = QCursor::pos();
    point->x = position.x();
    point->y = position.y();
    return true;
}

QMessageBox::Icon iconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    default:
        return QMessageBox::NoIcon;
    }
}

// As Windows does: the box stands in front of its owner window (a window of this process, by its
// native handle), OK alone or Yes and No; the result is the button pressed. A Yes-or-No box closed
// without either (Escape, the window manager's close box, which Windows does not offer) answers No.
int messageBoxFromQt(HWND owner, const char *text, const char *caption, UINT type)
{
    const bool yesNo = (type & MB_TYPEMASK) == MB_YESNO;
    QMessageBox box(iconOf(type), QString::fromLocal8Bit(caption), QString::fromLocal8Bit(text),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    owner ? QWidget::find(reinterpret_cast<WId>(owner)) : nullptr);
    if (yesNo)
        box.setDefaultButton((type & MB_DEFMASK) == MB_DEFBUTTON2 ? QMessageBox::No : QMessageBox::Yes);
    box.exec();
    if (!yesNo)
        return IDOK;
    return box.clickedButton() == box.button(QMessageBox::Yes) ? IDYES : IDNO;
}

} // namespace

void installQtStandIns(QApplication &application)
{
    application.installEventFilter(new KeyStateFilter(&application));
    standin::setCursorSource(cursorFromQt);
    standin::setMessageBoxHandler(messageBoxFromQt);
    installQtDisplayModes();
}

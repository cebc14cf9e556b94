// SPDX-License-Identifier: MIT
#include "platform/qt/keystatefilter.h"

#include "platform/standin.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

// Turns Qt key and mouse button events into key states stored under Windows virtual-key codes.
// eventFilter asks virtualKeyOf or virtualKeyOfButton for the code and hands it to
// standin::setKeyDown with whether the event was a press. A code of 0 means the key is not
// tracked, and such an event leaves the states alone. The filter watches and does not consume
// events.
KeyStateFilter::KeyStateFilter(QObject *parent) : QObject(parent) {}

int KeyStateFilter::virtualKeyOf(int qtKey)
{
    // Virtual-key codes of letters are the ASCII capitals and Qt's letter keys run in the same
    // order: Qt::Key_C is 2 past Key_A, which gives 0x43.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 0x41 + (qtKey - Qt::Key_A);
    switch (qtKey) {
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Comma:
        return VK_OEM_COMMA;
    case Qt::Key_Period:
        return VK_OEM_PERIOD;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_Control:
        return VK_CONTROL;
    default:
        return 0;
    }
}

int KeyStateFilter::virtualKeyOfButton(int qtMouseButton)
{
    switch (qtMouseButton) {
    case Qt::LeftButton:
        return VK_LBUTTON;
    case Qt::RightButton:
        return VK_RBUTTON;
    default:
        return 0;
    }
}

bool KeyStateFilter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Auto-repeat sends release and press pairs while the key stays held.
        if (!key->isAutoRepeat()) {
            if (int vk = virtualKeyOf(key->key()))
                standin::setKeyDown(vk, event->type() == QEvent::KeyPress);
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (int vk = virtualKeyOfButton(mouse->button()))
            standin::setKeyDown(vk, event->type() == QEvent::MouseButtonPress);
        break;
    }
    case QEvent::ApplicationDeactivate:
        // Releases are not seen while another application has the focus.
        standin::releaseAllKeys();
        break;
    default:
        break;
    }
    // The base class returns false, so the event still reaches its receiver.
    return QObject::eventFilter(watched, event);
}

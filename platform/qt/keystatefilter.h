// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

// An application-wide event filter that keeps the key table behind GetAsyncKeyState: every key and
// mouse button the controller model asks for, held or not, as the application's events tell.
class KeyStateFilter : public QObject {
    Q_OBJECT

public:
    explicit KeyStateFilter(QObject *parent = nullptr);

    // The virtual-key code of a Qt key, or 0 when the tool does not use that key.
    static int virtualKeyOf(int qtKey);
    static int virtualKeyOfButton(int qtMouseButton);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

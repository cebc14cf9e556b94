// SPDX-License-Identifier: MIT
#include "config_dialog/tabkeys.h"

#include <QKeySequence>
#include <QList>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QWidget>

namespace {

void showEnabledTab(QTabWidget *tabs, int step)
{
    const int count = tabs->count();
    for (int i = 1; i < count; ++i) {
        const int index = ((tabs->currentIndex() + step * i) % count + count) % count;
        if (tabs->isTabEnabled(index)) {
            tabs->setCurrentIndex(index);
            // The focus that the change moves onto the new page moved by a key: it is drawn as
            // after Tab, which a shortcut, tried before the key counts as moving the focus, is not.
            tabs->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            return;
        }
    }
}

void addKeys(QTabWidget *tabs, const QList<QKeySequence> &keys, int step)
{
    // A shortcut is tried before the focused control sees the key. Ctrl+Shift+Tab arrives as
    // Ctrl+Shift+Backtab on X11, which Qt's shortcut map also tries as Ctrl+Shift+Tab.
    auto *shortcut = new QShortcut(tabs);
    shortcut->setKeys(keys);
    QObject::connect(shortcut, &QShortcut::activated, tabs, [tabs, step] { showEnabledTab(tabs, step); });
}

} // namespace

void setUpTabKeys(QTabWidget *tabs)
{
    // Set before the window is shown, the focus goes there when it is; the window would otherwise
    // give it to the first widget made, its OK button.
    tabs->setFocus();
    addKeys(tabs, {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1);
    addKeys(tabs, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)}, -1);
}

void makeCheckedButtonsTheTabStops(QWidget *window)
{
    for (QRadioButton *checked : window->findChildren<QRadioButton *>()) {
        if (!checked->isChecked() || !checked->autoExclusive())
            continue;
        // The group Qt makes of auto-exclusive buttons: those of the same parent.
        for (QRadioButton *button : checked->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly)) {
            if (!button->autoExclusive())
                continue;
            const Qt::FocusPolicy policy = button->focusPolicy();
            button->setFocusPolicy(button == checked ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                                     : Qt::FocusPolicy(policy & ~Qt::TabFocus));
        }
    }
}

// SPDX-License-Identifier: MIT
#include "config_dialog/tabkeys.h"

#include <QApplication>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QRadioButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <memory>

namespace {

bool isStop(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() && !w->focusProxy();
}

// The first Tab stop after `from` in the window's Tab order that `inside` holds; null if none.
QWidget *nextStop(QWidget *from, const QWidget *inside)
{
    for (QWidget *w = from->nextInFocusChain(); w != from; w = w->nextInFocusChain())
        if (isStop(w) && (!inside || inside->isAncestorOf(w)))
            return w;
    return nullptr;
}

// The controls focused on each page when a key left it, for a key that comes back.
using LeftFocus = QHash<const QWidget *, QPointer<QWidget>>;

// Where the focus goes on a page a key showed: the control it had there, or else the page's
// first Tab stop; on a page with none, the next stop after the control the key was pressed on.
QWidget *focusOnPage(QTabWidget *tabs, const LeftFocus &left, QWidget *pressedOn)
{
    QWidget *page = tabs->currentWidget();
    QWidget *had = left.value(page);
    if (!had)
        had = page->focusWidget();
    if (had && isStop(had) && page->isAncestorOf(had))
        return had;
    if (QWidget *first = nextStop(tabs->tabBar(), page))
        return first;
    return nextStop(pressedOn, nullptr);
}

void showEnabledTab(QTabWidget *tabs, LeftFocus &left, int step)
{
    const int count = tabs->count();
    for (int i = 1; i < count; ++i) {
        const int index = ((tabs->currentIndex() + step * i) % count + count) % count;
        if (!tabs->isTabEnabled(index))
            continue;
        // Qt hands the focus of a page it hides to the next control outside it first, and a
        // screen reader would read that control too: the focus leaves the page before it goes.
        QWidget *focus = QApplication::focusWidget();
        const bool fromPage = focus && tabs->currentWidget() && tabs->currentWidget()->isAncestorOf(focus);
        if (fromPage) {
            left.insert(tabs->currentWidget(), focus);
            focus->clearFocus();
        }
        tabs->setCurrentIndex(index);
        if (fromPage)
            if (QWidget *next = focusOnPage(tabs, left, focus))
                next->setFocus(Qt::TabFocusReason);
        // The focus that the change moves onto the new page moved by a key: it is drawn as
        // after Tab, which a shortcut, tried before the key counts as moving the focus, is not.
        tabs->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        return;
    }
}

void addKeys(QTabWidget *tabs, const std::shared_ptr<LeftFocus> &left, const QList<QKeySequence> &keys, int step)
{
    // A shortcut is tried before the focused control sees the key. Ctrl+Shift+Tab arrives as
    // Ctrl+Shift+Backtab on X11, which Qt's shortcut map also tries as Ctrl+Shift+Tab.
    auto *shortcut = new QShortcut(tabs);
    shortcut->setKeys(keys);
    QObject::connect(shortcut, &QShortcut::activated, tabs, [tabs, left, step] { showEnabledTab(tabs, *left, step); });
}

} // namespace

void setUpTabKeys(QTabWidget *tabs)
{
    // Set before the window is shown, the focus goes there when it is; the window would otherwise
    // give it to the first widget made, its OK button.
    tabs->setFocus();
    const auto left = std::make_shared<LeftFocus>();
    addKeys(tabs, left, {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1);
    addKeys(tabs, left, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
            -1);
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

// SPDX-License-Identifier: MIT
// Preloaded (LD_PRELOAD) into a Qt program by the start-up benchmark, never linked into the tool.
// Qt passes every event it delivers to the callbacks registered for QInternal::EventNotifyCallback,
// so this library sees, without any change to the program, when a top-level window is first
// exposed and when the dialog's poll timer first fires. For each it waits until that event has
// been handled (a queued call runs only once the event loop is back) and writes one line with the
// CLOCK_MONOTONIC time in nanoseconds to the file descriptor named by QPT_BENCH_MARK_FD:
//   "expose <class of the window's widget> <ns>" for the first exposure of each top-level window,
//   "tick <ns>" after the first tick of a FormConfig's timer.
#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {

int markFd = -1;
QSet<QObject *> *exposedWindows = nullptr;
bool tickSeen = false;

void writeMark(const std::string &what)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    const std::string line = what + " " + std::to_string(ns) + "\n";
    if (write(markFd, line.data(), line.size()) < 0)
        std::perror("startup mark");
}

// Runs after the event being delivered now, and everything it causes synchronously, is done.
void markWhenHandled(const std::string &what)
{
    QMetaObject::invokeMethod(qApp, [what] { writeMark(what); }, Qt::QueuedConnection);
}

QString widgetClassOf(QWindow *window)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window)
            return QString::fromLatin1(widget->metaObject()->className());
    }
    return QString::fromLatin1(window->metaObject()->className());
}

bool onEvent(void **data)
{
    QObject *receiver = static_cast<QObject *>(data[0]);
    const QEvent *event = static_cast<const QEvent *>(data[1]);
    if (!receiver || !event || !qApp)
        return false;
    if (event->type() == QEvent::Expose && receiver->isWindowType()) {
        auto *window = static_cast<QWindow *>(receiver);
        if (window->isTopLevel() && window->isExposed() && !exposedWindows->contains(window)) {
            exposedWindows->insert(window);
            markWhenHandled("expose " + widgetClassOf(window).toStdString());
        }
    } else if (event->type() == QEvent::Timer && !tickSeen && qobject_cast<QTimer *>(receiver)
               && receiver->parent() && receiver->parent()->inherits("FormConfig")) {
        tickSeen = true;
        markWhenHandled("tick");
    }
    return false;
}

struct Installer {
    Installer()
    {
        const char *fd = std::getenv("QPT_BENCH_MARK_FD");
        if (!fd)
            return;
        markFd = std::atoi(fd);
        exposedWindows = new QSet<QObject *>();
        QInternal::registerCallback(QInternal::EventNotifyCallback, onEvent);
    }
} installer;

} // namespace

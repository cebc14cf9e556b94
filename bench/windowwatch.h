// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <sys/types.h>
#include <xcb/xcb.h>

// Times the start-up of any X program from outside it, the same way for every program: when a
// top-level window of the program's process is mapped, and when the program first draws into it
// after that, as the X server's DAMAGE extension reports it. Nothing is loaded into the program.
class WindowWatch {
public:
    // Connects to the X server of $DISPLAY and watches the top level from now on.
    WindowWatch();
    ~WindowWatch();
    WindowWatch(const WindowWatch &) = delete;
    WindowWatch &operator=(const WindowWatch &) = delete;

    // Empty when the watch works, otherwise why not.
    const std::string &error() const { return failure; }

    struct Shown {
        long long mappedNs = -1; // CLOCK_MONOTONIC
        long long paintedNs = -1;
    };
    // Waits until deadlineNs (CLOCK_MONOTONIC) for the first window of process pid that is mapped
    // with this title (any title when empty) and for its first paint after the map.
    Shown waitForWindow(pid_t pid, const std::string &title, long long deadlineNs);
    // The window the last waitForWindow found; 0 when none.
    xcb_window_t window() const { return target; }

    // A click of the first mouse button at x, y of window, as the server's input devices would
    // make it (XTEST). Returns the time just before it was sent (CLOCK_MONOTONIC), -1 on failure.
    long long click(xcb_window_t window, int x, int y);
    // What a window manager's close box sends (WM_DELETE_WINDOW).
    void close(xcb_window_t window);
    // Waits until deadlineNs for window to be unmapped or destroyed.
    bool waitUntilGone(xcb_window_t window, long long deadlineNs);

private:
    void handle(xcb_generic_event_t *event, pid_t pid, const std::string &title, Shown &shown);
    // The next event, waiting for one until deadlineNs; null when none came.
    xcb_generic_event_t *nextEvent(long long deadlineNs);
    bool belongsTo(xcb_window_t window, pid_t pid, const std::string &title);
    std::string property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type);

    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
    uint8_t damageEvent = 0;
    xcb_atom_t pidAtom = 0;
    xcb_atom_t nameAtom = 0;
    xcb_atom_t utf8Atom = 0;
    bool xtest = false;
    std::map<xcb_window_t, uint32_t> damages;
    xcb_window_t target = 0;
    uint16_t targetFence = 0;
    std::string failure;
};

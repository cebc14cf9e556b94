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

private:
    void handle(xcb_generic_event_t *event, pid_t pid, const std::string &title, Shown &shown);
    bool belongsTo(xcb_window_t window, pid_t pid, const std::string &title);
    std::string property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type);

    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
    uint8_t damageEvent = 0;
    xcb_atom_t pidAtom = 0;
    xcb_atom_t nameAtom = 0;
    xcb_atom_t utf8Atom = 0;
    std::map<xcb_window_t, uint32_t> damages;
    xcb_window_t target = 0;
    uint16_t targetFence = 0;
    std::string failure;
};

// SPDX-License-Identifier: MIT
// The desktop's session bus. Libraries the tool uses (Qt, SDL) ask for it at start-up; where the
// user has none, libdbus would start one for the process ("dbus-launch --autolaunch"), which
// outlives the tool. Windows has no session bus, so there both calls do nothing.
#pragma once

#include <string>

namespace platform {

// The address of a session bus that dbus-launch started for an X display and still holds there,
// empty where the display tells of none.
typedef std::string (*DisplayBusLookup)();

// Lets this process use the session bus the user has, and keeps any other from being started for
// it. Where neither DBUS_SESSION_BUS_ADDRESS nor the user's bus socket in XDG_RUNTIME_DIR (as
// libdbus accepts it: a socket of this user, not a link) names a bus, the process's own
// environment gets the session bus lookOnDisplay finds on the X display, as a screen reader
// started there without a bus leaves it, and otherwise an address that fails at once. Call before
// anything asks for the bus, that is before the application object exists.
void keepSessionBusUnstarted(DisplayBusLookup lookOnDisplay = nullptr);

// Takes back what keepSessionBusUnstarted set, so that a program started in place of this one gets
// the environment the tool was started with.
void restoreSessionBusEnvironment();

// The session bus the X display in DISPLAY tells of, read without waiting for anything but the X
// server; empty when there is no display to ask.
std::string sessionBusOnDisplay();

} // namespace platform

#ifdef _WIN32
inline void platform::keepSessionBusUnstarted(DisplayBusLookup) {}
inline void platform::restoreSessionBusEnvironment() {}
inline std::string platform::sessionBusOnDisplay() { return {}; }
#endif

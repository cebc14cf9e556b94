// SPDX-License-Identifier: MIT
// The desktop's session bus. Libraries the tool uses (Qt, SDL) ask for it at start-up; where the
// user has none, libdbus would start one for the process ("dbus-launch --autolaunch"), which
// outlives the tool. Windows has no session bus, so there both calls do nothing.
#pragma once

#include <string>

namespace platform {

// What an X display tells programs about the buses of its session, empty where it tells nothing:
// the address of the accessibility bus (the root window's AT_SPI_BUS, set by at-spi-bus-launcher)
// and of a session bus that dbus-launch started for the display and still holds there.
struct DisplayBuses {
    std::string accessibilityBus;
    std::string sessionBus;
};
typedef DisplayBuses (*DisplayBusLookup)();

// Lets this process use the session bus the user has, and keeps any other from being started for
// it. Where neither DBUS_SESSION_BUS_ADDRESS nor the user's bus socket in XDG_RUNTIME_DIR (as
// libdbus accepts it: a socket of this user, not a link) names a bus, the process's own
// environment gets the bus a screen reader listens on, if lookOnDisplay or AT_SPI_BUS_ADDRESS
// names one, and otherwise an address that fails at once. Call before anything asks for the bus,
// that is before the application object exists.
void keepSessionBusUnstarted(DisplayBusLookup lookOnDisplay = nullptr);

// Takes back what keepSessionBusUnstarted set, so that a program started in place of this one gets
// the environment the tool was started with.
void restoreSessionBusEnvironment();

// The buses the X display in DISPLAY tells of, read without waiting for anything but the X
// server; nothing when there is no display to ask.
DisplayBuses busesOnDisplay();

} // namespace platform

#ifdef _WIN32
inline void platform::keepSessionBusUnstarted(DisplayBusLookup) {}
inline void platform::restoreSessionBusEnvironment() {}
inline platform::DisplayBuses platform::busesOnDisplay() { return {}; }
#endif

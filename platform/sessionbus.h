// SPDX-License-Identifier: MIT
// The desktop's session bus. Libraries the tool uses (Qt, SDL) ask for it at start-up; where the
// user has none, libdbus would start one for the process ("dbus-launch --autolaunch"), which
// outlives the tool. Windows has no session bus, so there both calls do nothing.
#pragma once

namespace platform {

// Lets this process use the session bus the user has, and keeps any other from being started for
// it: when neither DBUS_SESSION_BUS_ADDRESS nor the user's bus socket in XDG_RUNTIME_DIR names a
// bus, the process's own environment gets an address that fails at once. Call before anything
// asks for the bus, that is before the application object exists.
void keepSessionBusUnstarted();

// Takes back what keepSessionBusUnstarted set, so that a program started in place of this one gets
// the environment the tool was started with.
void restoreSessionBusEnvironment();

} // namespace platform

#ifdef _WIN32
inline void platform::keepSessionBusUnstarted() {}
inline void platform::restoreSessionBusEnvironment() {}
#endif

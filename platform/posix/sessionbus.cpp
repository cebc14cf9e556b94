// SPDX-License-Identifier: MIT
#include "platform/sessionbus.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const addressVariable = "DBUS_SESSION_BUS_ADDRESS";

// libdbus knows no such transport and fails the connection without trying anything else; an
// unset variable would mean "find one, or start one".
const char *const noBusAddress = "disabled:";

bool addressSetByUs = false;

// The user's bus at its well-known place, which libdbus looks for when the variable is unset, by
// libdbus's own test: the name itself (a link is not followed) is a socket of this user. Anything
// else libdbus passes over, and goes on to start a bus of its own.
bool userBusSocketUsable()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime)
        return false;
    struct stat info;
    return ::lstat((std::string(runtime) + "/bus").c_str(), &info) == 0 && info.st_uid == ::getuid() &&
           S_ISSOCK(info.st_mode);
}

// The bus through which Qt reaches the screen reader's accessibility bus. A session bus that
// dbus-launch registered on the display is the one the screen reader found too, and has the
// accessibility bus's launcher on it. Qt 6.4 reads the display's AT_SPI_BUS only once it has a
// session bus at all: then the accessibility bus itself serves as one.
std::string screenReaderBus(platform::DisplayBusLookup lookOnDisplay)
{
    if (!lookOnDisplay)
        return std::string();
    const platform::DisplayBuses onDisplay = lookOnDisplay();
    return onDisplay.sessionBus.empty() ? onDisplay.accessibilityBus : onDisplay.sessionBus;
}

} // namespace

void platform::keepSessionBusUnstarted(DisplayBusLookup lookOnDisplay)
{
    if (std::getenv(addressVariable) || userBusSocketUsable())
        return;
    const std::string bus = screenReaderBus(lookOnDisplay);
    addressSetByUs = ::setenv(addressVariable, bus.empty() ? noBusAddress : bus.c_str(), 0) == 0;
}

void platform::restoreSessionBusEnvironment()
{
    if (addressSetByUs)
        ::unsetenv(addressVariable);
    addressSetByUs = false;
}

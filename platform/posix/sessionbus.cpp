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

// The bus through which Qt reaches the screen reader's accessibility bus: a session bus that
// dbus-launch registered on the display is the one the screen reader found too, and has the
// accessibility bus's launcher on it. The accessibility bus alone (the display's AT_SPI_BUS) would
// not do: Qt 6.4 reads it as it starts, but tells its bridge before the bridge listens, so the
// tool would never join it.
std::string screenReaderBus(platform::DisplayBusLookup lookOnDisplay)
{
    return lookOnDisplay ? lookOnDisplay() : std::string();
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

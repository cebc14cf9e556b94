// SPDX-License-Identifier: MIT
#include "platform/sessionbus.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

const char *const addressVariable = "DBUS_SESSION_BUS_ADDRESS";

// libdbus knows no such transport and fails the connection without trying anything else; an
// unset variable would mean "find one, or start one".
const char *const noBusAddress = "disabled:";

bool addressSetByUs = false;

// The user's bus at its well-known place, which libdbus looks for when the variable is unset.
bool userBusSocketExists()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return false;
    struct stat info;
    return ::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace

void platform::keepSessionBusUnstarted()
{
    if (std::getenv(addressVariable) || userBusSocketExists())
        return;
    addressSetByUs = ::setenv(addressVariable, noBusAddress, 0) == 0;
}

void platform::restoreSessionBusEnvironment()
{
    if (addressSetByUs)
        ::unsetenv(addressVariable);
    addressSetByUs = false;
}

// SPDX-License-Identifier: MIT
// Which session bus the process may use: the user's, where there is one, and never one started
// for it.
#include "platform/sessionbus.h"
#include "tests/support/tempfolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Calls keepSessionBusUnstarted and restoreSessionBusEnvironment with real environment variables
// and checks the bus address after each call. A case chooses the address and what lies at "bus" in
// a temporary runtime folder; the address is expected to become "disabled:" just where it was
// unset and no socket is found. The fixture saves both variables and puts them back, since the
// environment belongs to the whole test process.
const char *const addressVariable = "DBUS_SESSION_BUS_ADDRESS";

// Keeps unset (no value) apart from set but empty, and copies the text because a later setenv or
// unsetenv may invalidate the pointer from getenv.
std::optional<std::string> variable(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void setVariable(const char *name, const std::optional<std::string> &value)
{
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

// A listening socket of that name, as a bus daemon leaves it.
void makeSocket(const std::string &path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // Strictly less leaves room for the closing zero byte, which copy does not write and the
    // zeroed address already holds.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    // Closing does not remove the file that bind created, so the path is still a socket by type.
    close(fd);
}

enum class RuntimeBus { none, socket, plainFile, linkToSocket, noRuntimeFolder };

// What the display tells of its session bus in the case at hand.
std::string displayBus;
int lookups = 0;
std::string lookOnDisplay()
{
    ++lookups;
    return displayBus;
}

struct BusCase {
    const char *name;
    std::optional<std::string> address;
    RuntimeBus runtimeBus;
    std::optional<std::string> addressWhileRunning;
    std::string onDisplay = {};
};

class SessionBus : public testing::TestWithParam<BusCase> {
protected:
    void SetUp() override
    {
        savedAddress = variable(addressVariable);
        savedRuntime = variable("XDG_RUNTIME_DIR");
    }
    void TearDown() override
    {
        // Comes first so that the saved values below have the last word, also when a test stopped
        // half way.
        platform::restoreSessionBusEnvironment();
        setVariable(addressVariable, savedAddress);
        setVariable("XDG_RUNTIME_DIR", savedRuntime);
    }

    TempFolder runtime;
    std::optional<std::string> savedAddress;
    std::optional<std::string> savedRuntime;
};

TEST_P(SessionBus, OnlyAProcessWithoutABusGetsAnAddressThatStartsNone)
{
    const BusCase &c = GetParam();
    setVariable(addressVariable, c.address);
    setVariable("XDG_RUNTIME_DIR", runtime.path());
    if (c.runtimeBus == RuntimeBus::socket)
        makeSocket(runtime.file("bus"));
    else if (c.runtimeBus == RuntimeBus::plainFile)
        runtime.write("bus", "");
    else if (c.runtimeBus == RuntimeBus::linkToSocket) {
        // libdbus does not follow the link, and would start a bus of its own.
        makeSocket(runtime.file("socket"));
        ASSERT_EQ(symlink(runtime.file("socket").c_str(), runtime.file("bus").c_str()), 0);
    } else if (c.runtimeBus == RuntimeBus::noRuntimeFolder)
        unsetenv("XDG_RUNTIME_DIR");

    displayBus = c.onDisplay;
    lookups = 0;
    platform::keepSessionBusUnstarted(lookOnDisplay);
    EXPECT_EQ(variable(addressVariable), c.addressWhileRunning);
    // The display is asked only where the user has no bus; a second call, as from a second
    // start-up path, changes nothing and asks nothing.
    platform::keepSessionBusUnstarted(lookOnDisplay);
    EXPECT_EQ(variable(addressVariable), c.addressWhileRunning);
    const bool userHasBus = c.address || c.runtimeBus == RuntimeBus::socket;
    EXPECT_EQ(lookups, userHasBus ? 0 : 1);

    // What a program started in place of the tool gets: the environment the tool was started with.
    platform::restoreSessionBusEnvironment();
    EXPECT_EQ(variable(addressVariable), c.address);
}

const std::string userBus = "unix:path=/run/user/1000/bus";
const std::string autolaunchedBus = "unix:abstract=/tmp/dbus-autolaunched,guid=0123";

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionBus,
    testing::Values(
        BusCase{"AddressGiven", userBus, RuntimeBus::none, userBus},
        BusCase{"AddressGivenAndRuntimeSocket", userBus, RuntimeBus::socket, userBus},
        BusCase{"EmptyAddressGiven", std::string(), RuntimeBus::none, std::string()},
        BusCase{"RuntimeSocketOnly", std::nullopt, RuntimeBus::socket, std::nullopt},
        BusCase{"NoBus", std::nullopt, RuntimeBus::none, std::string("disabled:")},
        BusCase{"RuntimeBusNoSocket", std::nullopt, RuntimeBus::plainFile, std::string("disabled:")},
        BusCase{"NoRuntimeFolder", std::nullopt, RuntimeBus::noRuntimeFolder, std::string("disabled:")},
        BusCase{"RuntimeBusLinkToSocket", std::nullopt, RuntimeBus::linkToSocket, std::string("disabled:")},
        // A session bus that a screen reader autolaunched on the display is taken where the user
        // has no bus; the user's own always wins.
        BusCase{"AutolaunchedBusOnDisplay", std::nullopt, RuntimeBus::none, autolaunchedBus, autolaunchedBus},
        BusCase{"RuntimeBusLinkAndBusOnDisplay", std::nullopt, RuntimeBus::linkToSocket, autolaunchedBus,
                autolaunchedBus},
        BusCase{"AddressGivenAndBusOnDisplay", userBus, RuntimeBus::none, userBus, autolaunchedBus},
        BusCase{"RuntimeSocketAndBusOnDisplay", std::nullopt, RuntimeBus::socket, std::nullopt, autolaunchedBus}),
    [](const testing::TestParamInfo<BusCase> &info) { return std::string(info.param.name); });

} // namespace

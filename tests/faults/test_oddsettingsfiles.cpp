// SPDX-License-Identifier: MIT
// Settings files that are no regular files, or far too large to be settings: each reads as not
// loaded, at once, without taking the file's size in memory, and the reader keeps the text it had.
// Each load runs in a child process, so that a load that hangs fails the case instead of the run.
#include "settings/nbinireader.h"
#include "tests/faults/forkedchild.h"
#include "tests/support/tempfolder.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Far longer than any load takes; only a load that waits for good reaches it.
const int hangSeconds = 60;

// A reader that took a sparse file's size in memory would be stopped here, as on a machine with
// 4 GB, instead of filling the test machine's memory. The sanitizers reserve more than that for
// themselves, so there the reader's refusal alone is checked.
#if defined(__SANITIZE_ADDRESS__)
const bool limitMemory = false;
#else
const bool limitMemory = true;
#endif

const std::string good = "[A]\r\nX=7\r\n";

enum class Odd { Folder, Fifo, Socket, Device, TooLarge, FarTooLarge };

struct OddCase {
    const char *name;
    Odd kind;
};

void PrintTo(const OddCase &c, std::ostream *os) { *os << c.name; }

// A file that starts as a settings file would and is grown, sparse, to size.
void writeSparse(const std::string &path, std::uintmax_t size)
{
    writeFileBytes(path, "[A]\r\nX=1\r\n");
    std::filesystem::resize_file(path, size);
}

bool makeSocket(const std::string &path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    // The socket file stays after its descriptor is closed.
    const bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    if (fd >= 0)
        close(fd);
    return bound;
}

void makeOdd(Odd kind, const std::string &path)
{
    switch (kind) {
    case Odd::Folder:
        std::filesystem::create_directory(path);
        break;
    case Odd::Fifo:
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        break;
    case Odd::Socket:
        ASSERT_TRUE(makeSocket(path)) << path;
        break;
    case Odd::Device:
        // An endless file: its size reads 0, its reads never end.
        std::filesystem::create_symlink("/dev/zero", path);
        break;
    case Odd::TooLarge:
        writeSparse(path, 17u * 1024 * 1024);
        break;
    case Odd::FarTooLarge:
        writeSparse(path, std::uintmax_t(8) * 1024 * 1024 * 1024);
        break;
    }
}

class OddSettingsFile : public testing::TestWithParam<OddCase> {};

TEST_P(OddSettingsFile, ReadsAsNotLoadedAndKeepsTheText)
{
    TempFolder folder;
    folder.write("good.ini", good);
    const std::string odd = folder.file("odd.ini");
    makeOdd(GetParam().kind, odd);
    const ChildResult child = runInChild(
        [&](std::string &report) {
            const rlimit fourGigabytes = {rlim_t(4) << 30, rlim_t(4) << 30};
            if (limitMemory && setrlimit(RLIMIT_AS, &fourGigabytes) != 0)
                return 3;
            NBINIReader reader;
            reader.load(folder.file("good.ini"));
            reader.load(odd);
            report = std::string(reader.loaded ? "loaded" : "not loaded") + " X=" + reader.getString("A", "X");
            return 0;
        },
        hangSeconds);
    ASSERT_FALSE(child.timedOut) << "the load did not return";
    ASSERT_EQ(child.exitCode, 0) << "signal " << child.signal << "; 3: no memory limit";
    EXPECT_EQ(child.report, "not loaded X=7");
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddSettingsFile,
                         testing::Values(OddCase{"Folder", Odd::Folder}, OddCase{"Fifo", Odd::Fifo},
                                         OddCase{"Socket", Odd::Socket}, OddCase{"Device", Odd::Device},
                                         OddCase{"TooLarge", Odd::TooLarge}, OddCase{"FarTooLarge", Odd::FarTooLarge}),
                         [](const testing::TestParamInfo<OddCase> &info) { return std::string(info.param.name); });

} // namespace

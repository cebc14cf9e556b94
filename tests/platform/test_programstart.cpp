// SPDX-License-Identifier: MIT
// startProgram as OK calls it, in a forked child standing in for the tool: a Windows program starts
// through Wine in the child's place, a native program or a script starts directly, and a start
// that fails comes back with its reason, which the launcher shows after "Could not start qpt.exe: ".
#include "platform/programstart.h"
#include "platform/win32.h"
#include "tests/faults/forkedchild.h"
#include "tests/support/tempfolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Program { Windows, Script, Native, OneByte, Missing };

// What the search of the Wine launcher finds on PATH: bin/ holds "wine" and "mywine".
enum class Path { WithWine, WithoutWine };

// Every launcher records the same way; the tag tells which one ran.
std::string recorder(const std::string &tag, const std::string &record)
{
    return "#!/bin/sh\n"
           "{ echo \"via=" +
           tag +
           "\"; echo \"cwd=$(pwd -P)\"; for a in \"$0\" \"$@\"; do echo \"arg=$a\"; done;"
           " echo \"prefix=$WINEPREFIX\"; } > '" +
           record + "'\nexit 7\n";
}

struct StartCase {
    const char *name;
    Program program;
    const char *wine; // the WINE variable; null leaves it unset
    Path path;
    // Where the record says the program came from: "wine" with the launcher that ran (relative
    // to the test folder), "direct", or empty when nothing recorded.
    const char *via;
    const char *launcher;
    // The child's exit code: the recorder's 7, the native program's 0, or 1 when startProgram returned.
    int exitCode;
    const char *failure;
};

void PrintTo(const StartCase &c, std::ostream *os) { *os << c.name; }

const char *const noWine = "Could not start qpt.exe: it is a Windows program and Wine was not found (install Wine, or "
                           "set WINE to its launcher)\n";

const StartCase startCases[] = {
    {"WindowsProgramThroughWineOnPath", Program::Windows, nullptr, Path::WithWine, "wine", "bin/wine", 7, ""},
    {"EmptyWineVariableMeansWineOnPath", Program::Windows, "", Path::WithWine, "wine", "bin/wine", 7, ""},
    {"WineVariableNamesACommandOnPath", Program::Windows, "mywine", Path::WithWine, "wine", "bin/mywine", 7, ""},
    {"WineVariableNamesAPath", Program::Windows, "@/wrapper dir/proton run", Path::WithoutWine, "wine",
     "wrapper dir/proton run", 7, ""},
    {"ScriptStartsDirectly", Program::Script, "mywine", Path::WithWine, "direct", "", 7, ""},
    {"NativeProgramStartsDirectly", Program::Native, "mywine", Path::WithWine, "", "", 0, ""},
    {"WithoutWineTheReasonSaysSo", Program::Windows, nullptr, Path::WithoutWine, "", "", 1, noWine},
    {"WineVariableNamingNoCommand", Program::Windows, "no-such-wine", Path::WithWine, "", "", 1, noWine},
    {"WineVariableNamingNoFile", Program::Windows, "@/wrapper dir/missing", Path::WithWine, "", "", 1, noWine},
    {"MissingProgram", Program::Missing, "mywine", Path::WithWine, "", "", 1,
     "Could not start qpt.exe: No such file or directory\n"},
    {"OneByteIsNoWindowsProgram", Program::OneByte, "mywine", Path::WithWine, "", "", 1,
     "Could not start qpt.exe: Exec format error\n"},
};

class SimulatorStart : public testing::TestWithParam<StartCase> {
protected:
    void SetUp() override
    {
        record = folder.file("record");
        for (const char *launcher : {"bin/wine", "bin/mywine", "wrapper dir/proton run"})
            writeProgram(launcher, recorder("wine", record));
        folder.makeFolder("empty");
        folder.makeFolder("inst");
        writeQpt(GetParam().program);
    }

    void writeProgram(const std::string &relative, const std::string &bytes, mode_t mode = 0755)
    {
        folder.write(relative, bytes);
        chmod(folder.file(relative).c_str(), mode);
    }

    void writeQpt(Program program)
    {
        switch (program) {
        case Program::Windows:
            // Windows programs copied from another system often lack the execute bit: Wine needs none.
            writeProgram("inst/qpt.exe",
                         std::string("MZ\x90\0\x03\0\0\0", 8) + "This program cannot be run in DOS mode", 0644);
            break;
        case Program::Script:
            writeProgram("inst/qpt.exe", recorder("direct", record));
            break;
        case Program::Native:
            writeProgram("inst/qpt.exe", readFileBytes("/bin/true"));
            break;
        case Program::OneByte:
            writeProgram("inst/qpt.exe", "M");
            break;
        case Program::Missing:
            break;
        }
    }

    // The child's environment as the case asks; "@" at the start of WINE stands for the test folder.
    void setChildEnvironment(const StartCase &c)
    {
        // Nothing of the machine's own: it may have a Wine. The recorders need only shell built-ins.
        const std::string path = folder.file(c.path == Path::WithWine ? "bin" : "empty");
        setenv("PATH", path.c_str(), 1);
        unsetenv("WINE");
        if (c.wine) {
            const std::string wine = c.wine[0] == '@' ? folder.path() + (c.wine + 1) : c.wine;
            setenv("WINE", wine.c_str(), 1);
        }
        setenv("WINEPREFIX", prefix.c_str(), 1);
    }

    std::string expectedRecord(const StartCase &c)
    {
        const std::string installation = realPath(folder.file("inst"));
        if (std::string(c.via) == "wine")
            return "via=wine\ncwd=" + installation + "\narg=" + folder.file(c.launcher) +
                   "\narg=./qpt.exe\nprefix=" + prefix + "\n";
        if (std::string(c.via) == "direct")
            return "via=direct\ncwd=" + installation + "\narg=qpt.exe\nprefix=" + prefix + "\n";
        return "";
    }

    static std::string realPath(const std::string &path)
    {
        char *resolved = ::realpath(path.c_str(), nullptr);
        std::string result = resolved ? resolved : path;
        std::free(resolved);
        return result;
    }

    TempFolder folder;
    std::string record;
    const std::string prefix = "/nowhere/wine prefix";
};

TEST_P(SimulatorStart, StartsInPlaceOrSaysWhyNot)
{
    const StartCase &c = GetParam();
    const std::string installation = folder.file("inst");
    const ChildResult child = runInChild([&](std::string &report) {
        if (chdir(installation.c_str()) != 0)
            return 2;
        setChildEnvironment(c);
        const ProgramStart start = startProgram("qpt.exe");
        report = "Could not start qpt.exe: " + start.reason + "\n";
        return 1;
    });
    EXPECT_EQ(child.exitCode, c.exitCode);
    EXPECT_EQ(child.report, c.failure);
    EXPECT_EQ(pathExists(record) ? readFileBytes(record) : "", expectedRecord(c));
}

INSTANTIATE_TEST_SUITE_P(Cases, SimulatorStart, testing::ValuesIn(startCases),
                         [](const testing::TestParamInfo<StartCase> &info) { return std::string(info.param.name); });

TEST(StrError, WithoutAMessageOnlyTheReason)
{
    errno = ENOENT;
    EXPECT_STREQ(_strerror(nullptr), "No such file or directory\n");
}

} // namespace

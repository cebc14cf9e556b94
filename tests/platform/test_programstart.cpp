// SPDX-License-Identifier: MIT
// startProgram as OK calls it, in a forked child standing in for the tool: a Windows program starts
// through Wine in the child's place, a native program or a script starts directly, and a start
// that fails comes back with its reason, which the launcher shows after "Could not start qpt.exe: ".
#include "platform/programstart.h"
#include "platform/win32.h"
#include "tests/faults/forkedchild.h"
#include "tests/support/tempfolder.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Program { Windows, Script, Native, OneByte, Missing, Folder, Pipe, NoInterpreterLine, MZAlone, BadPEOffset };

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

// The headers of a 64-bit Windows program without sections, as far as Wine looks before it loads
// one: the DOS header, whose last field points at the PE signature, the file header and an
// optional header with its magic number.
std::string windowsProgramHeaders(uint32_t peOffset = 0x40)
{
    std::string bytes(0x40 + 4 + 20 + 0xf0, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    for (int i = 0; i < 4; ++i)
        bytes[0x3c + i] = static_cast<char>(peOffset >> (8 * i));
    bytes.replace(0x40, 4, std::string("PE\0\0", 4));
    const unsigned char fileHeader[20] = {0x64, 0x86, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xf0, 0, 0x22, 0};
    bytes.replace(0x44, 20, reinterpret_cast<const char *>(fileHeader), 20);
    bytes[0x58] = 0x0b;
    bytes[0x59] = 0x02;
    return bytes;
}

struct StartCase {
    const char *name;
    Program program;
    const char *wine; // the WINE variable, "@" standing for the test folder; null leaves it unset
    Path path;
    // Where the record says the program came from: "wine" with the launcher that ran (relative
    // to the test folder) and the arguments WINE gave it, "direct", or empty when nothing recorded.
    const char *via;
    const char *launcher;
    const char *launcherArgument; // the one argument WINE gives its command, or empty
    // The child's exit code: the recorder's 7, the native program's 0, or 1 when startProgram returned
    // having tried the case's way (3 when it tried another).
    int exitCode;
    const char *failure;
    ProgramStart::Way way; // how a start that returned was tried
};

void PrintTo(const StartCase &c, std::ostream *os) { *os << c.name; }

const char *const noWine = "Could not start qpt.exe: it is a Windows program and Wine was not found (install Wine, or "
                           "set WINE to its launcher)\n";

using Way = ProgramStart::Way;

const char *const notRunnable = "Could not start qpt.exe: it is not a program this system can run\n";
const char *const incompleteWindowsProgram = "Could not start qpt.exe: it is not a complete Windows program (it "
                                             "begins as one, but its PE header is missing or cut short)\n";

const StartCase startCases[] = {
    {"WindowsProgramThroughWineOnPath", Program::Windows, nullptr, Path::WithWine, "wine", "bin/wine", "", 7, "",
     Way::None},
    {"EmptyWineVariableMeansWineOnPath", Program::Windows, "", Path::WithWine, "wine", "bin/wine", "", 7, "",
     Way::None},
    {"BlankWineVariableMeansWineOnPath", Program::Windows, "  \t ", Path::WithWine, "wine", "bin/wine", "", 7, "",
     Way::None},
    {"WineVariableNamesACommandOnPath", Program::Windows, "mywine", Path::WithWine, "wine", "bin/mywine", "", 7, "",
     Way::None},
    {"WineVariableGivesItsCommandAnArgument", Program::Windows, "mywine --some-arg  ", Path::WithWine, "wine",
     "bin/mywine", "--some-arg", 7, "", Way::None},
    {"WineVariableInProtonsForm", Program::Windows, "'@/wrapper dir/proton' run", Path::WithoutWine, "wine",
     "wrapper dir/proton", "run", 7, "", Way::None},
    {"WineVariableWithEscapedBlankAndQuotes", Program::Windows, "@/wrapper\\ dir/proton \"a \\\"b\\\"\"",
     Path::WithoutWine, "wine", "wrapper dir/proton", "a \"b\"", 7, "", Way::None},
    {"ScriptStartsDirectly", Program::Script, "mywine", Path::WithWine, "direct", "", "", 7, "", Way::None},
    {"NativeProgramStartsDirectly", Program::Native, "mywine", Path::WithWine, "", "", "", 0, "", Way::None},
    {"WithoutWineTheReasonSaysSo", Program::Windows, nullptr, Path::WithoutWine, "", "", "", 1, noWine,
     Way::ThroughWine},
    {"WineVariableNamingNoCommand", Program::Windows, "no-such-wine --some-arg", Path::WithWine, "", "", "", 1,
     "Could not start qpt.exe: it is a Windows program and the command that WINE names, \"no-such-wine\", was not "
     "found\n",
     Way::ThroughWine},
    {"WineVariableNamingNoFile", Program::Windows, "/nowhere/wine", Path::WithWine, "", "", "", 1,
     "Could not start qpt.exe: it is a Windows program and the command that WINE names, \"/nowhere/wine\", was not "
     "found\n",
     Way::ThroughWine},
    {"WineVariableWithAnUnclosedQuote", Program::Windows, "mywine 'run", Path::WithWine, "", "", "", 1,
     "Could not start qpt.exe: it is a Windows program and WINE, \"mywine 'run\", cannot be read as a command: a "
     "quote is not closed\n",
     Way::ThroughWine},
    {"MissingProgram", Program::Missing, "mywine", Path::WithWine, "", "", "", 1,
     "Could not start qpt.exe: No such file or directory\n", Way::None},
    {"Folder", Program::Folder, "mywine", Path::WithWine, "", "", "", 1,
     "Could not start qpt.exe: it is a folder, not a program\n", Way::None},
    {"NamedPipe", Program::Pipe, "mywine", Path::WithWine, "", "", "", 1,
     "Could not start qpt.exe: it is a named pipe, not a program\n", Way::None},
    {"ScriptWithoutInterpreterLine", Program::NoInterpreterLine, "mywine", Path::WithWine, "", "", "", 1, notRunnable,
     Way::Directly},
    {"OneByteIsNoWindowsProgram", Program::OneByte, "mywine", Path::WithWine, "", "", "", 1, notRunnable,
     Way::Directly},
    {"SignatureAloneIsNoCompleteWindowsProgram", Program::MZAlone, "mywine", Path::WithWine, "", "", "", 1,
     incompleteWindowsProgram, Way::None},
    {"PEOffsetPastTheEnd", Program::BadPEOffset, "mywine", Path::WithWine, "", "", "", 1, incompleteWindowsProgram,
     Way::None},
};

class SimulatorStart : public testing::TestWithParam<StartCase> {
protected:
    void SetUp() override
    {
        record = folder.file("record");
        for (const char *launcher : {"bin/wine", "bin/mywine", "wrapper dir/proton"})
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
            writeProgram("inst/qpt.exe", windowsProgramHeaders() + "This program cannot be run in DOS mode", 0644);
            break;
        case Program::Script:
            writeProgram("inst/qpt.exe", recorder("direct", record));
            break;
        case Program::NoInterpreterLine:
            writeProgram("inst/qpt.exe", "echo started > '" + record + "'\n");
            break;
        case Program::Native:
            writeProgram("inst/qpt.exe", readFileBytes("/bin/true"));
            break;
        case Program::OneByte:
            writeProgram("inst/qpt.exe", "M");
            break;
        case Program::MZAlone:
            writeProgram("inst/qpt.exe", "MZ");
            break;
        case Program::BadPEOffset:
            writeProgram("inst/qpt.exe", windowsProgramHeaders(0x10000), 0644);
            break;
        case Program::Folder:
            folder.makeFolder("inst/qpt.exe");
            break;
        case Program::Pipe:
            ASSERT_EQ(mkfifo(folder.file("inst/qpt.exe").c_str(), 0755), 0);
            break;
        case Program::Missing:
            break;
        }
    }

    // The child's environment as the case asks; "@" in WINE stands for the test folder.
    void setChildEnvironment(const StartCase &c)
    {
        // Nothing of the machine's own: it may have a Wine. The recorders need only shell built-ins.
        const std::string path = folder.file(c.path == Path::WithWine ? "bin" : "empty");
        setenv("PATH", path.c_str(), 1);
        unsetenv("WINE");
        if (c.wine) {
            std::string wine = c.wine;
            for (std::string::size_type at = wine.find('@'); at != std::string::npos; at = wine.find('@', at))
                wine.replace(at, 1, folder.path());
            setenv("WINE", wine.c_str(), 1);
        }
        setenv("WINEPREFIX", prefix.c_str(), 1);
    }

    std::string expectedRecord(const StartCase &c)
    {
        const std::string installation = realPath(folder.file("inst"));
        if (std::string(c.via) == "wine") {
            std::string arguments = "arg=" + folder.file(c.launcher) + "\n";
            if (*c.launcherArgument)
                arguments += "arg=" + std::string(c.launcherArgument) + "\n";
            return "via=wine\ncwd=" + installation + "\n" + arguments + "arg=./qpt.exe\nprefix=" + prefix + "\n";
        }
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
        return start.way == c.way ? 1 : 3;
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

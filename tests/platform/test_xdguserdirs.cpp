// SPDX-License-Identifier: MIT
// The account's XDG Documents folder from user-dirs.dirs, as the XDG rules and xdg-user-dirs have
// it: only "$HOME/..." and full paths count, a relative XDG_CONFIG_HOME is ignored, and a file that
// is no regular file is never waited for.
#include "platform/posix/xdguserdirs.h"
#include "tests/support/replacedtext.h"
#include "tests/support/tempfolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets HOME and XDG_CONFIG_HOME to places in a temporary folder, puts a file, a named pipe, a
// folder or nothing where user-dirs.dirs belongs, and checks the folder and the note that
// posix::xdgDocumentsFolder() returns. The fixture also moves the process into a "tool" folder, so
// that a relative path followed by mistake finds a file there and shows in the result. Environment
// and working directory belong to the whole process, so they are saved first and put back after
// each case.
enum class File { None, Regular, Fifo, Folder };

struct XdgCase {
    const char *name;
    // XDG_CONFIG_HOME, with $ROOT for the temporary folder; unset when null.
    const char *configHome;
    // What is made at the path of user-dirs.dirs; the text below is used only for Regular.
    File kind;
    // The text of $ROOT/config/user-dirs.dirs, or of the file the tool's folder holds as
    // xdg/user-dirs.dirs for a relative XDG_CONFIG_HOME.
    std::string text;
    // With $HOME for the home folder.
    std::string folder;
    // A part of the note; empty when there must be none.
    std::string note;
};

void PrintTo(const XdgCase &c, std::ostream *os) { *os << c.name; }

class XdgDocumentsFolder : public testing::TestWithParam<XdgCase> {
protected:
    void SetUp() override
    {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        previousDirectory = cwd;
        temp.makeFolder("home");
        temp.makeFolder("tool");
        // A relative XDG_CONFIG_HOME would resolve against this folder, so it has to be the
        // working directory before the call.
        ASSERT_EQ(chdir(temp.file("tool").c_str()), 0);
    }

    void TearDown() override
    {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        // The process leaves the temporary folder here, before the fixture's members, and with
        // them that folder, are destroyed.
        ASSERT_EQ(chdir(previousDirectory.c_str()), 0);
    }

    // The table is written before the temporary folder exists, so its paths hold markers:
    // "$HOME/Documents" becomes the path of "home" in that folder with /Documents after it.
    std::string named(const std::string &text) const
    {
        return replaced(replaced(text, "$ROOT", temp.path()), "$HOME", temp.file("home"));
    }

    TempFolder temp;
    std::string previousDirectory;
    // Both are copied when the fixture is built, before the test body changes the variables.
    const std::string home = std::getenv("HOME");
    const std::string configHome = std::getenv("XDG_CONFIG_HOME");
};

TEST_P(XdgDocumentsFolder, IsTheOneTheRulesName)
{
    const XdgCase &c = GetParam();
    setenv("HOME", temp.file("home").c_str(), 1);
    if (c.configHome)
        setenv("XDG_CONFIG_HOME", named(c.configHome).c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    // Judged by the text in the table, where a full path begins with $ROOT. "xdg" is relative and
    // puts the file into tool/xdg; null, "" and "$ROOT/config" are not, and use config.
    const bool relative = c.configHome && *c.configHome && *c.configHome != '$';
    const std::string file = relative ? "tool/xdg/user-dirs.dirs" : "config/user-dirs.dirs";
    // The part before the last slash, "config" or "tool/xdg", has to exist before anything can be
    // made in it.
    temp.makeFolder(file.substr(0, file.rfind('/')));
    // For None only the folder around the file exists. The pipe never gets a writer, so an
    // ordinary open for reading would wait for good.
    if (c.kind == File::Regular)
        temp.write(file, named(c.text));
    else if (c.kind == File::Fifo)
        ASSERT_EQ(mkfifo(temp.file(file).c_str(), 0644), 0);
    else if (c.kind == File::Folder)
        temp.makeFolder(file);
    const posix::XdgDocuments documents = posix::xdgDocumentsFolder();
    EXPECT_EQ(documents.folder, named(c.folder));
    if (c.note.empty())
        EXPECT_EQ(documents.note, "");
    else
        EXPECT_NE(documents.note.find(named(c.note)), std::string::npos) << documents.note;
}

const char config[] = "$ROOT/config";
// For the relative XDG_CONFIG_HOME: following it would give Dokumente, so the expected Documents
// shows that the file was not used.
const char fromHome[] = "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";

// The answer falls back to Documents below the home folder whenever no line can be used, and a
// note then quotes the line at fault. A usable line outlasts a bad one after it, without a note.
// The slash at the end of /srv/docs/ is dropped, and the folder need not exist. Inside the quotes
// \" and \$ lose their backslash.
INSTANTIATE_TEST_SUITE_P(
    Cases, XdgDocumentsFolder,
    testing::Values(
        XdgCase{"NoFile", config, File::None, "", "$HOME/Documents", ""},
        // As xdg-user-dirs-update writes it.
        XdgCase{"BelowHome", config, File::Regular,
                "# This file is written by xdg-user-dirs-update\n"
                "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
                "$HOME/Dokumente", ""},
        XdgCase{"FullPath", config, File::Regular, "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n", "/srv/docs", ""},
        XdgCase{"TheHomeFolderItself", config, File::Regular, "XDG_DOCUMENTS_DIR=\"$HOME\"\n", "$HOME", ""},
        XdgCase{"BlanksCarriageReturnsAndEscapes", config, File::Regular,
                "  XDG_DOCUMENTS_DIR = \"$HOME/My \\\"Docs\\\" \\$1\"\r\n", "$HOME/My \"Docs\" $1", ""},
        XdgCase{"LastOneDecides", config, File::Regular,
                "XDG_DOCUMENTS_DIR=\"$HOME/Old\"\nXDG_DOCUMENTS_DIR=\"$HOME/New\"\n", "$HOME/New", ""},
        XdgCase{"CommentedOut", config, File::Regular, "#XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "$HOME/Documents",
                ""},
        XdgCase{"AnotherFolder", config, File::Regular, "XDG_DOCUMENTS_DIR_OLD=\"$HOME/Old\"\n", "$HOME/Documents", ""},
        // A relative folder would resolve against the tool's folder, inside the installation.
        XdgCase{"Relative", config, File::Regular, "XDG_DOCUMENTS_DIR=\"Docs\"\n", "$HOME/Documents",
                "the line XDG_DOCUMENTS_DIR=\"Docs\" in $ROOT/config/user-dirs.dirs names no folder by its full path"},
        XdgCase{"RelativeAfterAFullOne", config, File::Regular,
                "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_DOCUMENTS_DIR=\"Docs\"\n", "$HOME/Dokumente", ""},
        // The shell expands no ~ inside quotes either.
        XdgCase{"Tilde", config, File::Regular, "XDG_DOCUMENTS_DIR=\"~/Docs\"\n", "$HOME/Documents",
                "XDG_DOCUMENTS_DIR=\"~/Docs\""},
        XdgCase{"Unquoted", config, File::Regular, "XDG_DOCUMENTS_DIR=$HOME/Docs\n", "$HOME/Documents",
                "XDG_DOCUMENTS_DIR=$HOME/Docs"},
        XdgCase{"QuoteNotClosed", config, File::Regular, "XDG_DOCUMENTS_DIR=\"$HOME/Docs\n", "$HOME/Documents",
                "XDG_DOCUMENTS_DIR=\"$HOME/Docs"},
        XdgCase{"ConfigHomeUnset", nullptr, File::None, "", "$HOME/Documents", ""},
        XdgCase{"ConfigHomeEmpty", "", File::None, "", "$HOME/Documents", ""},
        XdgCase{"ConfigHomeRelative", "xdg", File::Regular, fromHome, "$HOME/Documents",
                "XDG_CONFIG_HOME is \"xdg\", not a full path, so it is ignored"},
        XdgCase{"AFifo", config, File::Fifo, "", "$HOME/Documents",
                "$ROOT/config/user-dirs.dirs cannot be read: it is a named pipe, not a file"},
        XdgCase{"AFolder", config, File::Folder, "", "$HOME/Documents",
                "$ROOT/config/user-dirs.dirs cannot be read: it is a folder, not a file"}),
    [](const testing::TestParamInfo<XdgCase> &info) { return std::string(info.param.name); });

// With a relative HOME there is no base even for the usual Documents folder, so the answer is
// empty and not a path below the working directory.
TEST(XdgDocumentsFolderWithoutHome, IsNone)
{
    const std::string home = std::getenv("HOME");
    setenv("HOME", "relhome", 1);
    const posix::XdgDocuments documents = posix::xdgDocumentsFolder();
    // This test has no fixture to clean up for it, so HOME is put back before the check.
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(documents.folder, "");
}

} // namespace

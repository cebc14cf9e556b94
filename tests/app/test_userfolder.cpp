// SPDX-License-Identifier: MIT
#include "app/qptconfigurator.h"
#include "platform/accountfolders.h"
#include "platform/standin.h"
#include "tests/support/capturedoutput.h"
#include "tests/support/oddwineprefixes.h"
#include "tests/support/replacedtext.h"
#include "tests/support/tempfolder.h"

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// Checks how the launcher's window settles the user folder: `../user`, seen from the tool, when
// `localUser.ini` one level up sets USELOCAL=1, and otherwise `Quellport` below the XDG Documents
// folder. The tests lay out files in a temporary installation, enter `inst/tool`, let the window
// resolve, then compare the path, the disk or the printed line. The working directory,
// XDG_CONFIG_HOME and the Documents source belong to the whole process, so tests depend on the
// fixture setting them up again each time. The empty first entry here stands for the user folder
// itself.
const char *const tree[] = {"", "/cfg", "/telemetry", "/replay", "/gallery", "/logs"};

// An installation folder with the tool one level below it, and an XDG Documents folder named in
// user-dirs.dirs.
class UserFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        install.makeFolder("inst/tool");
        setDocuments(install.file("Documents"));
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        previousDirectory = cwd;
    }

    void TearDown() override
    {
        standin::setDocumentsFolderSource(nullptr);
        setDocumentsFolderReader("");
        unsetenv("WINEPREFIX");
        ASSERT_EQ(chdir(previousDirectory.c_str()), 0);
    }

    // The simulator a Windows program, which under Wine reads the Documents folder of its prefix.
    void useWindowsSimulator(const std::string &prefix)
    {
        install.write("inst/qpt.exe", std::string("MZ\x90\x00", 4));
        setDocumentsFolderReader(install.file("inst/qpt.exe"));
        setenv("WINEPREFIX", prefix.c_str(), 1);
    }

    // The line the start-up printed.
    std::string startUpLine()
    {
        CapturedOutput output;
        resolveFromToolFolder();
        return output.text();
    }

    // A Documents folder that Qt names whether or not it exists yet.
    void setDocuments(const std::string &folder, bool exists = true)
    {
        // makeFolder gets a path relative to the installation, so `folder` must lie below it: with
        // the root `/tmp/x`, six characters, substr(7) turns `/tmp/x/Documents` into `Documents`.
        if (exists)
            install.makeFolder(folder.substr(install.path().size() + 1));
        documents = folder;
        const std::string config = install.file("xdg");
        install.write("xdg/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + folder + "\"\n");
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }

    // Resolves as the launcher does once it has made the tool's folder the working directory.
    QString resolveFromToolFolder()
    {
        // The local form is a relative path, so it only means something from this directory, which
        // stays current until TearDown. EXPECT is used because ASSERT cannot stand in a function
        // that returns a value.
        EXPECT_EQ(chdir(install.file("inst/tool").c_str()), 0);
        window.resolveUserFolder();
        return window.getUserFolder();
    }

    void expectTreeBelow(const std::string &root)
    {
        // QDir::exists() is true only for a folder, so a plain file of the same name fails here.
        // decodeName reads the bytes in the file system's encoding, which lets names outside
        // Latin-1 be found.
        for (const char *child : tree)
            EXPECT_TRUE(QDir(QFile::decodeName((root + child).c_str())).exists()) << root + child;
    }

    TempFolder install;
    std::string documents;
    std::string previousDirectory;
    // Constructed with the fixture, before SetUp and before a test writes `localUser.ini`, so the
    // result has to come from the later resolveUserFolder call.
    qptConfigurator window;
};

TEST_F(UserFolderTest, WithoutLocalUserIniTheDocumentsFormIsUsed)
{
    EXPECT_EQ(resolveFromToolFolder(), QString::fromStdString(documents + "/Quellport"));
    expectTreeBelow(documents + "/Quellport");
    EXPECT_FALSE(install.exists("inst/user"));
}

TEST_F(UserFolderTest, UseLocalOneSelectsTheInstallationsUserFolder)
{
    install.write("inst/localUser.ini", "[USERFOLDER]\r\nUSELOCAL=1\r\n");
    // The path comes back relative, not made absolute: from `inst/tool` it leads to `inst/user`.
    EXPECT_EQ(resolveFromToolFolder(), QString("../user"));
    expectTreeBelow(install.file("inst/user"));
    EXPECT_FALSE(install.exists("Documents/Quellport"));
}

// One line at start-up names the user folder by its full path and where it came from.
TEST_F(UserFolderTest, TheStartUpLineNamesTheFolderAndWhereItCameFrom)
{
    CapturedOutput documentsForm;
    resolveFromToolFolder();
    EXPECT_EQ(documentsForm.text(), "user folder " + documents + "/Quellport, from the XDG Documents folder\n");

    install.write("inst/localUser.ini", "[USERFOLDER]\r\nUSELOCAL=1\r\n");
    CapturedOutput localForm;
    resolveFromToolFolder();
    // The printed line gives full paths although getUserFolder returns `../user` for the same
    // resolution.
    EXPECT_EQ(localForm.text(), "user folder " + install.file("inst/user") + ", from the local folder, as " +
                                    install.file("inst/localUser.ini") + " asks\n");
}

struct DocumentsCase {
    const char *name;
    std::string localUserIni;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name instead of the
// struct's bytes.
void PrintTo(const DocumentsCase &c, std::ostream *os) { *os << c.name; }

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DocumentsFormCases : public UserFolderTest, public testing::WithParamInterface<DocumentsCase> {};

TEST_P(DocumentsFormCases, SelectTheDocumentsForm)
{
    install.write("inst/localUser.ini", GetParam().localUserIni);
    EXPECT_EQ(resolveFromToolFolder(), QString::fromStdString(documents + "/Quellport"));
    expectTreeBelow(documents + "/Quellport");
    EXPECT_FALSE(install.exists("inst/user"));
}

// Each case departs from the file that selects the local folder in one point: the value, the key's
// case, the section or a value that is no number. The lower-case key shows that the key is matched
// by case.
INSTANTIATE_TEST_SUITE_P(Cases, DocumentsFormCases,
                         testing::Values(DocumentsCase{"UseLocalZero", "[USERFOLDER]\r\nUSELOCAL=0\r\n"},
                                         DocumentsCase{"KeyInLowerCase", "[USERFOLDER]\r\nuselocal=1\r\n"},
                                         DocumentsCase{"NoUserFolderSection", "[OTHER]\r\nUSELOCAL=1\r\n"},
                                         DocumentsCase{"NotANumber", "[USERFOLDER]\r\nUSELOCAL=yes\r\n"}),
                         [](const testing::TestParamInfo<DocumentsCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(UserFolderTest, PartialTreeIsCompletedAndExistingFilesStay)
{
    install.write("inst/localUser.ini", "[USERFOLDER]\r\nUSELOCAL=1\r\n");
    install.write("inst/user/cfg/video.ini", "keep");
    resolveFromToolFolder();
    expectTreeBelow(install.file("inst/user"));
    EXPECT_EQ(install.read("inst/user/cfg/video.ini"), "keep");
}

// expectTreeBelow cannot serve here because `logs` stays a plain file; `replay` shows that the
// obstacle does not keep another folder from being made.
TEST_F(UserFolderTest, AFileWhereAFolderShouldBeIsLeftAlone)
{
    install.write("inst/localUser.ini", "[USERFOLDER]\r\nUSELOCAL=1\r\n");
    install.write("inst/user/logs", "not a folder");
    resolveFromToolFolder();
    EXPECT_EQ(install.read("inst/user/logs"), "not a folder");
    EXPECT_TRUE(QDir(QString::fromStdString(install.file("inst/user/replay"))).exists());
}

TEST_F(UserFolderTest, SecondResolutionChangesNothing)
{
    install.write("inst/localUser.ini", "[USERFOLDER]\r\nUSELOCAL=1\r\n");
    resolveFromToolFolder();
    // Written between the two calls, so a second resolution that replaced existing files would
    // lose this text.
    install.write("inst/user/cfg/lang.ini", "[LANGUAGE]\r\nENGLISH=2\r\n");
    resolveFromToolFolder();
    EXPECT_EQ(install.read("inst/user/cfg/lang.ini"), "[LANGUAGE]\r\nENGLISH=2\r\n");
    expectTreeBelow(install.file("inst/user"));
}

struct MissingParentCase {
    const char *name;
    const char *documents;
};

void PrintTo(const MissingParentCase &c, std::ostream *os) { *os << c.name; }

class MissingParents : public UserFolderTest, public testing::WithParamInterface<MissingParentCase> {};

// A fresh account whose Documents folder, and perhaps folders above it, do not exist yet.
TEST_P(MissingParents, AreCreatedWithTheTree)
{
    // With `false` nothing is created: the folder is only named in the XDG file, and resolving has
    // to make it and its parents.
    setDocuments(install.file(GetParam().documents), false);
    EXPECT_EQ(resolveFromToolFolder(), QString::fromStdString(documents + "/Quellport"));
    expectTreeBelow(documents + "/Quellport");
}

// The doubled separator must survive in the result: the expected path ends in
// `home//Documents/Quellport`, not in a tidied form.
INSTANTIATE_TEST_SUITE_P(Cases, MissingParents,
                         testing::Values(MissingParentCase{"NoDocumentsFolder", "home/Documents"},
                                         MissingParentCase{"ThreeFoldersMissing", "new home/my files/Documents"},
                                         MissingParentCase{"DoubledSeparator", "home//Documents"}),
                         [](const testing::TestParamInfo<MissingParentCase> &info) {
                             return std::string(info.param.name);
                         });

// As for a user folder that cannot be made: nothing is said, nothing is made, nothing is touched,
// and the dialog's save later names the files it could not write.
TEST_F(UserFolderTest, AParentThatCannotBeCreatedLeavesEverythingAsItWas)
{
    // A plain file in the place of a parent makes creating folders below it fail, whatever the
    // user's permissions.
    install.write("home", "a file where the home folder should be");
    setDocuments(install.file("home/Documents"), false);
    EXPECT_EQ(resolveFromToolFolder(), QString::fromStdString(documents + "/Quellport"));
    EXPECT_EQ(install.read("home"), "a file where the home folder should be");
    EXPECT_FALSE(pathExists(documents));
}

// The file system gets the platform's own encoding of the name (UTF-8 here), not Latin-1.
TEST_F(UserFolderTest, DocumentsFolderWithNonLatin1Letters)
{
    setDocuments(install.file("Документы ドキュメント"));
    const QString folder = resolveFromToolFolder();
    EXPECT_EQ(folder, QString::fromUtf8((documents + "/Quellport").c_str()));
    expectTreeBelow(documents + "/Quellport");
}

class OddPrefixStartUp : public UserFolderTest, public testing::WithParamInterface<OddWinePrefix> {};

// The start-up line names the folder the simulator will read and where it came from; where the
// prefix gives none that can be used, the XDG Documents folder and why.
TEST_P(OddPrefixStartUp, NamesTheFolderAndWhy)
{
    const OddWinePrefix &c = GetParam();
    WinePrefixFixture prefix;
    c.setup(prefix);
    useWindowsSimulator(prefix.folder());
    const std::string line = startUpLine();
    const std::string folder = (c.folder.empty() ? documents : prefix.named(c.folder)) + "/Quellport";
    const std::string origin =
        c.folder.empty() ? "the XDG Documents folder (" : "the registry of the Wine prefix " + prefix.folder() + " (";
    EXPECT_EQ(line.rfind("user folder " + folder + ", from " + origin, 0), 0u) << line;
    EXPECT_NE(line.find(prefix.named(c.problem)), std::string::npos) << line;
    EXPECT_EQ(window.getUserFolder(), QString::fromStdString(folder));
    expectTreeBelow(folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, OddPrefixStartUp, testing::ValuesIn(oddWinePrefixes()),
                         [](const testing::TestParamInfo<OddWinePrefix> &info) {
                             return std::string(info.param.name);
                         });

struct AccountCase {
    const char *name;
    void (*setup)(TempFolder &install, const std::string &prefix);
    // The XDG Documents folder is the default one, ~/Documents, not the one user-dirs.dirs names.
    bool defaultFolder;
    // What the start-up line says of where it came from, with $ROOT for the installation's folder.
    std::string origin;
};

void PrintTo(const AccountCase &c, std::ostream *os) { *os << c.name; }

class AccountSettingsStartUp : public UserFolderTest, public testing::WithParamInterface<AccountCase> {};

// Account settings that name no folder, or a folder Wine would not use, give the default XDG
// Documents folder, and the line says why; nothing is made where they point.
TEST_P(AccountSettingsStartUp, GiveTheDefaultAndSayWhy)
{
    const AccountCase &c = GetParam();
    WinePrefixFixture prefix;
    useWindowsSimulator(prefix.folder());
    c.setup(install, prefix.folder());
    const std::string line = startUpLine();
    const std::string folder =
        (c.defaultFolder ? std::string(std::getenv("HOME")) + "/Documents" : documents) + "/Quellport";
    EXPECT_EQ(line, "user folder " + folder + ", from the XDG Documents folder (" +
                        replaced(c.origin, "$ROOT", install.path()) + ")\n");
    expectTreeBelow(folder);
    EXPECT_FALSE(install.exists("inst/tool/Docs"));
    EXPECT_FALSE(install.exists("Elsewhere/Quellport"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccountSettingsStartUp,
    testing::Values(
        // Wine 8 refuses to run then: the simulator would not run in ~/.wine.
        AccountCase{"EmptyWinePrefix", [](TempFolder &, const std::string &) { setenv("WINEPREFIX", "", 1); }, false,
                    "WINEPREFIX is set but empty, and Wine refuses to run then (\"not an absolute path\"): set it to "
                    "the prefix's full path, or unset it for ~/.wine"},
        AccountCase{"RelativeDocumentsFolder",
                    [](TempFolder &install, const std::string &) {
                        setenv("WINEPREFIX", "", 1);
                        install.write("xdg/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"Docs\"\n");
                    },
                    true,
                    "WINEPREFIX is set but empty, and Wine refuses to run then (\"not an absolute path\"): set it to "
                    "the prefix's full path, or unset it for ~/.wine; the line XDG_DOCUMENTS_DIR=\"Docs\" in "
                    "$ROOT/xdg/user-dirs.dirs names no folder by its full path (\"$HOME/...\" or \"/...\"), so it is "
                    "ignored"},
        AccountCase{"RelativeConfigFolder",
                    [](TempFolder &install, const std::string &) {
                        setDocumentsFolderReader("");
                        install.write("inst/tool/xdg/user-dirs.dirs",
                                      "XDG_DOCUMENTS_DIR=\"" + install.file("Elsewhere") + "\"\n");
                        install.makeFolder("Elsewhere");
                        setenv("XDG_CONFIG_HOME", "xdg", 1);
                    },
                    true, "XDG_CONFIG_HOME is \"xdg\", not a full path, so it is ignored"}),
    [](const testing::TestParamInfo<AccountCase> &info) { return std::string(info.param.name); });

} // namespace

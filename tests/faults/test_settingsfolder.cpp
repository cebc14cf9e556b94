// SPDX-License-Identifier: MIT
// OK on the real dialog when the settings folder cannot take the files: every file is named in the
// warning, the dialog stays open, and the files that were there are left as they were.
#include "tests/faults/forkedchild.h"
#include "tests/support/dialogfixture.h"
#include "tests/support/testenvironment.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The names the warning has to contain. They are the same four as the keys of oldFiles, and the
// ReadOnly check counts four entries, so a file added here has to be added there too.
const char *const settingsFiles[] = {"video.ini", "lang.ini", "controls.ini", "ctype.ini"};

const std::map<std::string, std::string> oldFiles = {
    {"video.ini", "[VIDEO]\r\nINDEX=0\r\nRESX=1024\r\nRESY=768\r\nBPP=32\r\nREFRESH=60\r\nFULLSCREEN=1\r\n"},
    {"lang.ini", "[LANGUAGE]\r\nENGLISH=2\r\n"},
    {"controls.ini", "[CONFIG]\r\nTYPE=1\r\nKEYCONF=1\r\n"},
    {"ctype.ini", "[CONFIG]\r\nFILE=CUSTOM..\r\n"},
};

enum class FolderFault { ReadOnly, Missing, PlainFile };

struct FolderCase {
    const char *name;
    FolderFault fault;
};

void PrintTo(const FolderCase &c, std::ostream *os) { *os << c.name; }

class SettingsFolder : public DialogTest, public testing::WithParamInterface<FolderCase> {
protected:
    // The old files go in before the fault is applied, because none of the three faults leaves a
    // folder that takes them afterwards.
    void SetUp() override
    {
        DialogTest::SetUp();
        for (const auto &file : oldFiles)
            writeCfg(file.first, file.second);
        cfgFolder = user.file("Quellport/cfg");
        switch (GetParam().fault) {
        case FolderFault::ReadOnly:
            // 0555 still lets the dialog list the folder and read the old files, but no entry can
            // be created, renamed or removed in it.
            chmod(cfgFolder.c_str(), 0555);
            break;
        case FolderFault::Missing:
            std::filesystem::remove_all(cfgFolder);
            break;
        case FolderFault::PlainFile:
            std::filesystem::remove_all(cfgFolder);
            writeFileBytes(cfgFolder, "not a folder\n");
            break;
        }
        // Root writes through any permission, so the child runs as an ordinary user, who must be
        // able to reach the user folder.
        for (const std::string &folder : {privateHome(), privateHome() + "/tmp", user.path(), user.file("Quellport")})
            chmod(folder.c_str(), 0755);
    }

    // Write permission comes back before the base class cleans up, since an ordinary user cannot
    // delete entries from a folder without it. The test for a folder skips the Missing and
    // PlainFile cases.
    void TearDown() override
    {
        if (std::filesystem::is_directory(cfgFolder))
            chmod(cfgFolder.c_str(), 0755);
        DialogTest::TearDown();
    }

    std::string cfgFolder;
};

TEST_P(SettingsFolder, OkNamesEveryFileKeepsTheOldOnesAndStaysOpen)
{
    // The user change happens in the child, so the parent keeps its own rights for the checks
    // below and for TearDown.
    const ChildResult child = runInChild([this](std::string &report) {
        if (!dropRootPrivileges())
            return 3;
        // Without this the case would prove nothing.
        const std::string probe = cfgFolder + "/probe";
        // O_EXCL makes a success mean that a new file was created here. The expected failure
        // differs by case: no permission, no such folder, or a path component that is no folder.
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            close(fd);
            unlink(probe.c_str());
            return 2;
        }
        open();
        QTest::mouseClick(widget<QRadioButton>("radItaliano"), Qt::LeftButton);
        const QString warning =
            answeringMessageBox([this] { QTest::mouseClick(widget<QPushButton>("butOK"), Qt::LeftButton); });
        // The dialog exists only in the child, so its visibility travels to the parent as a marker
        // behind the warning's text.
        report = warning.toStdString() + (dialog->isVisible() ? "\n<open>" : "\n<closed>");
        return 0;
    });
    // Checked first, because with 2 or 3 the child returned before it filled the report.
    ASSERT_EQ(child.exitCode, 0) << "signal " << child.signal << "; 2: the folder took a file, 3: no user change";

    for (const char *file : settingsFiles)
        EXPECT_NE(child.report.find(file), std::string::npos) << file << " in: " << child.report;
    EXPECT_NE(child.report.find("<open>"), std::string::npos) << child.report;

    if (GetParam().fault == FolderFault::PlainFile) {
        EXPECT_EQ(readFileBytes(cfgFolder), "not a folder\n");
    } else if (GetParam().fault == FolderFault::ReadOnly) {
        for (const auto &file : oldFiles)
            EXPECT_EQ(cfg(file.first), file.second) << file.first;
        // The iterator leaves out only the dot entries, so a temporary file under any other name,
        // even a hidden one, would make the count 5.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cfgFolder), {}), 4) << "a file was left behind";
    } else {
        // A failed save must not create the missing folder either.
        EXPECT_FALSE(pathExists(cfgFolder));
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, SettingsFolder,
                         testing::Values(FolderCase{"ReadOnly", FolderFault::ReadOnly},
                                         FolderCase{"Missing", FolderFault::Missing},
                                         FolderCase{"PlainFile", FolderFault::PlainFile}),
                         [](const testing::TestParamInfo<FolderCase> &info) { return std::string(info.param.name); });

} // namespace

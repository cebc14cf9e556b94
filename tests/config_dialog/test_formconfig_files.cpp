// SPDX-License-Identifier: MIT
// What the dialog reads from the settings files when it opens and what OK writes.
#include "tests/support/dialogfixture.h"
#include "tests/support/goldenfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens the dialog over settings files the test has prepared, drives its controls as a user would,
// and compares the files left behind, byte for byte in most cases. A test puts its files and
// display modes in place before open(), because the checks that follow rely on what the dialog
// read while opening. Saving goes through pressOK(), which clicks the real button; the tests that
// leave by another way destroy the dialog first and then look at the files. The later tests make
// saving fail and read the text of the warning.
class DialogFiles : public DialogTest {
protected:
    void pressOK() { QTest::mouseClick(widget<QPushButton>("butOK"), Qt::LeftButton); }
};

TEST_F(DialogFiles, ResolutionListFollowsTheDriversModes)
{
    // Five modes go in and two rows come out: the repeated 1920x1080 is listed once, and 1024x576
    // and the 8-bit mode are left out. The rows keep the order in which the driver gave the modes.
    FakeDisplayModes::set(
        {{1920, 1080, 32, 59}, {1024, 576, 32, 60}, {1920, 1080, 32, 59}, {1280, 1024, 8, 60}, {1024, 768, 32, 75}});
    open();
    auto *resolutions = widget<QComboBox>("cmbResolutions");
    ASSERT_EQ(resolutions->count(), 2);
    EXPECT_EQ(resolutions->itemText(0), "1920x1080x32bpp @ 59");
    EXPECT_EQ(resolutions->itemText(1), "1024x768x32bpp @ 75");
    EXPECT_EQ(resolutions->currentIndex(), 0);
}

TEST_F(DialogFiles, OkWritesTheVideoFileOfTheChosenSettings)
{
    open();
    // Row 2 of the fixture's own mode list is 1280x1024x32 at 60 Hz, which is where the four
    // numbers expected below come from.
    widget<QComboBox>("cmbResolutions")->setCurrentIndex(2);
    widget<QCheckBox>("chkFullscreen")->setChecked(true);
    widget<QComboBox>("cmbAntialias")->setCurrentIndex(2);
    // The box and the key have opposite senses: reflections checked is stored as
    // DISABLEREFLECTIONS=0.
    widget<QCheckBox>("chkReflections")->setChecked(true);
    pressOK();
    EXPECT_EQ(cfg("video.ini"), goldenFile("video.ini", {{"VIDEO.RESX", "1280"},
                                                         {"VIDEO.RESY", "1024"},
                                                         {"VIDEO.BPP", "32"},
                                                         {"VIDEO.REFRESH", "60"},
                                                         {"VIDEO.FULLSCREEN", "1"},
                                                         {"VIDEO.ANTIALIAS", "2"},
                                                         {"VIDEO.DISABLEREFLECTIONS", "0"}}));
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(DialogFiles, StoredVideoSettingsPresetTheTab)
{
    // The refresh rate takes part in the match: 1280x1024 is in the list at 60 Hz as row 2 and at
    // 75 Hz as row 3, so REFRESH=75 has to select row 3.
    writeCfg("video.ini", "[VIDEO]\r\nRESX=1280\r\nRESY=1024\r\nBPP=32\r\nREFRESH=75\r\nVSYNC=1\r\nFULLSCREEN=1\r\n"
                          "ANTIALIAS=4\r\nDISABLEREFLECTIONS=1\r\n");
    open();
    EXPECT_EQ(widget<QComboBox>("cmbResolutions")->currentIndex(), 3);
    EXPECT_TRUE(widget<QCheckBox>("chkFullscreen")->isChecked());
    EXPECT_EQ(widget<QComboBox>("cmbAntialias")->currentIndex(), 4);
    EXPECT_FALSE(widget<QCheckBox>("chkReflections")->isChecked());
    pressOK();
    const std::string written = cfg("video.ini");
    // VSYNC was 1 in the file read, so this shows that OK writes 0 instead of carrying the stored
    // value over.
    EXPECT_NE(written.find("\r\nVSYNC=0\r\n"), std::string::npos);
    EXPECT_NE(written.find("\r\nREFRESH=75\r\n"), std::string::npos);
}

TEST_F(DialogFiles, AModeTheAdapterNoLongerOffersShowsTheFirst)
{
    writeCfg("video.ini", "[VIDEO]\r\nRESX=1024\r\nRESY=768\r\nBPP=32\r\nREFRESH=75\r\n");
    open();
    // Falling back to row 0 rather than to no selection leaves OK a real mode to write.
    EXPECT_EQ(widget<QComboBox>("cmbResolutions")->currentIndex(), 0);
}

TEST_F(DialogFiles, AntialiasOutsideTheListIsWrittenAsMinusOne)
{
    // The number is used as the row of the list in both directions. No row 9 exists, so nothing is
    // selected, and the row of an empty selection, -1, is what OK writes.
    writeCfg("video.ini", "[VIDEO]\r\nANTIALIAS=9\r\n");
    open();
    EXPECT_EQ(widget<QComboBox>("cmbAntialias")->currentIndex(), -1);
    pressOK();
    EXPECT_NE(cfg("video.ini").find("\r\nANTIALIAS=-1\r\n"), std::string::npos);
}

// Without any mode from the driver, the current mode of the screen stands in, so a real mode is
// written.
TEST_F(DialogFiles, NoUsableModeListsTheCurrentOne)
{
    FakeDisplayModes::set({{640, 480, 32, 60}});
    open();
    ASSERT_EQ(widget<QComboBox>("cmbResolutions")->count(), 1);
    EXPECT_EQ(widget<QComboBox>("cmbResolutions")->itemText(0), "640x480x32bpp @ 60");
}

// One start of the dialog with a given lang.ini. fileExists is needed besides the text because a
// missing file and an empty one give different languages.
struct LanguageCase {
    const char *name;
    bool fileExists;
    std::string file;
    const char *checked;
    const char *writtenCode;
};

// GoogleTest finds this through the type's namespace and shows the case by its name in place of
// its raw bytes.
void PrintTo(const LanguageCase &c, std::ostream *os) { *os << c.name; }

class DialogLanguage : public DialogFiles, public testing::WithParamInterface<LanguageCase> {};

TEST_P(DialogLanguage, ReadsAndWritesTheLanguageFile)
{
    const LanguageCase &c = GetParam();
    if (c.fileExists)
        writeCfg("lang.ini", c.file);
    open();
    EXPECT_TRUE(widget<QRadioButton>(c.checked)->isChecked());
    pressOK();
    // OK is pressed without touching the language, so the file must hold the code of the button
    // that was checked: a stored 7 is replaced by 1.
    EXPECT_EQ(cfg("lang.ini"), goldenFile("lang.ini", {{"LANGUAGE.ENGLISH", c.writtenCode}}));
}

// The codes are 0 for Italian, 1 for English and 2 for German. An empty file counts as code 0,
// while a missing file or an unknown code leaves English checked.
INSTANTIATE_TEST_SUITE_P(Cases, DialogLanguage,
                         testing::Values(LanguageCase{"NoFile", false, "", "radEnglish", "1"},
                                         LanguageCase{"German", true, "[LANGUAGE]\r\nENGLISH=2\r\n", "radGerman", "2"},
                                         LanguageCase{"EmptyFileIsItalian", true, "", "radItaliano", "0"},
                                         LanguageCase{"UnknownCodeKeepsEnglish", true, "[LANGUAGE]\r\nENGLISH=7\r\n",
                                                      "radEnglish", "1"}),
                         [](const testing::TestParamInfo<LanguageCase> &info) { return std::string(info.param.name); });

TEST_F(DialogFiles, ChoosingAndClosingWithoutOkLeavesEveryFile)
{
    const std::string video = "[VIDEO]\r\nRESX=1024\r\nRESY=768\r\nBPP=32\r\nREFRESH=60\r\n";
    const std::string lang = "[LANGUAGE]\r\nENGLISH=1\r\n";
    const std::string controls = "[CONFIG]\r\nTYPE=-1\r\n";
    const std::string ctype = "[CONFIG]\r\nFILE=CUSTOM..\r\n";
    writeCfg("video.ini", video);
    writeCfg("lang.ini", lang);
    writeCfg("controls.ini", controls);
    writeCfg("ctype.ini", ctype);
    open();
    // Each choice differs from what is stored, so a save on closing would show up in video.ini or
    // lang.ini.
    QTest::mouseClick(widget<QRadioButton>("radItaliano"), Qt::LeftButton);
    widget<QCheckBox>("chkFullscreen")->setChecked(true);
    widget<QComboBox>("cmbResolutions")->setCurrentIndex(3);
    tick();
    dialog->close();
    // Destroyed before the files are compared, so that a write made while the dialog is torn down
    // would be caught too.
    dialog.reset();
    EXPECT_EQ(cfg("video.ini"), video);
    EXPECT_EQ(cfg("lang.ini"), lang);
    EXPECT_EQ(cfg("controls.ini"), controls);
    EXPECT_EQ(cfg("ctype.ini"), ctype);
}

TEST_F(DialogFiles, ClosingWithoutOkOnFirstRunWritesNothing)
{
    open();
    dialog->reject();
    dialog.reset();
    for (const char *file : {"video.ini", "lang.ini", "controls.ini", "ctype.ini"})
        EXPECT_FALSE(cfgExists(file)) << file;
}

// A file that cannot be written is named in one warning; the others are saved, the old file stays,
// and the dialog stays open so that nothing the user set is lost.
TEST_F(DialogFiles, AFileThatCannotBeWrittenIsReportedAndTheDialogStays)
{
    writeCfg("lang.ini", "[LANGUAGE]\r\nENGLISH=2\r\n");
    // Made read-only by its owner: refused for every user, root included.
    std::filesystem::permissions(user.file("Quellport/cfg/lang.ini"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    open();
    QTest::mouseClick(widget<QRadioButton>("radItaliano"), Qt::LeftButton);
    // The click is passed as a callable, so the helper can be ready for the warning before OK
    // brings it up.
    const QString warning = answeringMessageBox([this] { pressOK(); });
    EXPECT_TRUE(warning.contains("lang.ini: Permission denied")) << warning.toStdString();
    EXPECT_FALSE(warning.contains("video.ini")) << warning.toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(cfg("lang.ini"), "[LANGUAGE]\r\nENGLISH=2\r\n");
    EXPECT_TRUE(cfgExists("video.ini"));
    // controls.ini and ctype.ini are saved after lang.ini, so their presence shows that the
    // failure did not end the saving.
    EXPECT_TRUE(cfgExists("controls.ini"));
    EXPECT_TRUE(cfgExists("ctype.ini"));
}

TEST_F(DialogFiles, AMissingSettingsFolderNamesEveryFile)
{
    // The dialog has to open without the folder, and OK does not create it: all four saves fail.
    std::filesystem::remove_all(user.file("Quellport/cfg"));
    open();
    const QString warning = answeringMessageBox([this] { pressOK(); });
    // Each file with the reason it could not be saved.
    for (const char *file : {"video.ini: ", "lang.ini: ", "controls.ini: ", "ctype.ini: "})
        EXPECT_TRUE(warning.contains(QString(file) + "No such file")) << file << warning.toStdString();
    EXPECT_TRUE(dialog->isVisible());
}

// The whole warning: one line a file, in the order OK saves them, each file by its full path with
// the system's own separators (backslashes on Windows).
TEST_F(DialogFiles, TheWarningNamesEachFileByItsPathInTheOrderOfSaving)
{
    std::filesystem::remove_all(user.file("Quellport/cfg"));
    open();
    const QString warning = answeringMessageBox([this] { pressOK(); });
    QString expected = "These settings could not be saved:\n";
    for (const char *file : {"video.ini", "lang.ini", "controls.ini", "ctype.ini"})
        expected += QStringLiteral("\n%1: %2")
                        .arg(QDir::toNativeSeparators(userFolder + "/cfg/" + file), std::strerror(ENOENT));
    EXPECT_EQ(warning.toStdString(), expected.toStdString());
}

// The local user folder is kept relative to the tool's folder; the warning names it in full.
TEST_F(DialogFiles, TheWarningNamesTheLocalUserFolderByItsFullPath)
{
    user.makeFolder("install/tool");
    char previous[4096];
    // The working folder belongs to the whole process, so it is remembered here and put back right
    // after the press, before the checks, for the tests that run later.
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(user.file("install/tool").c_str()), 0);
    // Taken from install/tool this means install/user, which has no cfg folder, so every save
    // fails and every file is named.
    userFolder = "../user";
    open();
    const QString warning = answeringMessageBox([this] { pressOK(); });
    ASSERT_EQ(chdir(previous), 0);
    // The line break before the path and the colon after it tie the match to a whole entry; a
    // relative path or one with something in front would not match.
    for (const char *file : {"video.ini", "lang.ini", "controls.ini", "ctype.ini"})
        EXPECT_TRUE(warning.contains(
            "\n" + QDir::toNativeSeparators(QString::fromStdString(user.file("install/user/cfg/")) + file) + ": "))
            << file << warning.toStdString();
    EXPECT_FALSE(warning.contains("..")) << warning.toStdString();
}

} // namespace

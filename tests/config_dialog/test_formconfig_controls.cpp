// SPDX-License-Identifier: MIT
// The Controller and Custom Controls tabs through the real dialog on SDL virtual joysticks.
#include "controller/ccontroller.h"
#include "tests/support/goldenfile.h"
#include "tests/support/joystickdialogfixture.h"
#include "tests/support/virtualjoystick.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <filesystem>

namespace {

// Opens the joystick dialog against preset files, controls.ini and ctype.ini that each test
// prepares, works its widgets as a user would, and checks the outcome in the controller model, in
// the widgets and in the files that OK writes. Files are written before open(), because the dialog
// picks its entry and loads its bindings while opening. From there a preset entry loads its file
// into the model, while "CUSTOM.." keeps what the model holds and enables the tab where
// assignments are made. Joystick movements reach the bars and lights through ticks, so a test runs
// ticks before it reads them. Parameterized fixtures derive from the same base and run one body
// over a table of cases.
const char *const axisPromptENG = "Use select button to assign one of the axis on the right";
const char *const buttonPromptENG = "Click on one of the 24 buttons on the bottom right to assign the control";

// Builds a minimal preset text with CRLF line ends. The type goes into both TYPE and KEYCONF: in
// the tests below 0 loads as the keyboard, -1 as a joystick and -2 as a pad. The lock is an
// integer with ".000000" appended, so 540 becomes "LOCK=540.000000". Giving two presets different
// joysticks or locks lets a test tell which of them was loaded.
std::string preset(int type, int lock, int steerJoy = 0)
{
    return "[CONFIG]\r\nTYPE=" + std::to_string(type) + "\r\nKEYCONF=" + std::to_string(type) +
           "\r\n\r\n\r\n[STEER]\r\nJOY=" + std::to_string(steerJoy) +
           "\r\nAXLE=0\r\nFF=0\r\nSCALE=1.000000\r\n"
           "FACTOR=1.000000\r\nLOCK=" +
           std::to_string(lock) + ".000000\r\n";
}

class ControlsTab : public JoystickDialogTest {
protected:
    void click(const char *name) { QTest::mouseClick(widget<QAbstractButton>(name), Qt::LeftButton); }
    // Radio buttons are chosen by a click, as a user chooses them, so their slots run.
    void choose(const char *radio) { click(radio); }
    // The dialog's own model, not a copy: a test sees at once what a click changed, and may also
    // set a field directly. The dialog is dereferenced here, so the tests call open() first.
    CController &model() { return *dialog->controllerModel(); }
    bool customTabEnabled() { return widget<QWidget>("tab_2")->isEnabled(); }
};

// The user's road of one assignment, from "CUSTOM.." to the files that OK writes.
TEST_F(ControlsTab, OneAssignmentEndToEnd)
{
    VirtualJoystick wheel("Wheel", 6, 32);
    // Joysticks are numbered in the order they are created here: Wheel is 0 and Pedals is 1. The
    // list index chosen below, the joy number in the binding and the CON0 and CON1 lines of the
    // saved file all follow that order.
    VirtualJoystick pedals("Pedals", 6, 32);
    pedals.setAxisInRange(2, -10000);
    // Without ctype.ini the keyboard preset is chosen, as on a first run.
    writePreset("Keyboard.ini", preset(0, 540));
    open();
    ASSERT_EQ(model().keyboardConf, 0);
    EXPECT_FALSE(customTabEnabled());

    chooseEntry("CUSTOM..");
    EXPECT_TRUE(customTabEnabled());
    widget<QComboBox>("cmbControllers")->setCurrentIndex(1);
    choose("radGas");
    pedals.setAxisInRange(2, 6000);
    ticks(2);
    // The raw bar shows the axis position divided by 100, so 6000 of 10000 reads 60. The X bar at
    // 0 shows that only the moved axis changes.
    EXPECT_EQ(widget<QProgressBar>("prgAxisZ")->value(), 60);
    EXPECT_EQ(widget<QProgressBar>("prgAxisX")->value(), 0);
    click("butAssignZ");
    // The binding takes its joystick from the list, 1 for Pedals, and its axis from the button
    // clicked, with Z as axis 2. The radio chosen earlier decides that it goes to the throttle.
    EXPECT_EQ(model().throttle.joy, 1);
    EXPECT_EQ(model().throttle.input, 2);
    // The keyboard preset had set this to 0. Unless the assignment resets it to -1, the keyboard
    // would remain the source and the new binding would have no effect.
    EXPECT_EQ(model().keyboardConf, -1);

    // Each limit is taken from where the pedal stands at the click, scaled by 10000: -10000 is
    // stored as -1 and 10000 as 1. The pedal therefore has to be moved before each click.
    pedals.setAxisInRange(2, -10000);
    click("butGasMin");
    pedals.setAxisInRange(2, 10000);
    click("butGasMax");
    EXPECT_FLOAT_EQ(model().throttle.min, -1.0f);
    EXPECT_FLOAT_EQ(model().throttle.max, 1.0f);

    pedals.setAxisInRange(2, -10000);
    ticks(1);
    // With limits of -1 and 1 the calibrated bar covers the full travel: the -10000 end reads 0
    // and the 10000 end reads 100.
    EXPECT_EQ(widget<QProgressBar>("prgGas")->value(), 0);
    pedals.setAxisInRange(2, 10000);
    ticks(2);
    EXPECT_EQ(widget<QProgressBar>("prgGas")->value(), 100);
    EXPECT_EQ(widget<QProgressBar>("prgCustomGas")->value(), 100);

    click("butOK");
    EXPECT_FALSE(dialog->isVisible());
    // The keyboard preset was loaded at the start; its values remain where nothing was assigned, but
    // the assignment made the joystick the source.
    EXPECT_EQ(cfg("controls.ini"),
              goldenFile("controls.ini", "assigned", {{"CONTROLLERS", "CON0=Wheel\r\nCON1=Pedals\r\n"}}));
    EXPECT_EQ(cfg("ctype.ini"), goldenFile("ctype.ini", {{"CONFIG.FILE", "CUSTOM.."}}));
}

TEST_F(ControlsTab, PresetsAreListedAndKeyboardIsChosenWithoutCtypeIni)
{
    // "Gamepad" sorts before "Keyboard", so a dialog that merely took the first entry would fail
    // here. The locks differ as well, 720 against 540, which shows that the values loaded are
    // those of the entry displayed.
    writePreset("Gamepad.ini", preset(-2, 720));
    writePreset("Keyboard.ini", preset(0, 540));
    writePreset("notes.txt", "not a preset");
    // A folder whose name ends in .ini must not become an entry, and neither must the text file
    // above.
    std::filesystem::create_directories(presets + "/folder.ini");
    open();
    EXPECT_EQ(entries(), QStringList() << "Gamepad"
                                       << "Keyboard"
                                       << "CUSTOM..");
    EXPECT_EQ(presetList()->currentText(), "Keyboard");
    EXPECT_EQ(model().keyboardConf, 0);
    EXPECT_EQ(model().padLayout, 0);
    EXPECT_EQ(widget<QSpinBox>("numSteerLock")->value(), 540);
    EXPECT_FALSE(customTabEnabled());
}

// One folder content and the entries expected from it. The files all receive the same text, so
// only their names can affect the result.
struct ListingCase {
    const char *name;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    QStringList entries; // before "CUSTOM.."
};

// GoogleTest finds this overload by the argument's type and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const ListingCase &c, std::ostream *os) { *os << c.name; }

class PresetListing : public ControlsTab, public testing::WithParamInterface<ListingCase> {};

TEST_P(PresetListing, ListsThePresetFilesAsTheSimulatorsPlatformDoes)
{
    for (const std::string &file : GetParam().files)
        writePreset(file, preset(0, 540));
    for (const std::string &folder : GetParam().folders)
        std::filesystem::create_directories(presets + "/" + folder);
    open();
    // GetParam() returns a const reference, so the expected list is copied before the closing
    // "CUSTOM.." is appended.
    EXPECT_EQ(entries(), QStringList(GetParam().entries) << "CUSTOM..");
}

// In LettersBeforeUnderscore the character after "wheel" decides: "." is 46, "A" is 65 and "_" is
// 95. Compared in lower case, "a" would be 97 and "Wheel_b" would come before "wheelA".
// ExtensionInAnyCase also holds a file named just "ini" and one ending in ".bak", and neither is
// listed. The case names become part of the test names, so they must be unique and contain no
// blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, PresetListing,
    testing::Values(ListingCase{"NameOrderIgnoresCase",
                                {"wheel.ini", "Gamepad.ini", "keyboard.ini", "Arcade.ini", "Wheel and pedals.ini"},
                                {},
                                // Whole file names are compared: " " comes before ".".
                                {"Arcade", "Gamepad", "keyboard", "Wheel and pedals", "wheel"}},
                    // Compared as upper case: "_" comes after the letters.
                    ListingCase{"LettersBeforeUnderscore",
                                {"Wheel_b.ini", "wheelA.ini", "Wheel.ini"},
                                {},
                                {"Wheel", "wheelA", "Wheel_b"}},
                    ListingCase{"ExtensionInAnyCase",
                                {"UPPER.INI", "Mixed.Ini", "lower.ini", "notes.txt", "old.ini.bak", "ini"},
                                {},
                                {"lower", "Mixed", "UPPER"}},
                    ListingCase{"DotFilesIncluded", {".Night.ini", "Day.ini"}, {}, {".Night", "Day"}},
                    ListingCase{"FoldersSkipped", {"Pad.ini"}, {"x.ini", "Folder.INI"}, {"Pad"}}),
    [](const testing::TestParamInfo<ListingCase> &info) { return std::string(info.param.name); });

// A file name as it stands on disk and the entry it is listed under. The entry drops the
// extension, so the dialog cannot rebuild "UPPER.INI" by adding ".ini" to "UPPER" where file names
// are case-sensitive.
struct ChosenFileCase {
    const char *name;
    const char *file;
    const char *entry;
};

void PrintTo(const ChosenFileCase &c, std::ostream *os) { *os << c.name; }

class ChosenPresetFile : public ControlsTab, public testing::WithParamInterface<ChosenFileCase> {};

// The entry reads the file it was listed from, on opening and when chosen later.
TEST_P(ChosenPresetFile, ReadsTheListedFile)
{
    writePreset("Keyboard.ini", preset(0, 540));
    // Joystick 3 and lock 720 differ from the 0 and 540 of Keyboard.ini, so the checks below
    // reveal which file was read.
    writePreset(GetParam().file, preset(-1, 720, 3));
    writeCfg("ctype.ini", std::string("[CONFIG]\r\nFILE=") + GetParam().entry + "\r\n");
    open();
    EXPECT_EQ(presetList()->currentText(), GetParam().entry);
    EXPECT_EQ(model().steer.joy, 3);
    EXPECT_EQ(widget<QSpinBox>("numSteerLock")->value(), 720);

    // Going to another entry and back makes the dialog read the file a second time. The 0 in
    // between proves that the later 3 is newly loaded and not left over from opening.
    chooseEntry("Keyboard");
    EXPECT_EQ(model().steer.joy, 0);
    chooseEntry(GetParam().entry);
    EXPECT_EQ(model().steer.joy, 3);
    EXPECT_EQ(model().keyboardConf, -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChosenPresetFile,
                         testing::Values(ChosenFileCase{"UpperCaseExtension", "UPPER.INI", "UPPER"},
                                         ChosenFileCase{"MixedCaseExtension", "Wheel.Ini", "Wheel"},
                                         ChosenFileCase{"DotFile", ".Night.ini", ".Night"}),
                         [](const testing::TestParamInfo<ChosenFileCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(ControlsTab, CtypeNamingCustomKeepsTheBindingsOfControlsIni)
{
    // This preset must not be loaded: without ctype.ini it would be the choice, but here ctype.ini
    // names "CUSTOM..".
    writePreset("Keyboard.ini", preset(0, 540));
    writeCfg("controls.ini",
             "[CONFIG]\r\nTYPE=-1\r\n\r\n[THROTTLE]\r\nJOY=3\r\nAXLE=5\r\nMIN=0.100000\r\nMAX=0.900000\r\n");
    writeCfg("ctype.ini", "[CONFIG]\r\nFILE=CUSTOM..\r\n");
    open();
    EXPECT_EQ(presetList()->currentText(), "CUSTOM..");
    EXPECT_TRUE(customTabEnabled());
    EXPECT_EQ(model().keyboardConf, -1);
    // Joystick 3 does not exist in this test, yet the binding is kept as it was saved and not
    // reset or moved to another device.
    EXPECT_EQ(model().throttle.joy, 3);
    EXPECT_EQ(model().throttle.input, 5);
    EXPECT_FLOAT_EQ(model().throttle.max, 0.9f);
}

TEST_F(ControlsTab, CustomStartsFromThePresetChosenBefore)
{
    writePreset("Wheel.ini", preset(-1, 900, 2));
    writeCfg("ctype.ini", "[CONFIG]\r\nFILE=CUSTOM..\r\n");
    open();
    // No controls.ini is written here, so joystick 0 is what the model holds before a preset is
    // loaded. That makes the 2 after choosing Wheel a visible change.
    EXPECT_EQ(model().steer.joy, 0);
    chooseEntry("Wheel");
    EXPECT_EQ(model().steer.joy, 2);
    EXPECT_FALSE(customTabEnabled());
    chooseEntry("CUSTOM..");
    EXPECT_TRUE(customTabEnabled());
    // Choosing "CUSTOM.." unlocks the tab but loads nothing, so the user goes on editing from the
    // Wheel preset's bindings.
    EXPECT_EQ(model().steer.joy, 2);
}

// The only preset is the first entry, current from the start: it is loaded all the same.
TEST_F(ControlsTab, TheFirstEntryIsLoadedWhenItStaysCurrent)
{
    writePreset("Wheel.ini", preset(-1, 1080, 1));
    writeCfg("ctype.ini", "[CONFIG]\r\nFILE=Wheel\r\n");
    open();
    // QComboBox emits its change signal only when the index really changes. Selecting entry 0
    // while it is already current emits nothing, so loading the preset cannot depend on that
    // signal alone.
    EXPECT_EQ(presetList()->currentIndex(), 0);
    EXPECT_EQ(model().steer.joy, 1);
    EXPECT_EQ(widget<QSpinBox>("numSteerLock")->value(), 1080);
    EXPECT_FALSE(customTabEnabled());
}

// The text of a ctype.ini, line ends included, that matches no entry exactly.
struct UnlistedCase {
    const char *name;
    const char *ctype;
};

void PrintTo(const UnlistedCase &c, std::ostream *os) { *os << c.name; }

class UnlistedCtypeEntry : public ControlsTab, public testing::WithParamInterface<UnlistedCase> {};

// ctype.ini names no entry: the custom set-up saved in controls.ini stays in effect and is what OK
// saves, rather than the first preset's bindings.
TEST_P(UnlistedCtypeEntry, KeepsTheBindingsOfControlsIniThroughOk)
{
    // The preset has joystick 1 and lock 720 where controls.ini has joystick 2 and lock 900, so
    // loading it by mistake would show up in the saved file.
    writePreset("Wheel.ini", preset(-1, 720, 1));
    writeCfg("controls.ini", "[CONFIG]\r\nTYPE=-1\r\n\r\n[STEER]\r\nJOY=2\r\nAXLE=4\r\nFF=1\r\nLOCK=900\r\n"
                             "\r\n[THROTTLE]\r\nJOY=3\r\nAXLE=5\r\nMIN=0.100000\r\nMAX=0.900000\r\n");
    writeCfg("ctype.ini", GetParam().ctype);
    open();
    EXPECT_EQ(presetList()->currentText(), "CUSTOM..");
    EXPECT_TRUE(customTabEnabled());
    click("butOK");
    const std::string saved = cfg("controls.ini");
    // Fragments are searched for instead of comparing the whole file, since only the values given
    // above matter. The lock was written as 900 and comes back as 900.000000, in the six decimals
    // used for saving.
    for (const char *line : {"[STEER]\r\nJOY=2\r\nAXLE=4\r\nFF=1\r\n", "\r\nLOCK=900.000000\r\n",
                             "[THROTTLE]\r\nJOY=3\r\nAXLE=5\r\nMIN=0.100000\r\nMAX=0.900000\r\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line;
    EXPECT_EQ(cfg("ctype.ini"), goldenFile("ctype.ini", {{"CONFIG.FILE", "CUSTOM.."}}));
}

// Three of the cases come close to a listed entry and must still not match: "Wheel" with bare line
// feeds, "CUSTOM.." with a blank after it, and "wheel" in another case. Names are therefore
// compared exactly, and CRLF is needed for the key to be found.
INSTANTIATE_TEST_SUITE_P(Cases, UnlistedCtypeEntry,
                         testing::Values(UnlistedCase{"RemovedPreset", "[CONFIG]\r\nFILE=Removed preset\r\n"},
                                         UnlistedCase{"LineFeedEnds", "[CONFIG]\nFILE=Wheel\n"},
                                         UnlistedCase{"CustomWithATrailingBlank", "[CONFIG]\r\nFILE=CUSTOM.. \r\n"},
                                         UnlistedCase{"OtherCase", "[CONFIG]\r\nFILE=wheel\r\n"},
                                         UnlistedCase{"NoFileKey", "[CONFIG]\r\n"}),
                         [](const testing::TestParamInfo<UnlistedCase> &info) { return std::string(info.param.name); });

TEST_F(ControlsTab, NoPresetsFolderLeavesOnlyCustom)
{
    std::filesystem::remove_all(presets);
    open();
    EXPECT_EQ(entries(), QStringList() << "CUSTOM..");
    // With no preset to choose, "CUSTOM.." is current from the start, and the tab must be enabled
    // without the user selecting anything.
    EXPECT_TRUE(customTabEnabled());
}

// The lock written in the preset and the number the spin box is expected to show for it.
struct LockCase {
    const char *name;
    int lock;
    int shown;
};

void PrintTo(const LockCase &c, std::ostream *os) { *os << c.name; }

class PresetLock : public ControlsTab, public testing::WithParamInterface<LockCase> {};

TEST_P(PresetLock, ShowsThePresetsLockWithinTheSpinBox)
{
    writePreset("Wheel.ini", preset(-1, GetParam().lock));
    writeCfg("ctype.ini", "[CONFIG]\r\nFILE=Wheel\r\n");
    open();
    EXPECT_EQ(widget<QSpinBox>("numSteerLock")->value(), GetParam().shown);
    // Showing the lock never changes the model's own.
    EXPECT_FLOAT_EQ(model().steerLock, static_cast<float>(GetParam().lock));
}

// QSpinBox limits a value to its range, so 1200 shows as 1080 and 100 shows as 200, while 900 fits
// and is shown unchanged. In the two limited cases the model must still hold 1200 and 100.
INSTANTIATE_TEST_SUITE_P(Cases, PresetLock,
                         testing::Values(LockCase{"Lock900", 900, 900}, LockCase{"Lock1200", 1200, 1080},
                                         LockCase{"Lock100", 100, 200}),
                         [](const testing::TestParamInfo<LockCase> &info) { return std::string(info.param.name); });

TEST_F(ControlsTab, TheUsersLockIsSavedWhileCustomIsChosen)
{
    writePreset("Wheel.ini", preset(-1, 900));
    open();
    widget<QSpinBox>("numSteerLock")->setValue(720);
    // While a preset is in effect the edit stays in the spin box and the preset's 900 remains in
    // the model. The same kind of edit after "CUSTOM.." is chosen does reach the model, and OK
    // saves it.
    EXPECT_FLOAT_EQ(model().steerLock, 900.0f);
    chooseEntry("CUSTOM..");
    widget<QSpinBox>("numSteerLock")->setValue(540);
    EXPECT_FLOAT_EQ(model().steerLock, 540.0f);
    click("butOK");
    EXPECT_NE(cfg("controls.ini").find("\r\nLOCK=540.000000\r\n"), std::string::npos);
}

class SteerLock : public ControlsTab {
protected:
    QSpinBox *lockBox() { return widget<QSpinBox>("numSteerLock"); }
    // One click on the lock's up arrow key, then OK: the LOCK line that controls.ini receives.
    std::string savedLockAfterOneStepUp()
    {
        // The key goes through the spin box's own stepping, so the result starts from the number
        // displayed. If the box showed a stale lock, the saved value would be wrong by the same
        // amount.
        QTest::keyClick(lockBox(), Qt::Key_Up);
        click("butOK");
        const std::string saved = cfg("controls.ini");
        const size_t at = saved.find("\r\nLOCK=");
        // The offset of 2 skips the CRLF found before LOCK, and the length stops at the next CRLF,
        // which gives for example "LOCK=420.000000". If there is no LOCK line, the whole file is
        // returned so that the failed comparison prints it.
        return at == std::string::npos ? saved : saved.substr(at + 2, saved.find("\r\n", at + 2) - at - 2);
    }
};

// The parameter tells whether a preset is listed. With one, "CUSTOM.." is the second entry;
// without one, it is the first and only entry, current from the start. The saved lock has to be
// shown in both situations.
class SteerLockOnOpening : public SteerLock, public testing::WithParamInterface<bool> {};

// With a preset listed before "CUSTOM..", and with "CUSTOM.." alone in the list.
TEST_P(SteerLockOnOpening, OpeningOnCustomShowsTheSavedLockAndOneStepUpSavesIt)
{
    if (GetParam())
        writePreset("Wheel.ini", preset(-1, 900));
    else
        std::filesystem::remove_all(presets);
    // The lock of 400 differs from the preset's 900, so the box can show 400 only if it was filled
    // from controls.ini. One step of 20 then gives the 420 expected below.
    writeCfg("controls.ini", "[CONFIG]\r\nTYPE=-1\r\n\r\n[STEER]\r\nJOY=0\r\nAXLE=0\r\nLOCK=400.000000\r\n");
    writeCfg("ctype.ini", "[CONFIG]\r\nFILE=CUSTOM..\r\n");
    open();
    EXPECT_EQ(lockBox()->value(), 400);
    EXPECT_FLOAT_EQ(model().steerLock, 400.0f);
    EXPECT_EQ(savedLockAfterOneStepUp(), "LOCK=420.000000");
}

INSTANTIATE_TEST_SUITE_P(Cases, SteerLockOnOpening, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "AfterAPreset" : "OnlyCustom");
                         });

// An edit made while a preset was chosen never reached the model; choosing "CUSTOM.." shows the
// model's lock, so one step up saves that lock + 20.
TEST_F(SteerLock, ChoosingCustomShowsTheLockInEffectAndOneStepUpSavesIt)
{
    writePreset("Wheel.ini", preset(-1, 900));
    writeCfg("ctype.ini", "[CONFIG]\r\nFILE=Wheel\r\n");
    open();
    // Leaves 600 in the box while the model keeps 900, so the two disagree before "CUSTOM.." is
    // chosen.
    lockBox()->setValue(600);
    EXPECT_FLOAT_EQ(model().steerLock, 900.0f);
    // A lock with a fraction, as the model may hold one, is shown truncated toward zero.
    model().steerLock = 655.7f;
    chooseEntry("CUSTOM..");
    EXPECT_EQ(lockBox()->value(), 655);
    // Filling the box must not write the truncated 655 back: the fraction stays in the model until
    // the user edits the lock.
    EXPECT_FLOAT_EQ(model().steerLock, 655.7f);
    // The step starts from the integer shown, so 655 + 20 saves 675 and the fraction is lost,
    // where stepping the model's own value would have given 675.7.
    EXPECT_EQ(savedLockAfterOneStepUp(), "LOCK=675.000000");
}

TEST_F(ControlsTab, GearUpTakesBothBindingsFromTheChosenJoystick)
{
    VirtualJoystick first("Wheel", 6, 32);
    VirtualJoystick second("Button box", 2, 32);
    open();
    widget<QComboBox>("cmbControllers")->setCurrentIndex(1);
    choose("radGearUP");
    click("butButton5");
    // One click fills two bindings, the paddle's and the gear lever's. Both must name joystick 1,
    // the one chosen in the list, and both sections must reach the saved file.
    EXPECT_EQ(model().paddleUp.joy, 1);
    EXPECT_EQ(model().paddleUp.input, 5);
    EXPECT_EQ(model().gearUp.joy, 1);
    EXPECT_EQ(model().gearUp.input, 5);
    click("butOK");
    const std::string controls = cfg("controls.ini");
    EXPECT_NE(controls.find("[PADDLEUP]\r\nJOY=1\r\nBUTTON=5\r\n"), std::string::npos);
    EXPECT_NE(controls.find("[GEARUP]\r\nJOY=1\r\nBUTTON=5\r\n"), std::string::npos);
}

// A radio button and the bindings it sets, given as pointers to members so that one test body can
// reach any of them. The second is null for a radio that sets a single binding, and the test
// checks for that before using it.
struct ButtonTargetCase {
    const char *radio;
    ControlBinding CController::*first;
    ControlBinding CController::*second;
};

void PrintTo(const ButtonTargetCase &c, std::ostream *os) { *os << c.radio; }

class ButtonTargets : public ControlsTab, public testing::WithParamInterface<ButtonTargetCase> {};

TEST_P(ButtonTargets, SetsItsBindingsAndPromptsForAButton)
{
    const ButtonTargetCase &c = GetParam();
    open();
    choose(c.radio);
    EXPECT_EQ(widget<QLabel>("labCustomStatusENG")->text(), buttonPromptENG);
    click("butButton7");
    EXPECT_EQ((model().*c.first).input, 7);
    // The test creates no virtual joystick, so the list has none to choose. The button number is
    // stored all the same, with -1 as the joystick.
    EXPECT_EQ((model().*c.first).joy, -1) << "no joystick is chosen";
    if (c.second) {
        EXPECT_EQ((model().*c.second).input, 7);
    }
    // Returning to an axis target shows that the prompt follows the radio chosen and does not stay
    // at the button text.
    choose("radSteer");
    EXPECT_EQ(widget<QLabel>("labCustomStatusENG")->text(), axisPromptENG);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonTargets,
    testing::Values(ButtonTargetCase{"radGearUP", &CController::paddleUp, &CController::gearUp},
                    ButtonTargetCase{"radGearDN", &CController::paddleDown, &CController::gearDown},
                    ButtonTargetCase{"radBrakeBalanceUP", &CController::balanceUp, nullptr},
                    ButtonTargetCase{"radBrakeBalanceDN", &CController::balanceDown, nullptr},
                    ButtonTargetCase{"radDRS", &CController::drs, nullptr},
                    ButtonTargetCase{"radKers", &CController::kers, nullptr}),
    [](const testing::TestParamInfo<ButtonTargetCase> &info) { return std::string(info.param.radio); });

// Only an assignment that is made switches a keyboard or pad preset over to the joystick.
TEST_F(ControlsTab, AButtonAssignmentAfterAPadPresetUsesTheJoystick)
{
    VirtualJoystick wheel("Wheel", 6, 32);
    writePreset("Gamepad.ini", preset(-2, 540));
    writeCfg("ctype.ini", "[CONFIG]\r\nFILE=Gamepad\r\n");
    open();
    // A preset of type -2 sets the pad layout to 5. This is asserted first, because the later
    // checks mean nothing unless the pad really is the source.
    ASSERT_EQ(model().padLayout, 5);
    chooseEntry("CUSTOM..");
    EXPECT_EQ(model().padLayout, 5);
    choose("radDRS");
    // DRS takes a button, so this axis click assigns nothing and must leave the pad in use.
    // Choosing "CUSTOM.." above must not switch the source either.
    click("butAssignX");
    EXPECT_EQ(model().padLayout, 5);
    click("butButton3");
    EXPECT_EQ(model().padLayout, 0);
    EXPECT_EQ(model().keyboardConf, -1);
    // Button 3 of the joystick lighting the DRS indicator shows that the readout now comes from
    // the joystick, not just that the two fields changed.
    wheel.setButton(3, true);
    ticks(2);
    EXPECT_EQ(widget<QPushButton>("butCustomDRS")->styleSheet(), "* { background-color: rgb(255,255,100) }");
}

TEST_F(ControlsTab, AssignmentsOfTheWrongKindChangeNothing)
{
    VirtualJoystick wheel("Wheel", 6, 32);
    open();
    choose("radDRS");
    // Both bindings are copied before the clicks, because model() gives access to the live values
    // and a reference would change along with them.
    const ControlBinding drs = model().drs;
    const ControlBinding steer = model().steer;
    click("butAssignZ");
    EXPECT_EQ(model().drs.input, drs.input);
    EXPECT_EQ(model().steer.input, steer.input);
    choose("radSteer");
    click("butButton0");
    EXPECT_EQ(model().steer.input, steer.input);
    EXPECT_EQ(model().drs.input, drs.input);
    EXPECT_EQ(model().gearUp.input, 0);
    // An axis click with the steering target chosen does assign, RZ being axis 5. It shows that
    // the earlier clicks were refused for their kind and not because the controls were dead.
    click("butAssignRZ");
    EXPECT_EQ(model().steer.input, 5);
    EXPECT_EQ(model().steer.joy, 0);
}

TEST_F(ControlsTab, CalibrationOfAPedalWithoutItsJoystickChangesNothing)
{
    VirtualJoystick wheel("Wheel", 6, 32);
    VirtualJoystick pedals("Pedals", 6, 32);
    pedals.setAxisInRange(1, 5000);
    writeCfg("controls.ini",
             "[CONFIG]\r\nTYPE=-1\r\n\r\n[THROTTLE]\r\nJOY=3\r\nAXLE=1\r\nMIN=0.250000\r\nMAX=0.750000\r\n");
    writeCfg("ctype.ini", "[CONFIG]\r\nFILE=CUSTOM..\r\n");
    open();
    // The throttle is bound to joystick 3, but only 0 and 1 exist. Pedals, chosen here, has its
    // axis 1 at 5000, so calibrating from the list's joystick would store 0.5 in place of the
    // saved 0.25 and 0.75.
    widget<QComboBox>("cmbControllers")->setCurrentIndex(1);
    click("butGasMin");
    click("butGasMax");
    EXPECT_FLOAT_EQ(model().throttle.min, 0.25f);
    EXPECT_FLOAT_EQ(model().throttle.max, 0.75f);
}

// Calibration reads the pedal's own joystick, freshly polled, not the one chosen in the list.
TEST_F(ControlsTab, CalibrationReadsThePedalsOwnBinding)
{
    VirtualJoystick wheel("Wheel", 6, 32);
    VirtualJoystick pedals("Pedals", 6, 32);
    // The same axis stands at different positions on the two joysticks, so the stored limit tells
    // which one was read: 0.25 comes from Pedals at 2500, and Wheel would give -0.8.
    wheel.setAxisInRange(1, -8000);
    pedals.setAxisInRange(1, 2500);
    writeCfg("controls.ini",
             "[CONFIG]\r\nTYPE=-1\r\n\r\n[BRAKES]\r\nJOY=1\r\nAXLE=1\r\nMIN=0.000000\r\nMAX=0.000000\r\n");
    writeCfg("ctype.ini", "[CONFIG]\r\nFILE=CUSTOM..\r\n");
    open();
    VirtualJoystick::update();
    tick();
    click("butBrakeMax");
    EXPECT_FLOAT_EQ(model().brakes.max, 0.25f);
    // The button for the maximum must leave the minimum as it was loaded.
    EXPECT_FLOAT_EQ(model().brakes.min, 0.0f);
}

TEST_F(ControlsTab, OkWritesTheChosenPresetNameInCtypeIni)
{
    writePreset("Keyboard.ini", preset(0, 540));
    writePreset("Gamepad.ini", preset(-2, 540));
    open();
    chooseEntry("Gamepad");
    click("butOK");
    // Opening without ctype.ini selects Keyboard, so the name Gamepad can only come from the
    // choice made afterwards. The check that follows uses rfind with position 0, which matches
    // only at the very start of the file, so the pad's type must be its first setting.
    EXPECT_EQ(cfg("ctype.ini"), goldenFile("ctype.ini", {{"CONFIG.FILE", "Gamepad"}}));
    // With a preset chosen, controls.ini receives that preset's bindings.
    EXPECT_EQ(cfg("controls.ini").rfind("[CONFIG]\r\nTYPE=-2\r\nKEYCONF=-2\r\n", 0), 0u);
}

} // namespace

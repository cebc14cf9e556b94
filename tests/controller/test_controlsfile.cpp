// SPDX-License-Identifier: MIT
#include "controller/ccontroller.h"
#include "joystick/zdirectinput.h"
#include "tests/support/capturedoutput.h"
#include "tests/support/goldenfile.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The controls file of a model of tests/golden/controls.values, with no joystick: "fresh" is a
// model as construction leaves it, "distinctive" the model of fillDistinctive below.
std::string goldenControls(const char *model) { return goldenFile("controls.ini", model, {{"CONTROLLERS", ""}}); }

// Checks a binding's four fields one at a time. Because min and max default to 0, a call that
// gives just a joystick and an input also demands an empty calibration. The limits are compared
// within float rounding, as values such as 0.2 have been through decimal text. A failure is
// reported at these lines and not at the caller's, so a caller in a loop needs its own trace.
void expectBinding(const ControlBinding &b, int joy, int input, float min = 0.0f, float max = 0.0f)
{
    EXPECT_EQ(b.joy, joy);
    EXPECT_EQ(b.input, input);
    EXPECT_FLOAT_EQ(b.min, min);
    EXPECT_FLOAT_EQ(b.max, max);
}

// Every stored member distinct from its default and from the others.
void fillDistinctive(CController &c)
{
    // A keyboard configuration is used here and not a pad layout, since layouts 1 to 5 are all
    // read back as 5 and could not survive the round trip.
    c.keyboardConf = 2;
    c.steer = {1, 3, 0.0f, 0.0f};
    c.forceFeedback = true;
    c.steerScale = 0.75f;
    // Has to lie within 0 to 1, because the reader limits the factor to that range.
    c.steerFactor = 0.5f;
    // The half is there to be lost: the file keeps 540.500000, while the reader returns 540.
    c.steerLock = 540.5f;
    c.throttle = {2, 4, -0.25f, 0.875f};
    // An inverted pedal, with min above max. Writer and reader must keep the two in this order and
    // not sort them.
    c.brakes = {1, 5, 0.2f, -0.8f};
    c.clutch = {3, 6, 0.125f, 0.625f};
    c.cButton = {2, 17, 0.0f, 0.0f};
    c.cButtonUse = true;
    c.balanceUp = {1, 11, 0.0f, 0.0f};
    c.balanceDown = {1, 12, 0.0f, 0.0f};
    c.gearUp = {0, 5, 0.0f, 0.0f};
    c.gearDown = {0, 4, 0.0f, 0.0f};
    c.paddleUp = {2, 9, 0.0f, 0.0f};
    c.paddleDown = {2, 8, 0.0f, 0.0f};
    // Glance uses four plain integers instead of bindings, so four different numbers are needed to
    // expose a swap of left and right or of joystick and button.
    c.glanceJoyLeft = 3;
    c.glanceJoyRight = 4;
    c.glanceButtonLeft = 21;
    c.glanceButtonRight = 22;
    c.glanceWindow = true;
    c.drs = {1, 14, 0.0f, 0.0f};
    c.kers = {1, 15, 0.0f, 0.0f};
    // Taken from presets only, never written.
    c.starter = {3, 7, 0.0f, 0.0f};
    c.virtualNext = {3, 30, 0.0f, 0.0f};
    c.virtualAction = {3, 31, 0.0f, 0.0f};
}

// Writes the distinctive model, compares the bytes with the golden text, reads them into a second
// model and writes that one again. The golden comparison is what pins the format: without it,
// writer and reader could change together and the round trip would still pass.
TEST(ControlsFile, RoundTripThroughTheGoldenFile)
{
    TempFolder folder;
    ZDirectInput manager;
    CController written;
    // The manager is not initialised, unlike in the tests that attach virtual joysticks, so the
    // written list does not depend on the devices of the machine running the test.
    written.setJoystickManager(&manager);
    fillDistinctive(written);

    // An assertion and not an expectation, because the remaining checks work on the file this call
    // leaves behind.
    ASSERT_TRUE(written.writeControls(folder.file("controls.ini")));
    const std::string bytes = folder.read("controls.ini");
    EXPECT_EQ(bytes, goldenControls("distinctive"));
    // fillDistinctive gave these three actions real bindings, so their absence shows that the
    // writer skips them, not that they were empty.
    for (const char *presetOnly : {"[STARTER]", "[VIRTUALNEXT]", "[VIRTUALACTION]"})
        EXPECT_EQ(bytes.find(presetOnly), std::string::npos) << presetOnly;
    // Writing leaves the model as it was.
    EXPECT_TRUE(written.cButtonUse);
    EXPECT_EQ(written.keyboardConf, 2);

    // A new model, so the distinctive values checked below can have come from nowhere but the
    // file.
    CController read;
    read.setJoystickManager(&manager);
    read.readControls(folder.file("controls.ini"));
    EXPECT_EQ(read.keyboardConf, 2);
    EXPECT_EQ(read.padLayout, 0);
    expectBinding(read.steer, 1, 3);
    EXPECT_TRUE(read.forceFeedback);
    EXPECT_FLOAT_EQ(read.steerScale, 0.75f);
    EXPECT_FLOAT_EQ(read.steerFactor, 0.5f);
    // LOCK is read as an integer.
    EXPECT_EQ(read.steerLock, 540.0f);
    expectBinding(read.throttle, 2, 4, -0.25f, 0.875f);
    expectBinding(read.brakes, 1, 5, 0.2f, -0.8f);
    expectBinding(read.clutch, 3, 6, 0.125f, 0.625f);
    expectBinding(read.cButton, 2, 17);
    // The file holds USE=1, yet the flag is false after reading. A model that has it set before
    // the read loses it too, as HandWrittenPreset shows, so reading clears the flag and does not
    // just ignore the key.
    EXPECT_FALSE(read.cButtonUse);
    expectBinding(read.balanceUp, 1, 11);
    expectBinding(read.balanceDown, 1, 12);
    expectBinding(read.gearUp, 0, 5);
    expectBinding(read.gearDown, 0, 4);
    expectBinding(read.paddleUp, 2, 9);
    expectBinding(read.paddleDown, 2, 8);
    EXPECT_EQ(read.glanceJoyLeft, 3);
    EXPECT_EQ(read.glanceJoyRight, 4);
    EXPECT_EQ(read.glanceButtonLeft, 21);
    EXPECT_EQ(read.glanceButtonRight, 22);
    EXPECT_TRUE(read.glanceWindow);
    expectBinding(read.drs, 1, 14);
    expectBinding(read.kers, 1, 15);
    // The preset-only sections are absent, so their bindings read as an absent key: 0.
    expectBinding(read.starter, 0, 0);
    expectBinding(read.virtualNext, 0, 0);
    expectBinding(read.virtualAction, 0, 0);
    // Reading must not append to the keyboard configurations.
    EXPECT_EQ(read.keyboardConfs.size(), 4u);

    // Written again, the file differs only where reading changed the model.
    ASSERT_TRUE(read.writeControls(folder.file("again.ini")));
    std::string expected = bytes;
    // 15 is the length of "LOCK=540.500000", and the replacement is just as long. If the text were
    // not found, replace would throw std::out_of_range and fail the test, so a changed number
    // format cannot slip through here.
    expected.replace(expected.find("LOCK=540.500000"), 15, "LOCK=540.000000");
    expected.replace(expected.find("USE=1"), 5, "USE=0");
    EXPECT_EQ(folder.read("again.ini"), expected);
}

// Every action of the model's table goes through the file and back in its own section, as its
// kind: a pedal with its calibration, a button as a button; one taken from presets only is not
// written, and so reads back as an absent section does.
TEST(ControlsFile, EveryActionOfTheTableRoundTrips)
{
    TempFolder folder;
    ZDirectInput manager;
    CController written;
    written.setJoystickManager(&manager);
    // Joystick numbers cycle through 0 to 3. Inputs start at 1, since 0 is what an absent key
    // reads as and would hide a lost section. At i = 5 the binding is joystick 1, input 6 and, for
    // a pedal, the range -1.25 to 1.25.
    for (size_t i = 0; i < std::size(drivingActions); ++i) {
        // Quarter steps have exact float and six-decimal forms, so no rounding blurs the
        // comparison. A button gets 0, whose negation below is negative zero and still compares
        // equal to 0.
        const float min = drivingActions[i].kind == DrivingAction::Pedal ? 0.25f * static_cast<float>(i) : 0.0f;
        written.*drivingActions[i].binding = {static_cast<int>(i % 4), static_cast<int>(i + 1), -min, min};
    }
    ASSERT_TRUE(written.writeControls(folder.file("controls.ini")));
    const std::string text = folder.read("controls.ini");
    // No manager is set on this model: reading fills in joystick numbers and needs no devices.
    CController read;
    read.readControls(folder.file("controls.ini"));
    for (size_t i = 0; i < std::size(drivingActions); ++i) {
        const DrivingAction &action = drivingActions[i];
        // Names the section in a failure message, which would otherwise point just at the shared
        // lines of expectBinding.
        SCOPED_TRACE(action.section);
        const bool presetOnly = action.quirks & DrivingAction::PresetOnly;
        // Compares "header absent" with presetOnly, so it fails both when a normal action is left
        // out and when a preset-only one is written. The line ends on either side make it match a
        // whole header line, not a part of some other text.
        EXPECT_EQ(text.find(std::string("\r\n[") + action.section + "]\r\n") == std::string::npos, presetOnly);
        // One arm is a temporary and the other an existing object, so the conditional yields a
        // temporary copy. The const reference keeps that copy alive until the end of the
        // iteration.
        const ControlBinding &expected = presetOnly ? ControlBinding{0, 0, 0.0f, 0.0f} : written.*action.binding;
        expectBinding(read.*action.binding, expected.joy, expected.input, expected.min, expected.max);
    }
}

// Pins the defaults of construction through the writer: a changed default, section order or number
// format appears as different bytes.
TEST(ControlsFile, FreshModelWritesItsStartValues)
{
    TempFolder folder;
    ZDirectInput manager;
    CController c;
    c.setJoystickManager(&manager);
    ASSERT_TRUE(c.writeControls(folder.file("controls.ini")));
    EXPECT_EQ(folder.read("controls.ini"), goldenControls("fresh"));
}

// A preset as people write them by hand: keys out of order, LF line ends, a missing section,
// float glance values and the preset-only sections.
TEST(ControlsFile, HandWrittenPreset)
{
    TempFolder folder;
    // Several values are chosen for how they are read: FACTOR lies above its limit, BRAKES is
    // inverted, the glance numbers have fractions, DRS lacks its BUTTON, and CLUTCH is left out
    // altogether.
    folder.write("preset.ini", "[CONFIG]\nKEYCONF=-2\nTYPE=-2\n\n"
                               "[STEER]\nLOCK=720\nFACTOR=1.5\nSCALE=1.25\nFF=1\nAXLE=0\nJOY=0\n\n"
                               "[THROTTLE]\nMAX=1.0\nMIN=0.1\nAXLE=1\nJOY=0\n\n"
                               "[BRAKES]\nMIN=0.9\nMAX=-0.7\nJOY=0\nAXLE=2\n\n"
                               "[CBUTTON]\nUSE=1\nBUTTON=6\nJOY=0\n\n"
                               "[GEARUP]\nBUTTON=5\nJOY=0\n\n"
                               "[GEARDN]\nBUTTON=4\nJOY=0\n\n"
                               "[PADDLEUP]\nJOY=1\nBUTTON=3\n\n"
                               "[PADDLEDN]\nJOY=1\nBUTTON=2\n\n"
                               "[BALANCEUP]\nJOY=0\nBUTTON=10\n\n"
                               "[BALANCEDN]\nJOY=0\nBUTTON=11\n\n"
                               "[STARTER]\nBUTTON=9\nJOY=2\n\n"
                               "[VIRTUALNEXT]\nJOY=2\nBUTTON=12\n\n"
                               "[VIRTUALACTION]\nJOY=2\nBUTTON=13\n\n"
                               "[GLANCE]\nWINDOW=1\nBUTTONRIGHT=-3.9\nJOYLEFT=2.7\nJOYRIGHT=1\nBUTTONLEFT=7.0\n\n"
                               "[DRS]\nJOY=1\n\n"
                               "[KERS]\nBUTTON=16\nJOY=1\n");
    CController c;
    // Set to nonzero values first, so that zeros after the read prove the binding was overwritten
    // and not left alone.
    c.clutch = {5, 5, 0.5f, 0.9f};
    c.cButtonUse = true;
    c.readControls(folder.file("preset.ini"));

    // Type code -2 means a pad: it turns the keyboard off with -1 and selects layout 5. It is not
    // taken as a configuration number.
    EXPECT_EQ(c.keyboardConf, -1);
    EXPECT_EQ(c.padLayout, 5);
    expectBinding(c.steer, 0, 0);
    EXPECT_TRUE(c.forceFeedback);
    EXPECT_EQ(c.steerLock, 720.0f);
    // FACTOR=1.5 is limited to 1, whereas SCALE=1.25 below passes unchanged because the scale has
    // no such limit.
    EXPECT_EQ(c.steerFactor, 1.0f);
    EXPECT_FLOAT_EQ(c.steerScale, 1.25f);
    expectBinding(c.throttle, 0, 1, 0.1f, 1.0f);
    expectBinding(c.brakes, 0, 2, 0.9f, -0.7f);
    // No CLUTCH section: every key reads as 0.
    expectBinding(c.clutch, 0, 0, 0.0f, 0.0f);
    expectBinding(c.cButton, 0, 6);
    EXPECT_FALSE(c.cButtonUse);
    expectBinding(c.gearUp, 0, 5);
    expectBinding(c.gearDown, 0, 4);
    expectBinding(c.paddleUp, 1, 3);
    expectBinding(c.paddleDown, 1, 2);
    expectBinding(c.balanceUp, 0, 10);
    expectBinding(c.balanceDown, 0, 11);
    expectBinding(c.starter, 2, 9);
    expectBinding(c.virtualNext, 2, 12);
    expectBinding(c.virtualAction, 2, 13);
    EXPECT_TRUE(c.glanceWindow);
    // Glance values are cut toward zero, not rounded: -3.9 becomes -3, where rounding either down
    // or to nearest would give -4, and 2.7 becomes 2.
    EXPECT_EQ(c.glanceButtonRight, -3);
    EXPECT_EQ(c.glanceJoyLeft, 2);
    EXPECT_EQ(c.glanceJoyRight, 1);
    EXPECT_EQ(c.glanceButtonLeft, 7);
    // A missing BUTTON binds button 0, not "no button".
    expectBinding(c.drs, 1, 0);
    expectBinding(c.kers, 1, 16);
}

// One row: the lines to place under [STEER], without a final line end, and the three values the
// model must hold after reading them.
struct SteerSectionCase {
    const char *section;
    float lock;
    float factor;
    float scale;
};

class ControlsFileSteer : public testing::TestWithParam<SteerSectionCase> {};

// Reads a file made of a joystick-mode header and the row's steering lines. Lock and factor are
// compared exactly, since the lock is a whole number and the factors are limits or exact binary
// fractions.
TEST_P(ControlsFileSteer, LockFactorAndScale)
{
    const SteerSectionCase &p = GetParam();
    TempFolder folder;
    folder.write("c.ini", std::string("[CONFIG]\r\nTYPE=-1\r\n\r\n[STEER]\r\n") + p.section + "\r\n");
    CController c;
    c.readControls(folder.file("c.ini"));
    EXPECT_EQ(c.steerLock, p.lock);
    EXPECT_EQ(c.steerFactor, p.factor);
    EXPECT_FLOAT_EQ(c.steerScale, p.scale);
}

// The rows show three separate rules. LOCK is cut to an integer, and a result of 0, whether
// written or from an absent key, becomes 400; -90 is kept, and 270.9 gives 270. FACTOR is limited
// to 0 to 1, so 1.5 gives 1 and -0.2 gives 0. SCALE is taken as it stands, even -1, and reads as 0
// when absent.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlsFileSteer,
    testing::Values(SteerSectionCase{"SCALE=2.500000\r\nFACTOR=1.500000\r\nLOCK=0.000000", 400.0f, 1.0f, 2.5f},
                    SteerSectionCase{"SCALE=-1.000000\r\nFACTOR=-0.200000\r\nLOCK=900.000000", 900.0f, 0.0f, -1.0f},
                    SteerSectionCase{"SCALE=0.500000\r\nFACTOR=0.250000\r\nLOCK=270.900000", 270.0f, 0.25f, 0.5f},
                    SteerSectionCase{"FACTOR=1.000000", 400.0f, 1.0f, 0.0f},
                    SteerSectionCase{"FACTOR=0.000000\r\nLOCK=-90", -90.0f, 0.0f, 0.0f},
                    SteerSectionCase{"JOY=0", 400.0f, 0.0f, 0.0f}));

// The name becomes part of the test's name, and the value is the text put into the file after the
// equals sign.
struct NonFiniteCase {
    const char *name;
    const char *value;
};

// GoogleTest finds this through the namespace of NonFiniteCase and prints the name in its messages
// instead of the bytes of two pointers.
void PrintTo(const NonFiniteCase &c, std::ostream *os) { *os << c.name; }

class ControlsFileNonFinite : public testing::TestWithParam<NonFiniteCase> {};

// A number the simulator cannot use reads as the key's default, as a missing key does, so it is
// never written back; the finite values beside it read and write as they always have.
TEST_P(ControlsFileNonFinite, ReadsAsTheKeysDefaultAndIsNeverWritten)
{
    // Held as std::string so that the + signs below join text; two character pointers cannot be
    // added.
    const std::string value = GetParam().value;
    TempFolder folder;
    // The odd value goes in three places, SCALE, the throttle's MIN and the brake's MAX, each next
    // to a finite key of the same section. That shows that one bad number does not spoil its
    // neighbours.
    folder.write("c.ini", "[CONFIG]\r\nTYPE=-1\r\n\r\n[STEER]\r\nJOY=0\r\nSCALE=" + value +
                              "\r\nFACTOR=0.500000\r\n\r\n[THROTTLE]\r\nJOY=0\r\nAXLE=2\r\nMIN=" + value +
                              "\r\nMAX=0.750000\r\n\r\n[BRAKES]\r\nJOY=0\r\nAXLE=3\r\nMIN=-0.250000\r\nMAX=" + value +
                              "\r\n");
    ZDirectInput manager;
    CController c;
    c.setJoystickManager(&manager);
    c.readControls(folder.file("c.ini"));
    // An exact comparison with 0 also rules out NaN, which is equal to nothing.
    EXPECT_EQ(c.steerScale, 0.0f);
    EXPECT_EQ(c.throttle.min, 0.0f);
    EXPECT_EQ(c.brakes.max, 0.0f);
    EXPECT_EQ(c.steerFactor, 0.5f);
    EXPECT_EQ(c.throttle.max, 0.75f);
    EXPECT_EQ(c.brakes.min, -0.25f);
    ASSERT_TRUE(c.writeControls(folder.file("written.ini")));
    const std::string written = folder.read("written.ini");
    // Each text spans several lines, so it ties the zero to its own section and key; a
    // MIN=0.000000 found elsewhere in the file would not do.
    for (const char *line : {"\r\nSCALE=0.000000\r\nFACTOR=0.500000\r\n",
                             "[THROTTLE]\r\nJOY=0\r\nAXLE=2\r\nMIN=0.000000\r\nMAX=0.750000\r\n",
                             "[BRAKES]\r\nJOY=0\r\nAXLE=3\r\nMIN=-0.250000\r\nMAX=0.000000\r\n"})
        EXPECT_NE(written.find(line), std::string::npos) << line;
    for (const char *word : {"nan", "inf"})
        EXPECT_EQ(written.find(word), std::string::npos) << word;
}

// 1e39 is a well-formed number but exceeds the largest float, about 3.4e38, so it has to be
// treated like a written infinity.
INSTANTIATE_TEST_SUITE_P(Table, ControlsFileNonFinite,
                         testing::Values(NonFiniteCase{"NaN", "nan"}, NonFiniteCase{"NegativeNaN", "-nan"},
                                         NonFiniteCase{"Infinity", "inf"}, NonFiniteCase{"NegativeInfinity", "-inf"},
                                         NonFiniteCase{"BeyondTheFloatRange", "1e39"},
                                         NonFiniteCase{"NegativeBeyondTheFloatRange", "-1e39"}),
                         [](const testing::TestParamInfo<NonFiniteCase> &info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique, which is why the raw value "-nan" would
                             // not serve.
                             return std::string(info.param.name);
                         });

// A row gives the mode to write, the two lines expected under [CONFIG], and the mode a second
// model must read back. The two modes can differ, because the file keeps one code for a pad and
// not the layout's number.
struct TypeCase {
    int padLayout;
    int keyboardConf;
    const char *lines;
    int readPadLayout;
    int readKeyboardConf;
};

class ControlsFileType : public testing::TestWithParam<TypeCase> {};

// Checks the written text first and then what it means to the reader, so a mistake in one
// direction cannot cancel a mistake in the other.
TEST_P(ControlsFileType, InputTypeCode)
{
    const TypeCase &p = GetParam();
    TempFolder folder;
    ZDirectInput manager;
    CController c;
    c.setJoystickManager(&manager);
    c.padLayout = p.padLayout;
    c.keyboardConf = p.keyboardConf;
    ASSERT_TRUE(c.writeControls(folder.file("c.ini")));
    // rfind with start position 0 can match nowhere but at the beginning, so a result of 0 means
    // "starts with". The three line ends are the end of the KEYCONF line and two blank lines.
    EXPECT_EQ(folder.read("c.ini").rfind(std::string("[CONFIG]\r\n") + p.lines + "\r\n\r\n\r\n[CONTROLLERS]\r\n", 0),
              0u);

    CController read;
    // No row expects layout 3, so a read that left the layout alone would fail for each row.
    read.padLayout = 3;
    read.keyboardConf = 1;
    read.readControls(folder.file("c.ini"));
    EXPECT_EQ(read.padLayout, p.readPadLayout);
    EXPECT_EQ(read.keyboardConf, p.readKeyboardConf);
}

// Layouts 1 to 5 are written as -2 and read back as 5. Layout 0 without a keyboard gives -1, which
// is joystick mode, and a keyboard configuration is written as its own number.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlsFileType,
    testing::Values(TypeCase{1, -1, "TYPE=-2\r\nKEYCONF=-2", 5, -1}, TypeCase{2, -1, "TYPE=-2\r\nKEYCONF=-2", 5, -1},
                    TypeCase{3, -1, "TYPE=-2\r\nKEYCONF=-2", 5, -1}, TypeCase{4, -1, "TYPE=-2\r\nKEYCONF=-2", 5, -1},
                    TypeCase{5, -1, "TYPE=-2\r\nKEYCONF=-2", 5, -1}, TypeCase{0, -1, "TYPE=-1\r\nKEYCONF=-1", 0, -1},
                    TypeCase{0, 0, "TYPE=0\r\nKEYCONF=0", 0, 0}, TypeCase{0, 1, "TYPE=1\r\nKEYCONF=1", 0, 1},
                    TypeCase{0, 3, "TYPE=3\r\nKEYCONF=3", 0, 3},
                    // Stored as read; the readouts treat it as at rest.
                    TypeCase{0, 7, "TYPE=7\r\nKEYCONF=7", 0, 7}),
    [](const testing::TestParamInfo<TypeCase> &info) {
        // A minus sign is not allowed in a test name, so a negative configuration becomes "None",
        // as in Pad5KeyboardNone or Pad0Keyboard7.
        return "Pad" + std::to_string(info.param.padLayout) + "Keyboard" +
               (info.param.keyboardConf < 0 ? "None" : std::to_string(info.param.keyboardConf));
    });

// An absent TYPE reads as 0, and 0 is a valid keyboard configuration. A file without [CONFIG]
// therefore selects the keyboard and not joystick mode, though its bindings are still read.
TEST(ControlsFile, MissingTypeSelectsTheFirstKeyboardConfiguration)
{
    TempFolder folder;
    folder.write("c.ini", "[STEER]\r\nJOY=2\r\n");
    CController c;
    c.readControls(folder.file("c.ini"));
    EXPECT_EQ(c.keyboardConf, 0);
    EXPECT_EQ(c.padLayout, 0);
    EXPECT_EQ(c.steer.joy, 2);
    EXPECT_EQ(c.steerLock, 400.0f);
}

// A failed read is not free of effects: it drops pad and keyboard mode and so falls back to
// joystick mode, while bindings, lock and flags keep their values. The model is filled with
// non-default values first so that both halves can be seen.
TEST(ControlsFile, UnreadableFileLeavesJoystickModeAndTheBindings)
{
    TempFolder folder;
    CController c;
    c.padLayout = 3;
    c.steer = {4, 2, 0.0f, 0.0f};
    c.steerLock = 630.0f;
    c.cButtonUse = true;
    CapturedOutput output;
    // The folder "cfg" was never made, so opening the file fails.
    c.readControls(folder.file("cfg/controls.ini"));
    EXPECT_EQ(output.text(), "controller setup load failed\n");
    EXPECT_EQ(c.padLayout, 0);
    EXPECT_EQ(c.keyboardConf, -1);
    expectBinding(c.steer, 4, 2);
    EXPECT_EQ(c.steerLock, 630.0f);
    EXPECT_TRUE(c.cButtonUse);

    // Starts the second failure from keyboard mode, to show that -1 is set by the failed read and
    // was not merely there already.
    c.keyboardConf = 2;
    CapturedOutput again;
    c.readControls(folder.file("c.ini"));
    again.text();
    EXPECT_EQ(c.keyboardConf, -1);
}

// Covers two ways to fail, a folder that does not exist and a target that is itself a folder,
// followed by a success with the same error string.
TEST(ControlsFile, WriteFailureIsReportedAndKeepsTheOldFile)
{
    TempFolder folder;
    ZDirectInput manager;
    CController c;
    c.setJoystickManager(&manager);
    std::string error;
    EXPECT_FALSE(c.writeControls(folder.file("nowhere/controls.ini"), &error));
    // This is the system's own text for a missing path, so the reason for the failure reaches the
    // caller.
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    // The writer does not create missing parent folders.
    EXPECT_FALSE(folder.exists("nowhere"));

    // A folder in the file's place cannot be replaced by the file.
    folder.makeFolder("cfg/controls.ini");
    // Called without the error argument, which is optional. The string therefore still holds the
    // first failure's message, and the check for emptiness below means something.
    EXPECT_FALSE(c.writeControls(folder.file("cfg/controls.ini")));
    ASSERT_TRUE(c.writeControls(folder.file("cfg/other.ini"), &error)) << error;
    EXPECT_TRUE(error.empty()) << "a success clears the last failure";
    EXPECT_EQ(folder.read("cfg/other.ini"), goldenControls("fresh"));
}

// Controls files can be read again while the model is in use, so reading must leave the keyboard's
// ramp values, the steering centre and the throttle's arming untouched. Each is set to a value
// with an exact float form, which allows plain equality.
TEST(ControlsFile, ReadingKeepsTheRunningState)
{
    TempFolder folder;
    folder.write("c.ini", goldenControls("distinctive"));
    CController c;
    c.kbThrottle = 0.5f;
    c.kbBrake = 0.25f;
    c.kbSteer = -0.75f;
    c.steerCentre = 0.125f;
    c.throttleArmed = true;
    c.throttleLast = 0.375f;
    c.readControls(folder.file("c.ini"));
    // Read a second time so that anything added or reset on a repeated load would show, such as a
    // growing list of keyboard configurations.
    c.readControls(folder.file("c.ini"));
    EXPECT_EQ(c.kbThrottle, 0.5f);
    EXPECT_EQ(c.kbBrake, 0.25f);
    EXPECT_EQ(c.kbSteer, -0.75f);
    EXPECT_EQ(c.steerCentre, 0.125f);
    EXPECT_TRUE(c.throttleArmed);
    EXPECT_EQ(c.throttleLast, 0.375f);
    EXPECT_EQ(c.keyboardConfs.size(), 4u);
}

} // namespace

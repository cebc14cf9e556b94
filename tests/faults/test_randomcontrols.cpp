// SPDX-License-Identifier: MIT
// A controls.ini of 1 MB of random bytes: the model reads it and every readout survives, and the
// dialog opens with it, runs its monitor and saves a sound file on OK.
#include "controller/ccontroller.h"
#include "joystick/zdirectinput.h"
#include "tests/support/buttonreadouts.h"
#include "tests/support/dialogfixture.h"

#include <QPushButton>
#include <QTest>
#include <cmath>
#include <random>

namespace {

const size_t megabyte = 1 << 20;

enum class Bytes { Any, NoNul, Tokens };

struct RandomCase {
    const char *name;
    Bytes bytes;
    unsigned seed;
};

void PrintTo(const RandomCase &c, std::ostream *os) { *os << c.name; }

// Pieces of the controls file's own syntax, so that the reader finds sections, keys and numbers.
const char *const tokens[] = {
    "[CONFIG]", "[STEER]", "[THROTTLE]", "[BRAKES]", "[CLUTCH]", "[GLANCE]", "[CBUTTON]", "[GEARUP]",
    "[DRS]",    "[KERS]",  "[STARTER]",  "TYPE",     "JOY",      "AXLE",     "MIN",       "MAX",
    "LOCK",     "FACTOR",  "SCALE",      "BUTTON",   "JOYLEFT",  "WINDOW",   "FF",        "=",
    "=",        "\r\n",    "\n",         "\r",       "[",        "]",        "-",         ".",
    "e",        "nan",     "inf",        "-2",       "0",        "1",        "7",         "99999999999999999999",
    "1e39",     "-1e-45",  " ",          "\t",       "\0"};

std::string randomControls(const RandomCase &c)
{
    std::mt19937 random(c.seed);
    std::string text;
    text.reserve(megabyte + 32);
    while (text.size() < megabyte) {
        if (c.bytes == Bytes::Tokens) {
            const char *token = tokens[random() % (sizeof(tokens) / sizeof(tokens[0]))];
            text += *token ? std::string(token) : std::string(1, '\0');
        } else {
            const char byte = static_cast<char>(random() % 256);
            if (c.bytes == Bytes::NoNul && byte == 0)
                continue;
            text += byte;
        }
    }
    text.resize(megabyte);
    return text;
}

// What holds for a model read from any file at all.
void expectSoundModel(CController &model)
{
    EXPECT_TRUE(model.padLayout == 0 || (model.padLayout == 5 && model.keyboardConf == -1)) << model.padLayout;
    EXPECT_TRUE(model.steerFactor >= 0.0f && model.steerFactor <= 1.0f) << model.steerFactor;
    EXPECT_NE(model.steerLock, 0.0f);
    EXPECT_FALSE(model.cButtonUse);
    // Every number read is one the simulator can use.
    for (float value : {model.throttle.min, model.throttle.max, model.brakes.min, model.brakes.max, model.clutch.min,
                        model.clutch.max, model.steerScale, model.steerFactor})
        EXPECT_TRUE(std::isfinite(value)) << value;
    // The pedals read within 0 .. 1; ends at the far edges of the float range may still give no
    // number, which the monitor's bars ignore.
    for (int keys = 0; keys < 4; ++keys) {
        standin::setKeyDown(0x41, keys & 1);
        standin::setKeyDown(0x5A, keys & 2);
        for (float pedal : {model.getThrottle(), model.getBrake(), model.getClutch()})
            EXPECT_FALSE(pedal < 0.0f || pedal > 1.0f) << pedal;
        model.getSteer(1.0f);
        model.getSteer(120.0f);
        readEveryButtonAction(model);
        model.getJoyAxis(model.steer.joy, model.steer.input);
        model.setForce(5000);
        model.sendSteerEscape(1.0f, 2.0f, 3.0f);
    }
    standin::releaseAllKeys();
}

class RandomControls : public DialogTest, public testing::WithParamInterface<RandomCase> {
protected:
    // What a model writes after reading a file in which no section is found.
    std::string writtenAfterAnEmptyFile()
    {
        user.write("empty.ini", "");
        ZDirectInput none;
        CController model;
        model.setJoystickManager(&none);
        model.readControls(user.file("empty.ini"));
        model.writeControls(user.file("empty-written.ini"));
        return user.read("empty-written.ini");
    }

    // A written file reads back to the same file.
    void expectStableFile(const std::string &written)
    {
        user.write("reread.ini", written);
        ZDirectInput none;
        CController model;
        model.setJoystickManager(&none);
        model.readControls(user.file("reread.ini"));
        ASSERT_TRUE(model.writeControls(user.file("rewritten.ini")));
        EXPECT_EQ(user.read("rewritten.ini"), written);
    }
};

TEST_P(RandomControls, TheModelReadsItAndEveryReadoutSurvives)
{
    writeCfg("controls.ini", randomControls(GetParam()));
    ZDirectInput joysticks;
    CController model;
    model.setJoystickManager(&joysticks);
    model.readControls(user.file("Quellport/cfg/controls.ini"));
    expectSoundModel(model);
    model.startForceFeedback();

    ASSERT_TRUE(model.writeControls(user.file("written.ini")));
    const std::string written = user.read("written.ini");
    if (GetParam().bytes != Bytes::Tokens) {
        EXPECT_EQ(written, writtenAfterAnEmptyFile()) << "random bytes hold no section of the file";
    }
    expectStableFile(written);
}

TEST_P(RandomControls, TheDialogOpensWithItAndSavesASoundFile)
{
    writeCfg("controls.ini", randomControls(GetParam()));
    writeCfg("ctype.ini", "[CONFIG]\r\nFILE=CUSTOM..\r\n");
    open();
    for (int i = 0; i < 5; ++i)
        tick();
    expectSoundModel(*dialog->controllerModel());

    QTest::mouseClick(widget<QPushButton>("butOK"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    const std::string written = cfg("controls.ini");
    EXPECT_EQ(written.rfind("[CONFIG]\r\nTYPE=", 0), 0u) << written.substr(0, 40);
    if (GetParam().bytes != Bytes::Tokens) {
        EXPECT_EQ(written, writtenAfterAnEmptyFile());
    }
    expectStableFile(written);
}

INSTANTIATE_TEST_SUITE_P(Faults, RandomControls,
                         testing::Values(RandomCase{"AnyBytes", Bytes::Any, 1},
                                         RandomCase{"NoNulByte", Bytes::NoNul, 2},
                                         RandomCase{"PiecesOfTheFormat", Bytes::Tokens, 3},
                                         RandomCase{"MorePiecesOfTheFormat", Bytes::Tokens, 4}),
                         [](const testing::TestParamInfo<RandomCase> &info) { return std::string(info.param.name); });

} // namespace

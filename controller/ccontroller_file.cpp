// SPDX-License-Identifier: MIT
// The controls file: cfg/controls.ini and the ready-made presets share this format.
#include "controller/ccontroller.h"

#include "joystick/zdirectinput.h"
#include "joystick/zjoystick.h"
#include "settings/nbinireader.h"
#include "settings/settingsfilewriter.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

void writeButton(SettingsFileWriter &out, const char *header, const ControlBinding &binding)
{
    out.print("%s", header);
    out.print("JOY=%d\n", binding.joy);
    out.print("BUTTON=%d\n", binding.input);
}

void writeAxis(SettingsFileWriter &out, const char *header, const ControlBinding &binding)
{
    out.print("%s", header);
    out.print("JOY=%d\n", binding.joy);
    out.print("AXLE=%d\n", binding.input);
    out.print("MIN=%f\n", static_cast<double>(binding.min));
    out.print("MAX=%f\n", static_cast<double>(binding.max));
}

void readButton(const NBINIReader &in, const char *section, ControlBinding &binding)
{
    binding.joy = in.getInt(section, "JOY");
    binding.input = in.getInt(section, "BUTTON");
}

void readAxis(const NBINIReader &in, const char *section, ControlBinding &binding)
{
    binding.joy = in.getInt(section, "JOY");
    binding.input = in.getInt(section, "AXLE");
    binding.min = in.getFloat(section, "MIN");
    binding.max = in.getFloat(section, "MAX");
}

// A device name goes into its CON line as text that cannot change the file's structure: a control
// character could end the line, and an opening bracket with a closing one after it would be found as
// a section header by the reader's search, before the real header of that section.
std::string nameLineText(const std::string &name)
{
    std::string text = name;
    for (char &c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    const std::string::size_type open = text.find('[');
    if (open == std::string::npos || text.find(']', open + 1) == std::string::npos)
        return text;
    for (char &c : text) {
        if (c == '[')
            c = '(';
        else if (c == ']')
            c = ')';
    }
    return text;
}

// The glance values are stored as floats by older presets; they are whole numbers in the model.
int truncated(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<int>(value);
}

} // namespace

bool CController::writeControls(const std::string &path, std::string *error) const
{
    SettingsFileWriter out(path);
    const int type = inputSource(SourceOrder::PadFirst) == InputSource::Pad ? -2 : keyboardConf;
    out.print("[CONFIG]\n");
    out.print("TYPE=%d\n", type);
    out.print("KEYCONF=%d\n", type);
    out.print("\n\n");

    out.print("[CONTROLLERS]\n");
    const int count = joystickManager ? joystickManager->getJoystickCount() : 0;
    for (int i = 0; i < count; ++i) {
        const ZJoystick *joystick = joystickManager->getJoystick(i);
        out.print("CON%d=%s\n", i, joystick ? nameLineText(joystick->name).c_str() : "");
    }

    out.print("\n[STEER]\n");
    out.print("JOY=%d\n", steer.joy);
    out.print("AXLE=%d\n", steer.input);
    out.print(forceFeedback ? "FF=1\n" : "FF=0\n");
    out.print("SCALE=%f\n", static_cast<double>(steerScale));
    out.print("FACTOR=%f\n", static_cast<double>(steerFactor));
    out.print("LOCK=%f\n", static_cast<double>(steerLock));

    writeAxis(out, "\n[THROTTLE]\n", throttle);
    writeAxis(out, "\n[BRAKES]\n", brakes);
    writeAxis(out, "\n[CLUTCH]\n", clutch);

    out.print("\n[CBUTTON]\n");
    out.print("JOY=%d\n", cButton.joy);
    out.print("BUTTON=%d\n", cButton.input);
    out.print("USE=%d\n", cButtonUse ? 1 : 0);

    writeButton(out, "\n[BALANCEUP]\n", balanceUp);
    writeButton(out, "\n[BALANCEDN]\n", balanceDown);
    writeButton(out, "\n[GEARUP]\n", gearUp);
    writeButton(out, "\n[GEARDN]\n", gearDown);
    writeButton(out, "\n[PADDLEUP]\n", paddleUp);
    writeButton(out, "\n[PADDLEDN]\n", paddleDown);

    out.print("\n[GLANCE]\n");
    out.print("JOYLEFT=%d\n", glanceJoyLeft);
    out.print("JOYRIGHT=%d\n", glanceJoyRight);
    out.print("BUTTONLEFT=%d\n", glanceButtonLeft);
    out.print("BUTTONRIGHT=%d\n", glanceButtonRight);
    out.print("WINDOW=%d\n", glanceWindow ? 1 : 0);
    out.print("\n");

    writeButton(out, "\n[DRS]\n", drs);
    writeButton(out, "\n[KERS]\n", kers);
    out.print("\n");
    // STARTER, VIRTUALNEXT and VIRTUALACTION come only from presets and are not written back.
    return out.commit(error);
}

void CController::readControls(const std::string &path)
{
    // Joystick mode unless the file says otherwise, also when it cannot be read.
    keyboardConf = -1;
    padLayout = 0;

    NBINIReader in;
    in.load(path);
    if (!in.loaded) {
        std::printf("controller setup load failed\n");
        std::fflush(stdout);
        return;
    }

    const int type = in.getInt("CONFIG", "TYPE");
    if (type == -2) {
        keyboardConf = -1;
        padLayout = 5;
    } else {
        keyboardConf = type;
    }

    steer.joy = in.getInt("STEER", "JOY");
    steer.input = in.getInt("STEER", "AXLE");
    forceFeedback = in.getInt("STEER", "FF") != 0;
    const int lock = in.getInt("STEER", "LOCK");
    steerLock = lock == 0 ? 400.0f : static_cast<float>(lock);

    readAxis(in, "THROTTLE", throttle);
    readAxis(in, "BRAKES", brakes);
    readAxis(in, "CLUTCH", clutch);

    readButton(in, "GEARUP", gearUp);
    readButton(in, "GEARDN", gearDown);
    readButton(in, "PADDLEUP", paddleUp);
    readButton(in, "BALANCEUP", balanceUp);
    readButton(in, "BALANCEDN", balanceDown);
    readButton(in, "PADDLEDN", paddleDown);
    readButton(in, "CBUTTON", cButton);
    cButtonUse = false;
    readButton(in, "VIRTUALNEXT", virtualNext);
    readButton(in, "VIRTUALACTION", virtualAction);

    steerScale = in.getFloat("STEER", "SCALE");
    steerFactor = in.getFloat("STEER", "FACTOR");
    if (steerFactor > 1.0f)
        steerFactor = 1.0f;
    if (!(steerFactor >= 0.0f))
        steerFactor = 0.0f;

    glanceButtonLeft = truncated(in.getFloat("GLANCE", "BUTTONLEFT"));
    glanceJoyLeft = truncated(in.getFloat("GLANCE", "JOYLEFT"));
    glanceButtonRight = truncated(in.getFloat("GLANCE", "BUTTONRIGHT"));
    glanceJoyRight = truncated(in.getFloat("GLANCE", "JOYRIGHT"));
    glanceWindow = in.getInt("GLANCE", "WINDOW") != 0;

    readButton(in, "STARTER", starter);
    readButton(in, "DRS", drs);
    readButton(in, "KERS", kers);
}

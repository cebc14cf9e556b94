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

// The index of a CON line ("CON" and up to nine digits before its "="), or -1.
int controllerLineIndex(const std::string &line, std::string::size_type equals)
{
    if (line.compare(0, 3, "CON") != 0 || equals <= 3 || equals > 12)
        return -1;
    int index = 0;
    for (std::string::size_type i = 3; i < equals; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return -1;
        index = index * 10 + (line[i] - '0');
    }
    return index;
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

// A device name goes into its CON line as text that cannot change the file's structure: a control
// character could end the line, and an opening bracket with a closing one after it would be found as
// a section header by the reader's search, before the real header of that section.
std::string CController::controllerLineName(const std::string &name)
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

// Line by line, as the writer wrote them: the section runs from its first header to the next
// header line, and a name (which holds no line end) runs to the end of its line. The first line
// of an index counts, as the reader takes the first occurrence of a key.
std::map<int, std::string> CController::readControllerNames(const std::string &fileText)
{
    std::map<int, std::string> names;
    // The reader's text ends at the first NUL.
    const std::string text(fileText.c_str());
    bool inside = false;
    for (std::string::size_type start = 0; start < text.size();) {
        std::string::size_type end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[') {
            if (inside)
                break;
            inside = line == "[CONTROLLERS]";
            continue;
        }
        const std::string::size_type equals = line.find('=');
        const int index = inside && equals != std::string::npos ? controllerLineIndex(line, equals) : -1;
        if (index >= 0)
            names.emplace(index, line.substr(equals + 1));
    }
    return names;
}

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
        out.print("CON%d=%s\n", i, joystick ? controllerLineName(joystick->name).c_str() : "");
    }

    for (const DrivingAction &action : drivingActions) {
        if (action.quirks & DrivingAction::PresetOnly)
            continue;
        if (action.quirks & DrivingAction::AfterGlance)
            writeGlance(out);
        writeSection(out, action);
    }
    out.print("\n");
    return out.commit(error);
}

void CController::writeSection(SettingsFileWriter &out, const DrivingAction &action) const
{
    const ControlBinding &binding = this->*action.binding;
    out.print("\n[%s]\n", action.section);
    out.print("JOY=%d\n", binding.joy);
    out.print(action.kind == DrivingAction::Button ? "BUTTON=%d\n" : "AXLE=%d\n", binding.input);
    switch (action.kind) {
    case DrivingAction::Steering:
        out.print(forceFeedback ? "FF=1\n" : "FF=0\n");
        out.print("SCALE=%f\n", static_cast<double>(steerScale));
        out.print("FACTOR=%f\n", static_cast<double>(steerFactor));
        out.print("LOCK=%f\n", static_cast<double>(steerLock));
        break;
    case DrivingAction::Pedal:
        out.print("MIN=%f\n", static_cast<double>(binding.min));
        out.print("MAX=%f\n", static_cast<double>(binding.max));
        break;
    case DrivingAction::Button:
        if (action.quirks & DrivingAction::UseWrittenNeverRead)
            out.print("USE=%d\n", cButtonUse ? 1 : 0);
        break;
    }
}

void CController::writeGlance(SettingsFileWriter &out) const
{
    out.print("\n[GLANCE]\n");
    out.print("JOYLEFT=%d\n", glanceJoyLeft);
    out.print("JOYRIGHT=%d\n", glanceJoyRight);
    out.print("BUTTONLEFT=%d\n", glanceButtonLeft);
    out.print("BUTTONRIGHT=%d\n", glanceButtonRight);
    out.print("WINDOW=%d\n", glanceWindow ? 1 : 0);
    out.print("\n");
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

    for (const DrivingAction &action : drivingActions)
        readSection(in, action);
    readGlance(in);
}

// Each key is found by the reader wherever it stands in its section, so the order of reading
// does not matter; an absent key reads as 0.
void CController::readSection(const NBINIReader &in, const DrivingAction &action)
{
    ControlBinding &binding = this->*action.binding;
    binding.joy = in.getInt(action.section, "JOY");
    binding.input = in.getInt(action.section, action.kind == DrivingAction::Button ? "BUTTON" : "AXLE");
    switch (action.kind) {
    case DrivingAction::Steering: {
        forceFeedback = in.getInt(action.section, "FF") != 0;
        const int lock = in.getInt(action.section, "LOCK");
        steerLock = lock == 0 ? 400.0f : static_cast<float>(lock);
        steerScale = in.getFloat(action.section, "SCALE");
        steerFactor = in.getFloat(action.section, "FACTOR");
        if (steerFactor > 1.0f)
            steerFactor = 1.0f;
        if (!(steerFactor >= 0.0f))
            steerFactor = 0.0f;
        break;
    }
    case DrivingAction::Pedal:
        binding.min = in.getFloat(action.section, "MIN");
        binding.max = in.getFloat(action.section, "MAX");
        break;
    case DrivingAction::Button:
        if (action.quirks & DrivingAction::UseWrittenNeverRead)
            cButtonUse = false;
        break;
    }
}

void CController::readGlance(const NBINIReader &in)
{
    glanceButtonLeft = truncated(in.getFloat("GLANCE", "BUTTONLEFT"));
    glanceJoyLeft = truncated(in.getFloat("GLANCE", "JOYLEFT"));
    glanceButtonRight = truncated(in.getFloat("GLANCE", "BUTTONRIGHT"));
    glanceJoyRight = truncated(in.getFloat("GLANCE", "JOYRIGHT"));
    glanceWindow = in.getInt("GLANCE", "WINDOW") != 0;
}

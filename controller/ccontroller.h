// SPDX-License-Identifier: MIT
#pragma once

#include "controller/controlbinding.h"
#include "controller/drivingaction.h"
#include "controller/keyboardconf.h"

#include <map>
#include <string>
#include <vector>

class NBINIReader;
class SettingsFileWriter;
class ZDirectInput;

// The controller model: for every driving action, where it comes from (a joystick axis or button,
// the first XInput pad, or one of the built-in keyboard configurations), the pedal calibration, and
// the readout of the action's present value. The three sources: pad mode is padLayout 1..5 with
// keyboardConf -1, keyboard mode keyboardConf 0..3 with padLayout 0, joystick mode both unset;
// inputSource() is the one answer every readout and the controls file ask for.
// The bindings are public: the configuration dialog assigns them.
class CController {
public:
    enum class InputSource { Joystick, Keyboard, Pad };

    CController();
    virtual ~CController();
    CController(const CController &) = delete;
    CController &operator=(const CController &) = delete;

    // The manager outlives the model and is not owned; readouts and writeControls need it.
    void setJoystickManager(ZDirectInput *manager);
    void addKeyboardConfs();
    // -1 -> 0 -> 1 -> 2 -> 3 -> -1
    void nextKeyboardConf();

    // Which source answers when both a keyboard configuration and a pad layout are set, which no
    // controls file gives: the keyboard for every readout, but the pad for its own buttons of the
    // gears, the starter and the d-pad, and for the controls file's TYPE (-2 for any pad layout).
    enum class SourceOrder { KeyboardFirst, PadFirst };
    // The one answer to which source drives the readouts: a keyboard configuration while
    // keyboardConf is set (one the model does not have reads as keys released), the pad while
    // padLayout is set, else the joystick bindings; in the order given.
    InputSource inputSource(SourceOrder order = SourceOrder::KeyboardFirst) const;

    // The controls file. writeControls returns whether the file was written; `error`, when given,
    // says why not, and is empty after a success.
    bool writeControls(const std::string &path, std::string *error = nullptr) const;
    void readControls(const std::string &path);
    // The CONTROLLERS section, which readControls ignores: the name of the joystick at each index
    // when the file was written, as its CON line holds it (controllerLineName of the device's own).
    static std::map<int, std::string> readControllerNames(const std::string &fileText);
    static std::string controllerLineName(const std::string &name);

    virtual bool getPaddleUp();
    virtual bool getPaddleDown();
    virtual bool getGearDown();
    virtual bool getGearUp();
    virtual bool getBalanceUp();
    virtual bool getBalanceDown();
    virtual bool getCButton();
    virtual float getBrake();
    virtual float getThrottle();
    virtual float getJoyAxis(int joy, int axis);
    // speed only matters for keyboard steering, which gets slower and narrower above 10.
    virtual float getSteer(float speed);
    virtual bool getStarter();

    bool getDRS();
    bool getKERS();
    // A button action with no key and no pad button: its joystick button, released in keyboard
    // mode. DRS and KERS read so.
    bool joystickButtonOutsideKeyboardMode(const ControlBinding &binding) const;
    float getClutch();
    // True once per press of the pad's d-pad up (layout 1 only).
    bool getVirtualNext();
    // 1 when the pad's d-pad down goes down, -1 when it comes up, else 0 (layout 1 only).
    int getVirtualAction();
    void startForceFeedback();
    // force in -10000..10000, 10000 being full; values outside are clamped to that range.
    void setForce(int force);
    // A device-specific escape to the steering joystick; 0 when there is none to send it to.
    int sendSteerEscape(float p1, float p2, float p3);

    // 0: no pad; 1..5: the pad layout in use.
    int padLayout;
    std::vector<KeyboardConf> keyboardConfs;
    ZDirectInput *joystickManager;
    ControlBinding drs;
    ControlBinding kers;
    ControlBinding throttle;
    ControlBinding steer;
    ControlBinding brakes;
    ControlBinding clutch;
    ControlBinding cButton;
    ControlBinding gearUp;
    ControlBinding gearDown;
    ControlBinding paddleUp;
    ControlBinding paddleDown;
    ControlBinding balanceUp;
    ControlBinding balanceDown;
    ControlBinding starter;
    ControlBinding virtualNext;
    ControlBinding virtualAction;
    // Added to the joystick steering value; Ctrl makes the present wheel position the centre.
    float steerCentre;
    bool forceFeedback;
    float pedalDeadzone;
    float steerScale;
    float steerFactor;
    int glanceButtonLeft;
    int glanceJoyLeft;
    int glanceButtonRight;
    int glanceJoyRight;
    bool glanceWindow;
    // Index into keyboardConfs; -1: none.
    int keyboardConf;
    float kbThrottle;
    float kbBrake;
    float kbSteer;
    float kbSteerGain;
    // The joystick throttle reads 0 until its axis has been seen to move between two readouts, so a
    // pedal that rests off its calibrated minimum does not rev the engine when the model starts.
    bool throttleArmed;
    float throttleLast;
    bool cButtonUse;
    float steerLock;
    int mouseSpan;

private:
    void writeSection(SettingsFileWriter &out, const DrivingAction &action) const;
    void readSection(const NBINIReader &in, const DrivingAction &action);
    void writeGlance(SettingsFileWriter &out) const;
    void readGlance(const NBINIReader &in);

    // The active keyboard configuration, or null when keyboardConf is no valid index.
    const KeyboardConf *activeKeyboardConf() const;
    bool joystickButton(const ControlBinding &binding) const;
    bool balanceButton(unsigned short padMask, const ControlBinding &binding) const;
    // 0 when the binding's calibration has no range.
    float pedalValue(const ControlBinding &binding);
};

// Every driving action of the model, in the order of the controls file. A row binds one member
// above; an action added here is read, written, assigned and monitored with the others.
inline const DrivingAction drivingActions[] = {
    // section, kind, binding, radio, bar, mirror bar, left bar, right bar, light, readout, quirks
    {"STEER", DrivingAction::Steering, &CController::steer, "radSteer", "prgCustomSteer", nullptr, "prgSteerLeft",
     "prgSteerRight", nullptr, [](CController &m) { return m.getSteer(1.0f); }, DrivingAction::NoQuirk},
    {"THROTTLE", DrivingAction::Pedal, &CController::throttle, "radGas", "prgGas", "prgCustomGas", nullptr, nullptr,
     nullptr, [](CController &m) { return m.getThrottle(); }, DrivingAction::NoQuirk},
    {"BRAKES", DrivingAction::Pedal, &CController::brakes, "radBrake", "prgBrake", "prgCustomBrake", nullptr, nullptr,
     nullptr, [](CController &m) { return m.getBrake(); }, DrivingAction::NoQuirk},
    {"CLUTCH", DrivingAction::Pedal, &CController::clutch, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
     [](CController &m) { return m.getClutch(); }, DrivingAction::NoQuirk},
    {"CBUTTON", DrivingAction::Button, &CController::cButton, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
     [](CController &m) { return m.getCButton() ? 1.0f : 0.0f; }, DrivingAction::UseWrittenNeverRead},
    {"BALANCEUP", DrivingAction::Button, &CController::balanceUp, "radBrakeBalanceUP", nullptr, nullptr, nullptr,
     nullptr, "butCustomBB_UP", [](CController &m) { return m.getBalanceUp() ? 1.0f : 0.0f; }, DrivingAction::NoQuirk},
    {"BALANCEDN", DrivingAction::Button, &CController::balanceDown, "radBrakeBalanceDN", nullptr, nullptr, nullptr,
     nullptr, "butCustomBB_DN", [](CController &m) { return m.getBalanceDown() ? 1.0f : 0.0f; },
     DrivingAction::NoQuirk},
    {"GEARUP", DrivingAction::Button, &CController::gearUp, "radGearUP", "prgGearUp", nullptr, nullptr, nullptr,
     "butCustomGearUP", [](CController &m) { return m.getGearUp() ? 1.0f : 0.0f; }, DrivingAction::NoQuirk},
    {"GEARDN", DrivingAction::Button, &CController::gearDown, "radGearDN", "prgGearDn", nullptr, nullptr, nullptr,
     "butCustomGearDN", [](CController &m) { return m.getGearDown() ? 1.0f : 0.0f; }, DrivingAction::NoQuirk},
    {"PADDLEUP", DrivingAction::Button, &CController::paddleUp, "radGearUP", nullptr, nullptr, nullptr, nullptr,
     nullptr, [](CController &m) { return m.getPaddleUp() ? 1.0f : 0.0f; }, DrivingAction::NoQuirk},
    {"PADDLEDN", DrivingAction::Button, &CController::paddleDown, "radGearDN", nullptr, nullptr, nullptr, nullptr,
     nullptr, [](CController &m) { return m.getPaddleDown() ? 1.0f : 0.0f; }, DrivingAction::NoQuirk},
    {"DRS", DrivingAction::Button, &CController::drs, "radDRS", "prgDRS", nullptr, nullptr, nullptr, "butCustomDRS",
     [](CController &m) { return m.getDRS() ? 1.0f : 0.0f; }, DrivingAction::AfterGlance},
    {"KERS", DrivingAction::Button, &CController::kers, "radKers", "prgKers", nullptr, nullptr, nullptr,
     "butCustomKers", [](CController &m) { return m.getKERS() ? 1.0f : 0.0f; }, DrivingAction::NoQuirk},
    {"STARTER", DrivingAction::Button, &CController::starter, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
     [](CController &m) { return m.getStarter() ? 1.0f : 0.0f; }, DrivingAction::PresetOnly},
    {"VIRTUALNEXT", DrivingAction::Button, &CController::virtualNext, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, [](CController &m) { return m.getVirtualNext() ? 1.0f : 0.0f; }, DrivingAction::PresetOnly},
    {"VIRTUALACTION", DrivingAction::Button, &CController::virtualAction, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, [](CController &m) { return static_cast<float>(m.getVirtualAction()); }, DrivingAction::PresetOnly},
};

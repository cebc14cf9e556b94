// SPDX-License-Identifier: MIT
// The joystick library against fakes of DirectInput: the failures and the force-feedback and
// escape paths that SDL cannot produce.
#include "joystick/zdirectinput.h"
#include "platform/sdl/directinputhook.h"
#include "platform/standin.h"
#include "tests/support/capturedoutput.h"
#include "tests/support/fakedirectinput.h"
#include "tests/support/managerinit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using testing::ElementsAre;

namespace {

// One recorded call. The texts are copied into strings, so they stay readable after the caller's
// buffers are gone.
struct MessageBoxCall {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};
// Global because the handler is a plain function and cannot reach the fixture. It outlives a test,
// so SetUp empties it.
std::vector<MessageBoxCall> messageBoxes;

// Answers at once with IDOK, so a message never waits for a user.
int recordMessageBox(HWND owner, const char *text, const char *caption, UINT type)
{
    messageBoxes.push_back({owner, text, caption, type});
    return IDOK;
}

// A made-up handle that is not null. The tests only compare it with what the fakes received, and
// it belongs to no real window.
HWND dialogWindow() { return reinterpret_cast<HWND>(static_cast<intptr_t>(0x5150)); }

class JoystickFake : public testing::Test {
protected:
    // The fakes' settings are globals, so what an earlier test left, such as a failing
    // fakeCreateResult, is reset before the hooks go in.
    void SetUp() override
    {
        messageBoxes.clear();
        fakeDirectInput = &directInput;
        fakeCreateResult = DI_OK;
        fakeCreateCalls = 0;
        standin::setDirectInput8Create(fakeDirectInput8Create);
        standin::setMessageBoxHandler(recordMessageBox);
    }

    // The manager goes first: its destructor still calls the devices and DirectInput, which have
    // to be the fakes at that point.
    void TearDown() override
    {
        manager.reset();
        standin::setDirectInput8Create(nullptr);
        standin::setMessageBoxHandler(nullptr);
        fakeDirectInput = nullptr;
    }

    // Adds a device that the fake enumeration will find, so it has to be called before init. The
    // log name counts only working devices: after one addFailingDevice, the next device is still
    // device0. The reference stays valid when more devices are added, because the vector holds
    // pointers and not the devices themselves.
    FakeDevice &addDevice(const std::string &name, std::vector<FakeAxis> axes = {})
    {
        devices.push_back(std::make_unique<FakeDevice>(log, "device" + std::to_string(devices.size())));
        devices.back()->axes = std::move(axes);
        directInput.devices.push_back({name, devices.back().get()});
        return *devices.back();
    }

    // The null pointer stands for a device that is enumerated but cannot be created.
    void addFailingDevice(const std::string &name) { directInput.devices.push_back({name, nullptr}); }

    // Initialises the manager and returns what it printed.
    std::string init(HINSTANCE instance = nullptr)
    {
        manager = std::make_unique<ZDirectInput>();
        const ManagerInit init = initCapturingOutput(*manager, instance, dialogWindow());
        initResult = init.created;
        return init.output;
    }

    // The log from the first entry that contains `from` on.
    std::vector<std::string> logFrom(const std::string &from) const
    {
        for (size_t i = 0; i < log.calls.size(); ++i) {
            if (log.calls[i].find(from) != std::string::npos)
                return std::vector<std::string>(log.calls.begin() + i, log.calls.end());
        }
        return {};
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // manager goes before the devices it uses, and the log, which the fakes write to, goes last.
    FakeLog log;
    FakeDirectInput directInput{log};
    std::vector<std::unique_ptr<FakeDevice>> devices;
    std::unique_ptr<ZDirectInput> manager;
    bool initResult = false;
};

// The wheel is there to be found, so an empty log at the end shows that nothing was enumerated or
// released after the creation failed.
TEST_F(JoystickFake, FailedCreationShowsTheMessageAndLeavesAnEmptyUsableManager)
{
    addDevice("Wheel");
    fakeCreateResult = static_cast<HRESULT>(0x8007047EL);
    // A handle above 32 bits must appear whole.
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(0x123456789LL));
    std::string output = init(instance);

    EXPECT_FALSE(initResult);
    EXPECT_EQ(output, "");
    ASSERT_EQ(messageBoxes.size(), 1u);
    // 0x123456789 is 4886718345 in decimal. Cut to 32 bits it would read 591751049.
    EXPECT_EQ(messageBoxes[0].text, "Can't create DirectInput object hInstance=4886718345");
    EXPECT_EQ(messageBoxes[0].caption, "Halvex PRO");
    EXPECT_EQ(messageBoxes[0].type, MB_OK);
    // The message has no owner, although init was given the dialog's window.
    EXPECT_EQ(messageBoxes[0].owner, nullptr);
    EXPECT_EQ(fakeCreateInstance, instance);
    EXPECT_EQ(fakeCreateVersion, 0x0800u);

    EXPECT_EQ(manager->getJoystickCount(), 0);
    EXPECT_EQ(manager->getJoystick(0), nullptr);
    EXPECT_TRUE(manager->joysticks.empty());
    // Updating and destroying the manager must both work without a DirectInput object behind it.
    manager->update();
    manager.reset();
    EXPECT_TRUE(log.calls.empty()) << log.calls.front();
}

// The same text with the top bit set: a 64-bit handle printed unsigned would read
// 18446744073709551614 instead of -2.
TEST_F(JoystickFake, NegativeHandleIsFormattedSigned)
{
    fakeCreateResult = DIERR_GENERIC;
    init(reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(-2)));
    ASSERT_EQ(messageBoxes.size(), 1u);
    EXPECT_EQ(messageBoxes[0].text, "Can't create DirectInput object hInstance=-2");
}

// Without init there is no DirectInput object, so the calls and the destructor have to cope with
// nothing at all. The create count of 0 shows that the constructor alone does not ask for one.
TEST_F(JoystickFake, ManagerThatNeverRanInitReleasesNothing)
{
    addDevice("Wheel");
    manager = std::make_unique<ZDirectInput>();
    EXPECT_EQ(manager->getJoystickCount(), 0);
    EXPECT_EQ(manager->getJoystick(0), nullptr);
    manager->update();
    manager.reset();
    EXPECT_EQ(fakeCreateCalls, 0);
    EXPECT_TRUE(log.calls.empty());
}

// A skipped device leaves no gap in the numbering: Pedals is enumerated second but becomes
// joystick 0. The output is compared letter for letter, so the spelling here has to follow the
// printed one.
TEST_F(JoystickFake, DeviceThatCannotBeCreatedIsSkipped)
{
    addFailingDevice("Broken Wheel");
    addDevice("Pedals");
    addDevice("Shifter");
    std::string output = init();

    EXPECT_TRUE(initResult);
    EXPECT_EQ(output, "DirectInput initalized\nJoystick found but creation failed\n");
    EXPECT_EQ(directInput.enumClass, static_cast<DWORD>(DI8DEVCLASS_GAMECTRL));
    EXPECT_EQ(directInput.enumFlags, static_cast<DWORD>(DIEDFL_ATTACHEDONLY));
    ASSERT_EQ(manager->getJoystickCount(), 2);
    EXPECT_EQ(manager->getJoystick(0)->name, "Pedals");
    EXPECT_EQ(manager->getJoystick(0)->device, devices[0].get());
    EXPECT_EQ(manager->getJoystick(1)->name, "Shifter");
    EXPECT_EQ(manager->getJoystick(1)->device, devices[1].get());
}

// Two numberings meet here. The range is set through the object id that the enumeration reports,
// such as 0x502, while axisIds holds the joystick's own axis number, which follows from the kind
// of axis: 5 for RZ.
TEST_F(JoystickFake, SetUpSetsFormatWindowAndTheRangeOfEveryAxis)
{
    FakeDevice &device = addDevice("Wheel", {{GUID_XAxis, 0x102}, {GUID_YAxis, 0x202}, {GUID_RzAxis, 0x502}});
    init();
    ASSERT_EQ(manager->getJoystickCount(), 1);
    ZJoystick *joystick = manager->getJoystick(0);

    EXPECT_EQ(device.format, &c_dfDIJoystick2);
    EXPECT_EQ(device.cooperativeWindow, dialogWindow());
    // DirectInput allows force feedback only with exclusive access, and background access keeps
    // the readings coming while another window is in front.
    EXPECT_EQ(device.cooperativeFlags, static_cast<DWORD>(DISCL_EXCLUSIVE | DISCL_BACKGROUND));
    ASSERT_EQ(device.ranges.size(), 3u);
    const DWORD ids[3] = {0x102, 0x202, 0x502};
    for (int i = 0; i < 3; ++i) {
        // A header of 16 bytes and two 4-byte limits make 24. DirectInput refuses a property whose
        // sizes do not match.
        EXPECT_EQ(device.ranges[i].diph.dwSize, 24u);
        EXPECT_EQ(device.ranges[i].diph.dwHeaderSize, 16u);
        EXPECT_EQ(device.ranges[i].diph.dwObj, ids[i]);
        EXPECT_EQ(device.ranges[i].diph.dwHow, static_cast<DWORD>(DIPH_BYID));
        EXPECT_EQ(device.ranges[i].lMin, -10000);
        EXPECT_EQ(device.ranges[i].lMax, 10000);
    }
    EXPECT_THAT(joystick->axisNames, ElementsAre("X", "Y", "RZ"));
    EXPECT_THAT(joystick->axisIds, ElementsAre(0, 1, 5));
    // The device is set up but not acquired: the first poll acquires it.
    EXPECT_THAT(log.calls, ElementsAre("CreateDevice 0", "device0 SetDataFormat", "device0 SetCooperativeLevel",
                                       "device0 EnumObjects 3", "device0 SetProperty range",
                                       "device0 SetProperty range", "device0 SetProperty range"));
}

// The axes are enumerated out of order on purpose, and the list still comes out by axis number.
// Sliders share one GUID, so they are told apart by their order: the first becomes 6, the second
// 7. The button adds no axis.
TEST_F(JoystickFake, AxisListKeepsAxisNumberOrderAndCountsTwoSliders)
{
    addDevice("Everything", {{GUID_Slider, 0x10},
                             {GUID_RxAxis, 0x20},
                             {GUID_Slider, 0x30},
                             {GUID_ZAxis, 0x40},
                             {GUID_RyAxis, 0x50},
                             {GUID_Button, 0x60}});
    // With a single slider only number 6 appears, and no empty Slider1 is listed.
    addDevice("One slider", {{GUID_Slider, 0x10}});
    init();
    ASSERT_EQ(manager->getJoystickCount(), 2);
    EXPECT_THAT(manager->getJoystick(0)->axisNames, ElementsAre("Z", "RX", "RY", "Slider0", "Slider1"));
    EXPECT_THAT(manager->getJoystick(0)->axisIds, ElementsAre(2, 3, 4, 6, 7));
    EXPECT_THAT(manager->getJoystick(1)->axisNames, ElementsAre("Slider0"));
    EXPECT_THAT(manager->getJoystick(1)->axisIds, ElementsAre(6));
}

// The failure costs only a line of output. The axis setup goes on, the next device is still added,
// and the joystick still reads: 2500 of 10000 gives 0.25.
TEST_F(JoystickFake, CooperativeLevelFailureIsReportedAndTheJoystickStays)
{
    FakeDevice &device = addDevice("Wheel", {{GUID_XAxis, 0x102}});
    device.cooperativeResult = DIERR_GENERIC;
    addDevice("Pedals");
    std::string output = init();
    EXPECT_EQ(output, "DirectInput initalized\nDirect input SetCooperativeLevel failed\n");
    ASSERT_EQ(manager->getJoystickCount(), 2);
    EXPECT_THAT(manager->getJoystick(0)->axisNames, ElementsAre("X"));
    device.deviceState.lX = 2500;
    manager->update();
    EXPECT_FLOAT_EQ(manager->getJoystick(0)->getX(), 0.25f);
}

// The fake keeps X at 10000 and button 4 down throughout, so a zero reading can only come from the
// joystick clearing its own state.
TEST_F(JoystickFake, LostDeviceIsAcquiredAgainAndReadsZero)
{
    FakeDevice &device = addDevice("Wheel", {{GUID_XAxis, 0x102}});
    init();
    ZJoystick *joystick = manager->getJoystick(0);
    device.deviceState.lX = 10000;
    // DirectInput marks a pressed button by the high bit of its byte.
    device.deviceState.rgbButtons[4] = 0x80;
    manager->update();
    ASSERT_FLOAT_EQ(joystick->getX(), 1.0f);

    for (HRESULT lost : {DIERR_NOTACQUIRED, DIERR_INPUTLOST}) {
        // The first result is for the poll that finds the device lost, the second for the retry
        // after Acquire. Since that fails too, GetDeviceState is not called.
        device.pollResults = {lost, lost};
        log.calls.clear();
        manager->update();
        EXPECT_THAT(log.calls, ElementsAre("device0 Poll", "device0 Acquire", "device0 Poll"));
        EXPECT_EQ(joystick->getX(), 0.0f);
        EXPECT_FALSE(joystick->isButtonDown(4));
        DIJOYSTATE2 zero;
        memset(&zero, 0, sizeof(zero));
        // Comparing the whole structure also covers the axes, hats and buttons that no getter is
        // asked for here.
        EXPECT_EQ(memcmp(&joystick->state, &zero, sizeof(zero)), 0);
    }
    // Any other result of Poll reads the state.
    device.pollResults = {DI_NOEFFECT};
    log.calls.clear();
    manager->update();
    // 272 is the size of DIJOYSTATE2. No Acquire appears, and button 4 is down again because the
    // fake held it all along.
    EXPECT_THAT(log.calls, ElementsAre("device0 Poll", "device0 GetDeviceState 272"));
    EXPECT_TRUE(joystick->isButtonDown(4));
}

// Follows one effect through its life: creation, changes of force, restart and release. The log is
// cleared before each stage, so each comparison sees only the calls of its own stage.
TEST_F(JoystickFake, CreatedEffectPassesMagnitudesAndIsReleasedInOrder)
{
    FakeDevice &device = addDevice("Wheel", {{GUID_XAxis, 0x102}});
    FakeEffect effect(log);
    device.effectToCreate = &effect;
    init();
    ZJoystick *joystick = manager->getJoystick(0);

    log.calls.clear();
    CapturedOutput output;
    joystick->createFFEffect();
    EXPECT_EQ(output.text(), "");
    EXPECT_EQ(joystick->effect, &effect);
    // Autocentering is switched off before the effect exists, so the wheel's own spring does not
    // mix with the force.
    EXPECT_THAT(log.calls, ElementsAre("device0 SetProperty autocenter", "device0 CreateEffect", "effect Start"));
    ASSERT_EQ(device.autoCenters.size(), 1u);
    // The 16-byte header and one 4-byte value. With DIPH_DEVICE the object has to be 0, as the
    // property belongs to the whole device.
    EXPECT_EQ(device.autoCenters[0].diph.dwSize, 20u);
    EXPECT_EQ(device.autoCenters[0].diph.dwHeaderSize, 16u);
    EXPECT_EQ(device.autoCenters[0].diph.dwObj, 0u);
    EXPECT_EQ(device.autoCenters[0].diph.dwHow, static_cast<DWORD>(DIPH_DEVICE));
    EXPECT_EQ(device.autoCenters[0].dwData, static_cast<DWORD>(DIPROPAUTOCENTER_OFF));

    const DIEFFECT &created = device.createdWith;
    EXPECT_EQ(created.dwSize, sizeof(DIEFFECT));
    EXPECT_EQ(created.dwFlags, 0x12u);
    EXPECT_EQ(created.dwDuration, INFINITE);
    EXPECT_EQ(created.dwSamplePeriod, 0u);
    EXPECT_EQ(created.dwGain, 10000u);
    EXPECT_EQ(created.dwTriggerButton, 0xFFFFFFFFu);
    EXPECT_EQ(created.dwTriggerRepeatInterval, INFINITE);
    EXPECT_EQ(created.cAxes, 1u);
    // The axis is named by its offset in the data format, not by the object id 0x102 that the
    // range used.
    EXPECT_EQ(device.createdAxis, static_cast<DWORD>(DIJOFS_X));
    EXPECT_EQ(device.createdDirection, 1);
    EXPECT_EQ(created.lpEnvelope, nullptr);
    EXPECT_EQ(created.cbTypeSpecificParams, 4u);
    // The effect is started right after it is created, so it has to begin with no force.
    EXPECT_EQ(device.createdMagnitude, 0);
    EXPECT_EQ(created.dwStartDelay, 0u);

    log.calls.clear();
    // Both ends of the range, zero and a small negative value: each must arrive unscaled and with
    // its sign.
    for (int magnitude : {5000, -10000, 10000, 0, -1})
        joystick->setFFForce(magnitude);
    EXPECT_THAT(effect.magnitudes, ElementsAre(5000, -10000, 10000, 0, -1));
    // The size is computed because DIEFFECT holds pointers and so differs between 32-bit and
    // 64-bit builds.
    const std::string flags = "flags=0x20000140 size=" + std::to_string(sizeof(DIEFFECT)) + " axes=1 direction=1";
    EXPECT_EQ(log.calls.front(), "effect SetParameters 5000 " + flags);
    EXPECT_EQ(log.calls.back(), "effect SetParameters -1 " + flags);
    joystick->startFFEffect();
    EXPECT_EQ(log.calls.back(), "effect Start");

    log.calls.clear();
    // Released here and not in TearDown, because the effect is a local of this test and would be
    // gone by then.
    manager.reset();
    // The force is set to zero and the effect stopped before its release, so the wheel is not left
    // pushing. The effect goes before its device, and the device before DirectInput.
    EXPECT_THAT(log.calls, ElementsAre("effect SetParameters 0 " + flags, "effect Stop", "effect Release",
                                       "device0 Unacquire", "device0 Release", "directinput Release"));
}

// No effectToCreate is set, so the fake device has none to give. The later calls must then reach
// neither the effect nor the device, and the release goes straight to the device.
TEST_F(JoystickFake, EffectThatCannotBeCreatedLeavesNothingToDrive)
{
    addDevice("Pedals", {{GUID_XAxis, 0x102}});
    init();
    ZJoystick *joystick = manager->getJoystick(0);
    CapturedOutput output;
    joystick->createFFEffect();
    EXPECT_EQ(output.text(), "Error creating FF effect\n");
    EXPECT_EQ(joystick->effect, nullptr);
    log.calls.clear();
    joystick->setFFForce(5000);
    joystick->startFFEffect();
    EXPECT_TRUE(log.calls.empty());
    manager.reset();
    EXPECT_THAT(log.calls, ElementsAre("device0 Unacquire", "device0 Release", "directinput Release"));
}

// The driver's result has to come back unchanged, a failure code as well as DI_OK.
TEST_F(JoystickFake, EscapeSendsTheTwentyByteBlockAndPassesTheResultBack)
{
    FakeDevice &device = addDevice("Wheel");
    device.escapeResult = static_cast<HRESULT>(0x80040301L);
    init();
    HRESULT result = manager->getJoystick(0)->sendDeviceEscape(0.5f, -1.25f, 3.0f);
    EXPECT_EQ(result, static_cast<HRESULT>(0x80040301L));
    EXPECT_EQ(device.escape.dwSize, sizeof(DIEFFESCAPE));
    EXPECT_EQ(device.escape.dwCommand, 0u);
    // Five words of 4 bytes: the block's own size, the value 1 and the three floats.
    EXPECT_EQ(device.escape.cbInBuffer, 20u);
    EXPECT_EQ(device.escape.lpvOutBuffer, nullptr);
    EXPECT_EQ(device.escape.cbOutBuffer, 0u);
    EXPECT_EQ(device.escapeBlock[0], 20u);
    EXPECT_EQ(device.escapeBlock[1], 1u);
    const float expected[3] = {0.5f, -1.25f, 3.0f};
    for (int i = 0; i < 3; ++i) {
        float value;
        // The block is kept as whole numbers, so the bits are copied to get the float back. 0.5,
        // -1.25 and 3 are exact in binary, which allows the plain comparison.
        memcpy(&value, &device.escapeBlock[2 + i], sizeof(value));
        EXPECT_EQ(value, expected[i]) << i;
    }
    // A second call on the same joystick shows that the earlier failure is not remembered.
    device.escapeResult = DI_OK;
    EXPECT_EQ(manager->getJoystick(0)->sendDeviceEscape(0, 0, 0), DI_OK);
}

// A joystick can be built without a device. Sending an escape then returns 0 instead of calling
// through the null pointer, and destroying the joystick has nothing to release.
TEST_F(JoystickFake, JoystickWithoutDeviceEscapesNothing)
{
    ZJoystick joystick(nullptr);
    EXPECT_EQ(joystick.sendDeviceEscape(1, 2, 3), 0);
    EXPECT_EQ(joystick.device, nullptr);
    EXPECT_EQ(joystick.effect, nullptr);
    EXPECT_TRUE(joystick.axisNames.empty());
    EXPECT_TRUE(joystick.name.empty());
    // An index below the first button reads as not pressed.
    EXPECT_FALSE(joystick.isButtonDown(-1));
}

} // namespace

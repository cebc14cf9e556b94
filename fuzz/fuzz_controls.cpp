// SPDX-License-Identifier: MIT
// readControls on any file text, then every readout of the model over a few ticks with keys held,
// the clock moving and the cursor anywhere, on a joystick manager that was never initialised (so
// every joystick index names nothing). The model must survive all of it, the pedals must read
// within 0 .. 1, and the file the model writes must read back to the same file.
#include "controller/ccontroller.h"
#include "controller/readoutstate.h"
#include "fuzz/fuzzfile.h"
#include "fuzz/scratchfolder.h"
#include "joystick/zdirectinput.h"
#include "platform/standin.h"
#include "tests/support/buttonreadouts.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <fuzzer/FuzzedDataProvider.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Every key that a keyboard configuration or a readout looks at.
const int keysRead[] = {0x41,       0x5A,         VK_LEFT,       VK_RIGHT,   VK_SPACE,
                        VK_CONTROL, VK_OEM_COMMA, VK_OEM_PERIOD, VK_RBUTTON, VK_LBUTTON};

DWORD clockNow = 0;
DWORD testClock() { return clockNow; }

struct Tick {
    uint16_t keys;
    uint16_t millis;
    int16_t cursorX;
    uint8_t speed;
};

void requirePedal(float value) { require(!(value < 0.0f || value > 1.0f)); }

std::string fileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void readEverything(CController &model, const Tick &tick, int force)
{
    standin::releaseAllKeys();
    for (size_t k = 0; k < sizeof(keysRead) / sizeof(keysRead[0]); ++k)
        standin::setKeyDown(keysRead[k], (tick.keys >> k) & 1);
    standin::setCursorPos(tick.cursorX, 0);
    clockNow += tick.millis;

    model.getSteer(static_cast<float>(tick.speed));
    requirePedal(model.getThrottle());
    requirePedal(model.getBrake());
    requirePedal(model.getClutch());
    readEveryButtonAction(model);
    for (const ControlBinding *axis : {&model.steer, &model.throttle, &model.brakes, &model.clutch})
        model.getJoyAxis(axis->joy, axis->input);
    model.setForce(force);
    require(model.sendSteerEscape(1.0f, 0.5f, 0.25f) == 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // No controller of the machine may take part: the readouts must cope with none.
    setenv("SDL_JOYSTICK_DISABLE_UDEV", "1", 1);
    setenv("SDL_JOYSTICK_HIDAPI", "0", 1);
    standin::setTickSource(testClock);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzFile file;
    static ScratchFolder scratch;
    static const std::string written = scratch.file("controls.ini");
    static const std::string rewritten = scratch.file("controls-again.ini");

    // The ticks come from the input's end, the file is what is left before them.
    FuzzedDataProvider input(data, size);
    clockNow = input.ConsumeIntegral<uint32_t>();
    const int force = input.ConsumeIntegral<int32_t>();
    std::vector<Tick> ticks(input.ConsumeIntegralInRange<int>(1, 4));
    for (Tick &tick : ticks) {
        tick.keys = input.ConsumeIntegral<uint16_t>();
        tick.millis = input.ConsumeIntegral<uint16_t>();
        tick.cursorX = input.ConsumeIntegral<int16_t>();
        tick.speed = input.ConsumeIntegral<uint8_t>();
    }
    const std::vector<uint8_t> bytes = input.ConsumeRemainingBytes<uint8_t>();
    file.set(bytes.data(), bytes.size());
    // The readouts' clocks and latches are the program's, not the model's: each input starts afresh.
    readoutState() = ReadoutState();

    ZDirectInput joysticks;
    CController model;
    model.setJoystickManager(&joysticks);
    model.readControls(file.path());
    model.startForceFeedback();
    for (const Tick &tick : ticks)
        readEverything(model, tick, force);

    require(model.writeControls(written));
    CController again;
    again.setJoystickManager(&joysticks);
    again.readControls(written);
    require(again.writeControls(rewritten));
    require(fileBytes(written) == fileBytes(rewritten));
    return 0;
}

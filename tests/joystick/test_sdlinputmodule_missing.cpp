// SPDX-License-Identifier: MIT
// The program's entry points into the joystick stand-ins with no module beside the program: as
// without SDL, DirectInput cannot be created and no pad is connected, and the loader says why.
#include "platform/directinput.h"
#include "platform/win32.h"
#include "platform/xinput.h"
#include "tests/support/capturedoutput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string programFolder()
{
    char program[4096];
    const DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    const std::string path(program, length);
    return path.substr(0, path.rfind('/') + 1);
}

TEST(SdlInputModuleMissing, DirectInputFailsAndTheLoaderSaysWhyOnce)
{
    CapturedOutput errors(stderr);
    LPVOID object = &object;
    EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &object, nullptr), DIERR_GENERIC);
    EXPECT_EQ(object, nullptr);
    XINPUT_STATE state;
    EXPECT_EQ(XInputGetState(0, &state), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
    EXPECT_EQ(errors.text(), "joystick module not loaded: " + programFolder() +
                                 "libqptsdlinput.so: cannot open shared object file: No such file or directory\n");
}

} // namespace

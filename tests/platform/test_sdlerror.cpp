// SPDX-License-Identifier: MIT
// Why an SDL call failed goes to standard error in SDL's own words; standard output stays the
// program's.
#include "platform/sdl/sdlerror.h"
#include "tests/support/capturedoutput.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(SdlFailure, GoesToStandardErrorWithSdlsReason)
{
    SDL_SetError("Haptic: %s", "device has no motor");
    CapturedOutput standardOutput(stdout);
    CapturedOutput standardError(stderr);
    reportSdlFailure("SDL_HapticOpenFromJoystick");
    const std::string error = standardError.text();
    const std::string output = standardOutput.text();
    EXPECT_EQ(error, "SDL_HapticOpenFromJoystick failed: Haptic: device has no motor\n");
    EXPECT_EQ(output, "");
}

} // namespace

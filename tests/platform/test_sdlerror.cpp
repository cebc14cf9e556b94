// SPDX-License-Identifier: MIT
// Why an SDL call failed goes to standard error in SDL's own words; standard output stays the
// program's.
#include "platform/sdl/sdlerror.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(SdlFailure, GoesToStandardErrorWithSdlsReason)
{
    SDL_SetError("Haptic: %s", "device has no motor");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    reportSdlFailure("SDL_HapticOpenFromJoystick");
    const std::string error = testing::internal::GetCapturedStderr();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(error, "SDL_HapticOpenFromJoystick failed: Haptic: device has no motor\n");
    EXPECT_EQ(output, "");
}

} // namespace

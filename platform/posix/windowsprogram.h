// SPDX-License-Identifier: MIT
#pragma once

// True when the file begins with the "MZ" signature of a Windows program, which starts through Wine.
bool isWindowsProgram(const char *path);

// SPDX-License-Identifier: MIT
// Starting a program file in this process's place, with the decision how it starts made here: on
// Windows the system starts it; elsewhere a Windows program (the simulator is one) goes through
// Wine and any other program is started directly.
#pragma once

#include <string>

// How a start was tried, and why it failed. A program that starts replaces this process, so only
// a failed start gives a result.
struct ProgramStart {
    // None: the file is no program that could start (a folder, say), so nothing was tried.
    enum class Way { None, Directly, ThroughWine };
    Way way = Way::None;
    // Why the program did not start, in words for the user.
    std::string reason;
};

// Starts the program file `path`, resolved against the working directory (no search path), with
// its own name as its only argument and this process's environment and working directory. Returns
// only when the program did not start.
ProgramStart startProgram(const char *path);

// Whether the file begins as every Windows program does, with the "MZ" signature.
bool isWindowsProgram(const char *path);

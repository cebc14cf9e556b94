// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

// What a forked child left behind: its exit code (-1 when a signal ended it), the signal, and the
// text it reported.
struct ChildResult {
    int exitCode = -1;
    int signal = 0;
    std::string report;
    // The child was still running at the deadline and was killed.
    bool timedOut = false;
};

// Runs body in a forked child of the test process and waits for it. What body appends to its
// argument comes back as the report; body's result is the exit code. The child ends with _exit, so
// nothing of the test process (its files, its Qt and SDL state) is torn down twice.
ChildResult runInChild(const std::function<int(std::string &report)> &body);
// The same for a body that may never return (a hang is the fault looked for): a child still
// running after timeoutSeconds is killed. The deadline only ends a hang; it is no measure of speed.
ChildResult runInChild(const std::function<int(std::string &report)> &body, int timeoutSeconds);

// In a child running as root: drops to the unprivileged user and group 65534 for good, so that
// file permissions hold again. False when that fails. Does nothing for an ordinary user.
bool dropRootPrivileges();

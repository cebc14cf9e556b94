// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <string>

// What this process writes to standard output or standard error, taken into a file of its own from
// construction until text(); the stream then writes where it wrote before, also when a failed
// assertion leaves the test early.
class CapturedOutput {
public:
    explicit CapturedOutput(FILE *stream = stdout);
    ~CapturedOutput();
    CapturedOutput(const CapturedOutput &) = delete;
    CapturedOutput &operator=(const CapturedOutput &) = delete;

    // Ends the capture and returns what was written; "" once it has ended.
    std::string text();

private:
    FILE *stream;
    int saved = -1;
    std::string path;
};

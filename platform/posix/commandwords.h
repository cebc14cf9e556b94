// SPDX-License-Identifier: MIT
// A command line such as the WINE variable holds, split into its words.
#pragma once

#include <string>
#include <vector>

namespace posix {

struct CommandWords {
    std::vector<std::string> words;
    // Why the line cannot be split ("a quote is not closed"); empty when it can.
    std::string problem;
};

// Splits the line as a shell splits a plain command, and nothing more: blanks (spaces, tabs, line
// ends) part the words; single quotes keep everything up to the next one; double quotes keep
// everything up to the next unescaped one, where a backslash escapes only $ ` " \ and a line end;
// outside quotes a backslash keeps the next character (and a line end after it goes). Nothing is
// expanded and no shell runs: $, *, ~ and the like are characters as any other.
CommandWords splitCommandWords(const std::string &line);

} // namespace posix

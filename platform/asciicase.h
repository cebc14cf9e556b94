// SPDX-License-Identifier: MIT
// Letter case as Windows compares names, whatever the user's language: the ASCII letters fold and
// every other byte stands for itself. A locale's folding would change what matches: in Turkish I
// and i are no pair.
#pragma once

#include <string>

inline char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string asciiUpper(std::string text)
{
    for (char &c : text)
        c = asciiUpper(c);
    return text;
}

// SPDX-License-Identifier: MIT
#pragma once

#include "tests/support/wineprefixfixture.h"

#include <ostream>
#include <string>
#include <vector>

// A Wine prefix in a state that a sound one never is, or one whose registry names a folder in an
// unusual way: what a program in it would see, and what the tool must say.
struct OddWinePrefix {
    const char *name;
    void (*setup)(WinePrefixFixture &prefix);
    // The Documents folder that the prefix gives, with $PREFIX for the prefix's folder; empty
    // when it gives none that can be used.
    std::string folder;
    // Then a part of the reason given for it, in the words of the start-up line.
    std::string problem;
};

inline void PrintTo(const OddWinePrefix &c, std::ostream *os) { *os << c.name; }

// Registry files that are pipes, far too large or no registry files, ".." above the drive's root,
// a drive or a folder linked to a file, to nothing or to itself, and the prefix itself a file.
std::vector<OddWinePrefix> oddWinePrefixes();

// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Points HOME, the XDG folders and TMPDIR of this process into a private folder, so that no test
// or benchmark reaches the real home folder. Called first thing by every test main.
void setUpPrivateEnvironment();

// The private home folder set up above.
std::string privateHome();

// A new folder below the private home, made with its parents: one user folder or installation.
std::string makePrivateFolder(const std::string &relative);

// The private environment for as long as the object lives; its home goes with everything in it
// when the object goes. For the benchmarks, whose runs leave nothing behind.
class PrivateEnvironment {
public:
    PrivateEnvironment() { setUpPrivateEnvironment(); }
    ~PrivateEnvironment();
    PrivateEnvironment(const PrivateEnvironment &) = delete;
    PrivateEnvironment &operator=(const PrivateEnvironment &) = delete;
};

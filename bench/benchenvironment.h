// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// A private home for one benchmark process: HOME, the XDG folders and TMPDIR point into a fresh
// temporary folder, removed with everything in it when the object goes, so no run reads or writes
// the real user's files. SDL sees only the virtual joysticks a benchmark attaches.
class BenchEnvironment {
public:
    BenchEnvironment();
    ~BenchEnvironment();
    BenchEnvironment(const BenchEnvironment &) = delete;
    BenchEnvironment &operator=(const BenchEnvironment &) = delete;

    const std::string &home() const { return root; }
    // A new empty folder below the home, for one user folder or installation.
    std::string makeFolder(const std::string &relative) const;

private:
    std::string root;
};

// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// A fresh folder below the test run's private temporary folder, removed with everything in it
// when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::string &path() const { return root; }
    // path() + "/" + relative
    std::string file(const std::string &relative) const;

    // Creates the parent folders as needed; writes the bytes exactly.
    void write(const std::string &relative, const std::string &bytes) const;
    std::string read(const std::string &relative) const;
    bool exists(const std::string &relative) const;
    void makeFolder(const std::string &relative) const;
    // The names in a folder below path() ("" for path() itself), sorted: what a save left there.
    std::vector<std::string> entries(const std::string &relative = "") const;

private:
    std::string root;
};

// Whole-file helpers for absolute or relative paths.
std::string readFileBytes(const std::string &path);
void writeFileBytes(const std::string &path, const std::string &bytes);
bool pathExists(const std::string &path);

// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

// Reader of every settings file. The whole file is held as one text and every query searches it
// afresh. The search rules are the file format shared with the simulator, odd as some of them are:
// a key is found as plain text anywhere in its section, a missing key answers the whole section,
// and the first section header of a name wins.
class NBINIReader {
public:
    NBINIReader();
    virtual ~NBINIReader();

    // Loads the file, relative to the working directory or absolute. Only a regular file of at most
    // `largestFile` bytes loads: anything else (no file, a folder, pipe, socket or device, a larger
    // file) leaves the text as it was and `loaded` false, and is never waited for.
    void load(const std::string &path);

    // The settings files hold a few hundred bytes; far more than that is no settings file.
    static constexpr std::size_t largestFile = 16 * 1024 * 1024;

    std::string getSection(const std::string &section) const;
    std::string getString(const std::string &section, const std::string &key) const;
    // atoi and atof of getString, in the classic locale whatever the process's locale is. A float
    // that is no finite float (NaN, an infinity, beyond the float range) reads as 0, as when absent.
    int getInt(const std::string &section, const std::string &key) const;
    float getFloat(const std::string &section, const std::string &key) const;

    bool loaded;

private:
    std::string text;
};

// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace posix {

// One registry file of a Wine prefix (user.reg, system.reg) as Wine's server saves it, read without
// Wine: the string values of the keys asked for. Key and value names match regardless of case, as
// in the registry; texts come back as UTF-8.
class WineRegistry {
public:
    struct Value {
        // str(2): a REG_EXPAND_SZ, whose %variables% its reader expands.
        bool expandable;
        std::string text;
    };

    // Reads path and keeps the string values of keys (names relative to the file's root, parts
    // separated by one backslash). False when the file cannot be read or is no registry file of
    // Wine's; a line Wine could not read either (a file cut short) is left out, as Wine leaves it.
    // Only a regular file of at most largestFile is read, and never waited for.
    bool load(const std::string &path, const std::vector<std::string> &keys);

    // Why the last load failed, in words for a message ("it is a named pipe, not a file"); empty
    // when it succeeded or there is no such file.
    const std::string &problem() const { return loadProblem; }

    // About forty times a fresh prefix's system.reg (1.7 MB): room for the keys that many installed
    // programs add, and still a size the tool can hold.
    static constexpr std::size_t largestFile = 64 * 1024 * 1024;

    // The key the file's names are relative to, from its ";; All keys relative to" line, say
    // REGISTRY\User\S-1-5-21-0-0-0-1000; empty when there is none.
    const std::string &root() const { return rootKey; }

    // Null when the key or the value is missing or holds no string.
    const Value *value(const std::string &key, const std::string &name) const;

private:
    void readLine(const char *p, const char *end);

    std::string rootKey;
    std::string loadProblem;
    std::vector<std::string> wanted;
    std::vector<std::string> wantedEscaped;
    std::map<std::string, Value> *current = nullptr;
    std::map<std::string, std::map<std::string, Value>> keysRead;
};

} // namespace posix

// SPDX-License-Identifier: MIT
#pragma once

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
    bool load(const std::string &path, const std::vector<std::string> &keys);

    // The key the file's names are relative to, from its ";; All keys relative to" line, say
    // REGISTRY\User\S-1-5-21-0-0-0-1000; empty when there is none.
    const std::string &root() const { return rootKey; }

    // Null when the key or the value is missing or holds no string.
    const Value *value(const std::string &key, const std::string &name) const;

private:
    void readLine(const char *p, const char *end);

    std::string rootKey;
    std::vector<std::string> wanted;
    std::vector<std::string> wantedEscaped;
    std::map<std::string, Value> *current = nullptr;
    std::map<std::string, std::map<std::string, Value>> keysRead;
};

} // namespace posix

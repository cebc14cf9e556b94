// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

// cfg/lang.ini: the simulator's interface language, 0 Italian, 1 English, 2 German, under the key
// ENGLISH (a code, not a yes/no flag).
class LanguageSettingsFile {
public:
    // The stored code as the INI reader reads it (0 for a missing key or an empty file, any other
    // number as it stands), or nothing when the file cannot be opened.
    std::optional<int> load(const std::string &path) const;

    // Writes the whole file. On failure the old file is untouched and false is returned; `error`,
    // when given, says why not, and is empty after a success.
    bool save(const std::string &path, int code, std::string *error = nullptr) const;
};

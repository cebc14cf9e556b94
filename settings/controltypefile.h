// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

// cfg/ctype.ini: which entry of the dialog's preset list was chosen when the settings were last
// saved, under the key FILE: a preset by its file name less the extension, as bytes, or the custom
// entry.
class ControlTypeFile {
public:
    // The FILE value of section CONFIG as the INI reader finds it, or nothing when the file cannot
    // be opened. The reader's rules stand: a value ends at CR only, and a missing key answers the
    // whole section.
    std::optional<std::string> load(const std::string &path) const;

    // Writes the whole file, the section line and the FILE line. On failure the old file is
    // untouched and false is returned; `error`, when given, says why not, and is empty after a
    // success.
    bool save(const std::string &path, const std::string &entry, std::string *error = nullptr) const;
};

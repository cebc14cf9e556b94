// SPDX-License-Identifier: MIT
#include "settings/languagesettingsfile.h"

#include "settings/nbinireader.h"
#include "settings/settingsfilewriter.h"

std::optional<int> LanguageSettingsFile::load(const std::string &path) const
{
    NBINIReader reader;
    reader.load(path);
    // Without this check an unreadable file would give 0, which is the code for Italian.
    if (!reader.loaded)
        return std::nullopt;
    return reader.getInt("LANGUAGE", "ENGLISH");
}

bool LanguageSettingsFile::save(const std::string &path, int code, std::string *error) const
{
    SettingsFileWriter writer(path);
    writer.print("[LANGUAGE]\n");
    // For German this writes ENGLISH=2; getInt parses what follows the equals sign.
    writer.print("ENGLISH=%d\n", code);
    return writer.commit(error);
}

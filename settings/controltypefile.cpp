// SPDX-License-Identifier: MIT
#include "settings/controltypefile.h"

#include "settings/nbinireader.h"
#include "settings/settingsfilewriter.h"

std::optional<std::string> ControlTypeFile::load(const std::string &path) const
{
    NBINIReader reader;
    reader.load(path);
    // Nothing is returned only when the read fails; a file that was read but lacks the key still
    // yields a string.
    if (!reader.loaded)
        return std::nullopt;
    return reader.getString("CONFIG", "FILE");
}

bool ControlTypeFile::save(const std::string &path, const std::string &entry, std::string *error) const
{
    SettingsFileWriter writer(path);
    // Section and key must match those load asks for.
    writer.print("[CONFIG]\n");
    writer.print("FILE=%s\n", entry.c_str());
    return writer.commit(error);
}

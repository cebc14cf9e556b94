// SPDX-License-Identifier: MIT
#include "settings/videosettingsfile.h"

#include "settings/nbinireader.h"
#include "settings/settingsfilewriter.h"

// Converts between the video settings file and a plain struct of integers. Loading queries an INI
// reader key by key; saving builds the complete text in a writer and commits it once. Neither
// direction checks ranges, so a width of -5 passes through unchanged both ways.
std::optional<VideoSettings> VideoSettingsFile::load(const std::string &path) const
{
    NBINIReader reader;
    reader.load(path);
    // Without this test a file that did not load would look like one whose values are all 0.
    if (!reader.loaded)
        return std::nullopt;
    VideoSettings values;
    values.width = reader.getInt("VIDEO", "RESX");
    values.height = reader.getInt("VIDEO", "RESY");
    values.bpp = reader.getInt("VIDEO", "BPP");
    values.refresh = reader.getInt("VIDEO", "REFRESH");
    // Kept as the raw number: FULLSCREEN=2 loads as 2, and `save` turns it into 1.
    values.fullscreen = reader.getInt("VIDEO", "FULLSCREEN");
    values.antialias = reader.getInt("VIDEO", "ANTIALIAS");
    values.disableReflections = reader.getInt("VIDEO", "DISABLEREFLECTIONS");
    return values;
}

bool VideoSettingsFile::save(const std::string &path, const VideoSettings &values, std::string *error) const
{
    // The order and the fixed values belong to the simulator; a fixed key edited by hand is reset
    // here on purpose.
    SettingsFileWriter writer(path);
    // These calls only collect text, so the old file stays whole until the commit below.
    writer.print("[VIDEO]\n");
    writer.print("INDEX=0\n");
    writer.print("RESX=%d\n", values.width);
    writer.print("RESY=%d\n", values.height);
    writer.print("BPP=%d\n", values.bpp);
    writer.print("REFRESH=%d\n", values.refresh);
    writer.print("STEER=0\n");
    writer.print("VSYNC=0\n");
    writer.print("FULLSCREEN=%d\n", values.fullscreen ? 1 : 0);
    writer.print("FARPLANE=1000\n");
    writer.print("CAPFPS=-1\n");
    writer.print("TEXQUALITY=4\n");
    writer.print("LODPOLICY=200\n");
    writer.print("ANTIALIAS=%d\n", values.antialias);
    writer.print("AAQUALITY=0\n");
    writer.print("REMOTESHDW=1\n");
    writer.print("CARSHADOWS=2\n");
    writer.print("DISABLEREFLECTIONS=%d\n", values.disableReflections ? 1 : 0);
    // The one step that can report failure; its reason goes straight to the caller's `error`,
    // which may be null.
    return writer.commit(error);
}

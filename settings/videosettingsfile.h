// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

// The seven values of cfg/video.ini that the user chooses; the file's other keys are fixed.
struct VideoSettings {
    int width = 0;
    int height = 0;
    int bpp = 0;
    int refresh = 0;
    int fullscreen = 0;
    int antialias = 0;
    int disableReflections = 0;
};

// cfg/video.ini, which the simulator reads at its start. Its existence is also the launcher's
// first-run marker, so it is written only on request, never as a side effect of reading.
class VideoSettingsFile {
public:
    // The seven values, or nothing when the file cannot be opened. A missing key reads as the
    // INI reader gives it (0).
    std::optional<VideoSettings> load(const std::string &path) const;

    // Writes the whole file: the seven values and the keys the tool always resets. On failure the
    // old file is untouched and false is returned; `error`, when given, says why as the settings
    // file writer does.
    bool save(const std::string &path, const VideoSettings &values, std::string *error = nullptr) const;
};

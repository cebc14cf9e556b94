// SPDX-License-Identifier: MIT
#pragma once

#include "config_dialog/displaymode.h"

#include <QString>
#include <vector>

// The display adapter's modes that the simulator can use: at least 640 x 600 with 16 bits or more,
// each once, in the driver's order. Built once; it does not follow later display changes.
class DisplayModeList {
public:
    // Enumerates the current display device's modes. When none passes the filter, the list holds
    // the current mode alone, so that the dialog always has a real mode to write; it is empty only
    // when even that cannot be had.
    DisplayModeList();

    int count() const { return static_cast<int>(modes.size()); }
    // index must be in 0 .. count() - 1.
    const DisplayMode &at(int index) const { return modes[static_cast<size_t>(index)]; }
    // The index of the first mode equal in all four values, or -1.
    int find(int width, int height, int bpp, int refresh) const;

private:
    std::vector<DisplayMode> modes;
};

// The text of the mode's entry in the resolution list, for example "1024x768x32bpp @ 60".
QString displayModeText(const DisplayMode &mode);

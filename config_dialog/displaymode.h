// SPDX-License-Identifier: MIT
#pragma once

// One screen mode as the display driver lists it.
struct DisplayMode {
    int width = 0;
    int height = 0;
    int refresh = 0;
    int bpp = 0;

    bool operator==(const DisplayMode &other) const
    {
        return width == other.width && height == other.height && refresh == other.refresh && bpp == other.bpp;
    }
    bool operator!=(const DisplayMode &other) const { return !(*this == other); }
};

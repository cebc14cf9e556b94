// SPDX-License-Identifier: MIT
#include "config_dialog/displaymodelist.h"

#include "platform/win32.h"

namespace {

// Fills mode for the current display device. The result is false once modeNumber is past the last
// mode, which is what ends the constructor's loop.
bool askDisplayMode(DWORD modeNumber, DEVMODEW &mode)
{
    mode = DEVMODEW();
    // Windows requires dmSize to be set before the call.
    mode.dmSize = sizeof(DEVMODEW);
    mode.dmDriverExtra = 0;
    return EnumDisplaySettingsW(nullptr, modeNumber, &mode) != FALSE;
}

DisplayMode toDisplayMode(const DEVMODEW &mode)
{
    DisplayMode result;
    result.width = static_cast<int>(mode.dmPelsWidth);
    result.height = static_cast<int>(mode.dmPelsHeight);
    result.refresh = static_cast<int>(mode.dmDisplayFrequency);
    result.bpp = static_cast<int>(mode.dmBitsPerPel);
    return result;
}

} // namespace

DisplayModeList::DisplayModeList()
{
    DEVMODEW mode;
    for (DWORD n = 0; askDisplayMode(n, mode); ++n) {
        // The driver's values are unsigned; compared as such, a huge value is not "small".
        if (mode.dmPelsWidth < 640 || mode.dmPelsHeight < 600 || mode.dmBitsPerPel < 16)
            continue;
        const DisplayMode kept = toDisplayMode(mode);
        // Compared after conversion, since driver modes that differ only in fields DisplayMode
        // drops, such as scaling, become duplicates here.
        if (find(kept.width, kept.height, kept.bpp, kept.refresh) < 0)
            modes.push_back(kept);
    }
    // This fallback skips the size filter: a current mode of 800x480 fails the 600-line minimum
    // above but is still listed.
    if (modes.empty() && askDisplayMode(ENUM_CURRENT_SETTINGS, mode))
        modes.push_back(toDisplayMode(mode));
}

int DisplayModeList::find(int width, int height, int bpp, int refresh) const
{
    for (size_t i = 0; i < modes.size(); ++i) {
        const DisplayMode &m = modes[i];
        // The match is exact, so a stored 59 Hz does not find a 60 Hz mode.
        if (m.width == width && m.height == height && m.bpp == bpp && m.refresh == refresh)
            return static_cast<int>(i);
    }
    return -1;
}

QString displayModeText(const DisplayMode &mode)
{
    return QString::asprintf("%dx%dx%dbpp @ %d", mode.width, mode.height, mode.bpp, mode.refresh);
}

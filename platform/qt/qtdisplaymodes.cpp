// SPDX-License-Identifier: MIT
#include "platform/qt/qtdisplaymodes.h"

#include "platform/standin.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>
#include <xcb/randr.h>
#include <xcb/xcb.h>

namespace {

// Answers display mode queries in DEVMODEW form, from RandR over Qt's X11 connection or, without
// that, from Qt's screens. displayModeFromQt is the entry: the current settings are read afresh
// through readCurrentMode, while a numbered mode comes from listedModes, which mode number 0
// refills through readModes. An enumeration therefore has to start at 0. A RandrOutput lives for
// one query and frees its server replies when it ends. Both sources deliver a Mode, which is
// copied into the caller's structure at the end.
struct Mode {
    DWORD width;
    DWORD height;
    DWORD bpp;
    // In whole hertz; 0 when the rate cannot be worked out.
    DWORD refresh;
};

// What one enumeration lists, read when it asks for mode 0: one round trip per enumeration, and
// a display change between two dialogs is seen by the second.
std::vector<Mode> listedModes;

// A 24-bit-deep screen keeps its pixels in 32 bits, which is what Windows reports as the depth.
DWORD bitsPerPixel(int depth) { return depth == 24 ? 32 : static_cast<DWORD>(depth); }

// The rate is the pixel clock divided by the pixels of one frame, blanking included: 148500000 /
// (2200 * 1125) gives 60.
int refreshFromTimings(const xcb_randr_mode_info_t &mode)
{
    double frameLines = mode.vtotal;
    // A double-scan mode draws each line twice, so a frame takes twice the time.
    if (mode.mode_flags & XCB_RANDR_MODE_FLAG_DOUBLE_SCAN)
        frameLines *= 2;
    // An interlaced mode sends half the lines per field, and the rate counts fields: 74250000 /
    // (2200 * 562.5) gives 60, not 30.
    if (mode.mode_flags & XCB_RANDR_MODE_FLAG_INTERLACE)
        frameLines /= 2;
    // A mode without timings would divide by zero below.
    if (mode.htotal == 0 || frameLines <= 0)
        return 0;
    return static_cast<int>(std::lround(mode.dot_clock / (mode.htotal * frameLines)));
}

// Owns one XCB reply, which XCB allocates with malloc and leaves to the caller to free. Copying is
// deleted because two owners would free the same reply; ownership moves by assigning to or
// swapping the public pointer.
template <typename Reply> struct Freed {
    Reply *reply;
    explicit Freed(Reply *r) : reply(r) {}
    ~Freed() { std::free(reply); }
    Freed(const Freed &) = delete;
    Freed &operator=(const Freed &) = delete;
    Reply *operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

// The connection belongs to Qt and must not be closed here. Null before the application object
// exists or when Qt does not run on X11.
xcb_connection_t *x11Connection()
{
    if (!qGuiApp)
        return nullptr;
    // Exists on the offscreen platform too, with no connection behind it.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The primary output of the first screen with the screen's resources, or nothing when the
// server has no usable RandR.
class RandrOutput {
public:
    // An early return leaves output empty, which valid() reports; the other public methods need
    // valid() to be true.
    explicit RandrOutput(xcb_connection_t *connection) : connection(connection), resources(nullptr), output(nullptr)
    {
        // Asked before any RandR request: XCB shuts the connection down when a request uses an
        // extension the server lacks, and Qt shares this connection. The reply stays XCB's own and
        // is not freed.
        const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_randr_id);
        if (!extension || !extension->present)
            return;
        const xcb_setup_t *setup = xcb_get_setup(connection);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(setup).data;
        if (!screen)
            return;
        bpp = bitsPerPixel(screen->root_depth);
        // The current resources: asking the server to probe the outputs again can take seconds
        // and make screens flicker.
        resources.reply = xcb_randr_get_screen_resources_current_reply(
            connection, xcb_randr_get_screen_resources_current(connection, screen->root), nullptr);
        if (!resources)
            return;
        // With null for the error, a failed request just gives a null reply, handled as no primary
        // output.
        Freed<xcb_randr_get_output_primary_reply_t> primary(xcb_randr_get_output_primary_reply(
            connection, xcb_randr_get_output_primary(connection, screen->root), nullptr));
        const xcb_randr_output_t primaryOutput = primary ? primary->output : XCB_NONE;
        // The primary output is taken even without a CRTC; if it is disconnected, the search below
        // goes on.
        if (primaryOutput != XCB_NONE && choose(primaryOutput))
            return;
        // No primary output set: the first connected output, preferring one that shows a picture.
        const xcb_randr_output_t *outputs = xcb_randr_get_screen_resources_current_outputs(resources.reply);
        const int outputCount = xcb_randr_get_screen_resources_current_outputs_length(resources.reply);
        // The first pass accepts connected outputs that have a CRTC, the second any connected
        // output, so one that is switched off is chosen as the last resort.
        for (bool needCrtc : {true, false})
            for (int i = 0; i < outputCount; ++i)
                if (choose(outputs[i], needCrtc))
                    return;
    }

    bool valid() const { return output.reply != nullptr; }

    // Keeps the output's own order and does not merge entries that share size and rate. Ids
    // without an entry in the screen's resources are left out.
    std::vector<Mode> modes() const
    {
        std::vector<Mode> result;
        const xcb_randr_mode_t *ids = xcb_randr_get_output_info_modes(output.reply);
        const int idCount = xcb_randr_get_output_info_modes_length(output.reply);
        for (int i = 0; i < idCount; ++i)
            if (const xcb_randr_mode_info_t *info = modeInfo(ids[i]))
                result.push_back(Mode{info->width, info->height, bpp, static_cast<DWORD>(refreshFromTimings(*info))});
        return result;
    }

    // Leaves mode untouched when it returns false, which happens when the output shows no picture
    // or the server does not answer; readCurrentMode then asks Qt.
    bool currentMode(Mode &mode) const
    {
        if (output->crtc == XCB_NONE)
            return false;
        Freed<xcb_randr_get_crtc_info_reply_t> crtc(xcb_randr_get_crtc_info_reply(
            connection, xcb_randr_get_crtc_info(connection, output->crtc, resources->config_timestamp), nullptr));
        if (!crtc || crtc->mode == XCB_NONE)
            return false;
        const xcb_randr_mode_info_t *info = modeInfo(crtc->mode);
        // The CRTC's size is the rotated one, as the desktop has it.
        mode = Mode{crtc->width, crtc->height, bpp, info ? static_cast<DWORD>(refreshFromTimings(*info)) : 0};
        return true;
    }

private:
    // Makes a connected candidate the chosen output. A rejected candidate's reply is freed on
    // return.
    bool choose(xcb_randr_output_t candidate, bool needCrtc = false)
    {
        Freed<xcb_randr_get_output_info_reply_t> info(xcb_randr_get_output_info_reply(
            connection, xcb_randr_get_output_info(connection, candidate, resources->config_timestamp), nullptr));
        if (!info || info->connection != XCB_RANDR_CONNECTION_CONNECTED || (needCrtc && info->crtc == XCB_NONE))
            return false;
        // Hands the reply over to the member; the local owner then frees the member's former
        // pointer, which is null here.
        std::swap(output.reply, info.reply);
        return true;
    }

    // The result points into the resources reply, so it is valid as long as this object. Null for
    // an unknown id.
    const xcb_randr_mode_info_t *modeInfo(xcb_randr_mode_t id) const
    {
        const xcb_randr_mode_info_t *infos = xcb_randr_get_screen_resources_current_modes(resources.reply);
        const int infoCount = xcb_randr_get_screen_resources_current_modes_length(resources.reply);
        for (int i = 0; i < infoCount; ++i)
            if (infos[i].id == id)
                return &infos[i];
        return nullptr;
    }

    // Borrowed from Qt.
    xcb_connection_t *connection;
    DWORD bpp = 32;
    Freed<xcb_randr_get_screen_resources_current_reply_t> resources;
    // Stays null until choose accepts an output.
    Freed<xcb_randr_get_output_info_reply_t> output;
};

// Used where RandR gives no answer. A screen of 1280 x 720 with a ratio of 1.5 gives 1920 x 1080,
// and 59.94 Hz becomes 60.
Mode screenMode(const QScreen *screen)
{
    // Qt gives the size in device-independent pixels; the driver counts real ones.
    const QSize size = screen->size() * screen->devicePixelRatio();
    return Mode{static_cast<DWORD>(size.width()), static_cast<DWORD>(size.height()), bitsPerPixel(screen->depth()),
                static_cast<DWORD>(qRound(screen->refreshRate()))};
}

// A usable RandR output settles the list, even an empty one. The fallback has one entry per
// screen, its current mode.
std::vector<Mode> readModes()
{
    if (xcb_connection_t *connection = x11Connection()) {
        RandrOutput output(connection);
        if (output.valid())
            return output.modes();
    }
    std::vector<Mode> modes;
    if (qGuiApp)
        for (const QScreen *screen : QGuiApplication::screens())
            modes.push_back(screenMode(screen));
    return modes;
}

// False only when neither RandR nor a primary Qt screen gives a mode.
bool readCurrentMode(Mode &mode)
{
    if (xcb_connection_t *connection = x11Connection()) {
        RandrOutput output(connection);
        if (output.valid() && output.currentMode(mode))
            return true;
    }
    const QScreen *primary = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!primary)
        return false;
    mode = screenMode(primary);
    return true;
}

bool displayModeFromQt(DWORD modeNumber, DEVMODEW *devMode)
{
    Mode mode;
    if (modeNumber == ENUM_CURRENT_SETTINGS) {
        if (!readCurrentMode(mode))
            return false;
    } else {
        // Later numbers index the list read here, so the modes cannot shift in the middle of an
        // enumeration.
        if (modeNumber == 0)
            listedModes = readModes();
        // Ends the enumeration: with three modes listed, 0 to 2 succeed and 3 returns false.
        if (modeNumber >= listedModes.size())
            return false;
        mode = listedModes[modeNumber];
    }
    devMode->dmPelsWidth = mode.width;
    devMode->dmPelsHeight = mode.height;
    devMode->dmBitsPerPel = mode.bpp;
    devMode->dmDisplayFrequency = mode.refresh;
    devMode->dmDisplayFlags = 0;
    // Names the members that carry a value for the caller; members not assigned above keep what
    // the caller had in them.
    devMode->dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL | DM_DISPLAYFREQUENCY;
    return true;
}

} // namespace

void installQtDisplayModes() { standin::setDisplayModeSource(displayModeFromQt); }

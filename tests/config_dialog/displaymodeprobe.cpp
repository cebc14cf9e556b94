// SPDX-License-Identifier: MIT
// Lists the display modes as the tool sees them on the X server named by DISPLAY, through Qt's
// xcb platform (or the one --platform names): every mode the stand-in enumerates, the current
// mode, then the dialog's list. With --add WIDTH HEIGHT DOTCLOCK HTOTAL VTOTAL FLAGS (repeatable) it first gives the
// server's first connected output those extra modes, so that refresh rates can be checked against timings.
#include "config_dialog/displaymodelist.h"
#include "platform/qt/qtdisplaymodes.h"
#include "platform/win32.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <xcb/randr.h>
#include <xcb/xcb.h>

namespace {

struct ExtraMode {
    uint16_t width, height;
    uint32_t dotClock;
    uint16_t htotal, vtotal;
    uint32_t flags;
};

// Uses a connection of its own, so the tool's reading through Qt's connection sees only what
// the server then holds. The server drops the modes when that connection closes.
bool addModes(xcb_connection_t *connection, const std::vector<ExtraMode> &modes)
{
    if (xcb_connection_has_error(connection))
        return false;
    // Mode creation is a request of RandR 1.2: the client must say that it speaks it.
    std::free(xcb_randr_query_version_reply(connection, xcb_randr_query_version(connection, 1, 3), nullptr));
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_randr_get_screen_resources_current_reply_t *resources = xcb_randr_get_screen_resources_current_reply(
        connection, xcb_randr_get_screen_resources_current(connection, screen->root), nullptr);
    bool added = resources && xcb_randr_get_screen_resources_current_outputs_length(resources) > 0;
    for (size_t i = 0; added && i < modes.size(); ++i) {
        const ExtraMode &m = modes[i];
        const std::string name = "probe" + std::to_string(i);
        xcb_randr_mode_info_t info = {};
        info.width = m.width;
        info.height = m.height;
        info.dot_clock = m.dotClock;
        info.hsync_start = m.width;
        info.hsync_end = m.width;
        info.htotal = m.htotal;
        info.vsync_start = m.height;
        info.vsync_end = m.height;
        info.vtotal = m.vtotal;
        info.name_len = static_cast<uint16_t>(name.size());
        info.mode_flags = m.flags;
        xcb_generic_error_t *createError = nullptr;
        xcb_randr_create_mode_reply_t *created = xcb_randr_create_mode_reply(
            connection,
            xcb_randr_create_mode(connection, screen->root, info, static_cast<uint32_t>(name.size()), name.c_str()),
            &createError);
        std::free(createError);
        if (!created) {
            added = false;
            break;
        }
        const xcb_randr_output_t output = xcb_randr_get_screen_resources_current_outputs(resources)[0];
        xcb_generic_error_t *error =
            xcb_request_check(connection, xcb_randr_add_output_mode_checked(connection, output, created->mode));
        std::free(created);
        if (error) {
            std::free(error);
            added = false;
        }
    }
    std::free(resources);
    return added;
}

void printMode(const char *what, const DEVMODEW &mode)
{
    std::printf("%s %u %u %u %u\n", what, mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel,
                mode.dmDisplayFrequency);
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<ExtraMode> extra;
    std::string platform = "xcb";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--platform") == 0 && i + 1 < argc) {
            platform = argv[++i];
            continue;
        }
        if (std::strcmp(argv[i], "--add") != 0 || i + 6 >= argc) {
            std::fprintf(stderr, "usage: %s [--platform NAME] [--add WIDTH HEIGHT DOTCLOCK HTOTAL VTOTAL FLAGS]...\n",
                         argv[0]);
            return 2;
        }
        auto number = [&](int k) { return static_cast<uint32_t>(std::strtoul(argv[i + k], nullptr, 10)); };
        extra.push_back(ExtraMode{static_cast<uint16_t>(number(1)), static_cast<uint16_t>(number(2)), number(3),
                                  static_cast<uint16_t>(number(4)), static_cast<uint16_t>(number(5)), number(6)});
        i += 6;
    }
    xcb_connection_t *modeOwner = nullptr;
    if (!extra.empty()) {
        modeOwner = xcb_connect(nullptr, nullptr);
        if (!addModes(modeOwner, extra)) {
            std::fprintf(stderr, "could not add the modes\n");
            xcb_disconnect(modeOwner);
            return 3;
        }
    }

    int qtArgc = 3;
    char platformOption[] = "-platform";
    char *qtArgv[] = {argv[0], platformOption, platform.data(), nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    installQtDisplayModes();

    DEVMODEW mode = {};
    mode.dmSize = sizeof(mode);
    for (DWORD n = 0; EnumDisplaySettingsW(nullptr, n, &mode); ++n)
        printMode("mode", mode);
    if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode))
        printMode("current", mode);
    const DisplayModeList list;
    for (int i = 0; i < list.count(); ++i)
        std::printf("entry %s\n", displayModeText(list.at(i)).toUtf8().constData());
    if (modeOwner)
        xcb_disconnect(modeOwner);
    return 0;
}

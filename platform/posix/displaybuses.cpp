// SPDX-License-Identifier: MIT
// What the X display tells of its session bus, asked with a connection of its own before the
// application's exists: a few requests, each answered by the X server alone.
#include "platform/sessionbus.h"

#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// The machine id dbus-launch names its selection after, from where libdbus reads it.
std::string machineId()
{
    for (const char *path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        if (FILE *file = std::fopen(path, "r")) {
            char id[64] = {};
            const bool read = std::fscanf(file, "%63s", id) == 1;
            std::fclose(file);
            if (read)
                return id;
        }
    }
    return std::string();
}

// The selection a running "dbus-launch --autolaunch" holds on the display for this user and
// machine; its owner window carries the bus's address.
std::string autolaunchSelection()
{
    const passwd *user = ::getpwuid(::getuid());
    const std::string machine = machineId();
    if (!user || machine.empty())
        return std::string();
    return std::string("_DBUS_SESSION_BUS_SELECTION_") + user->pw_name + "_" + machine;
}

class Display {
public:
    Display() : connection(xcb_connect(nullptr, nullptr)) {}
    ~Display() { xcb_disconnect(connection); }
    Display(const Display &) = delete;
    Display &operator=(const Display &) = delete;

    bool open() const { return !xcb_connection_has_error(connection); }

    xcb_intern_atom_cookie_t askAtom(const std::string &name) const
    {
        return xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.c_str());
    }

    xcb_atom_t atom(xcb_intern_atom_cookie_t cookie) const
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    // A text property of the window, empty where it has none.
    std::string text(xcb_window_t window, xcb_atom_t property) const
    {
        if (window == XCB_WINDOW_NONE || property == XCB_ATOM_NONE)
            return std::string();
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_STRING, 0, 1024), nullptr);
        std::string value;
        if (reply && reply->format == 8)
            value.assign(static_cast<const char *>(xcb_get_property_value(reply)),
                         static_cast<size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
        return value;
    }

    xcb_window_t owner(xcb_atom_t selection) const
    {
        if (selection == XCB_ATOM_NONE)
            return xcb_window_t(XCB_WINDOW_NONE);
        xcb_get_selection_owner_reply_t *reply =
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
        const xcb_window_t window = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
        std::free(reply);
        return window;
    }

private:
    xcb_connection_t *connection;
};

} // namespace

std::string platform::sessionBusOnDisplay()
{
    const char *display = std::getenv("DISPLAY");
    const std::string selectionName = autolaunchSelection();
    if (!display || !*display || selectionName.empty())
        return std::string();
    const Display x;
    if (!x.open())
        return std::string();
    // Asked both at once; an atom no client has made yet names nothing anyone set.
    const xcb_intern_atom_cookie_t selection = x.askAtom(selectionName);
    const xcb_intern_atom_cookie_t address = x.askAtom("_DBUS_SESSION_BUS_ADDRESS");
    return x.text(x.owner(x.atom(selection)), x.atom(address));
}

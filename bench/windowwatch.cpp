// SPDX-License-Identifier: MIT
#include "bench/windowwatch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xtest.h>

namespace {

// CLOCK_MONOTONIC in nanoseconds, the scale of all times and deadlines here; seconds are widened
// before the multiplication so that the product is computed in 64 bits.
long long nowNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // The 0 is only_if_exists: a name the server does not know yet becomes a new atom. A failed
    // request yields 0, which is no atom.
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, strlen(name), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : 0;
    free(reply);
    return value;
}

} // namespace

WindowWatch::WindowWatch()
{
    connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, so the error has to be asked for, and the
    // destructor still releases the connection.
    if (xcb_connection_has_error(connection)) {
        failure =
            "cannot connect to the X server (xcb error " + std::to_string(xcb_connection_has_error(connection)) + ")";
        return;
    }
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        failure = "the X server has no DAMAGE extension";
        return;
    }
    damageEvent = damage->first_event;
    // The extension expects a client to announce its version before other DAMAGE requests. The
    // reply is fetched only to complete the exchange.
    free(xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
    const xcb_query_extension_reply_t *test = xcb_get_extension_data(connection, &xcb_test_id);
    // A server without XTEST is no failure of the watch; only click depends on it.
    xtest = test && test->present;
    pidAtom = atom(connection, "_NET_WM_PID");
    nameAtom = atom(connection, "_NET_WM_NAME");
    utf8Atom = atom(connection, "UTF8_STRING");
    // Creation, mapping and destruction of every top-level window.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    // Sends the buffered request now, so that the watch does not start only with a later call.
    xcb_flush(connection);
}

WindowWatch::~WindowWatch()
{
    if (connection)
        xcb_disconnect(connection);
}

std::string WindowWatch::property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    // The length counts 32-bit units, so at most 4096 bytes are read. A missing property or one of
    // another type gives an empty string.
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, 1024), nullptr);
    std::string value;
    if (reply && reply->type == type)
        value.assign(static_cast<const char *>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    free(reply);
    return value;
}

// Needs a _NET_WM_PID of exactly four bytes equal to pid, so a window without that property never
// matches. The title is compared as it stands at the time of the call, first in its UTF-8 form,
// then as the older WM_NAME.
bool WindowWatch::belongsTo(xcb_window_t window, pid_t pid, const std::string &title)
{
    const std::string pidValue = property(window, pidAtom, XCB_ATOM_CARDINAL);
    uint32_t owner = 0;
    if (pidValue.size() != sizeof owner)
        return false;
    memcpy(&owner, pidValue.data(), sizeof owner);
    if (owner != static_cast<uint32_t>(pid))
        return false;
    return title.empty() || property(window, nameAtom, utf8Atom) == title ||
           property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == title;
}

void WindowWatch::handle(xcb_generic_event_t *event, pid_t pid, const std::string &title, Shown &shown)
{
    // The top bit only marks events made by SendEvent; without it the type compares equal either
    // way.
    const uint8_t type = event->response_type & 0x7F;
    if (type == XCB_CREATE_NOTIFY) {
        // Watched for damage from its creation on, so that no paint after the map can come first.
        const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
        const uint32_t damage = xcb_generate_id(connection);
        // Raw rectangles report each drawing as it happens, with no need to clear the damage in
        // between.
        xcb_damage_create(connection, damage, created->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        damages[created->window] = damage;
    } else if (type == XCB_DESTROY_NOTIFY) {
        // The server frees the damage object of a destroyed window itself.
        damages.erase(reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window);
    } else if (type == XCB_MAP_NOTIFY && !target) {
        // Taken before the round trips of belongsTo, which would otherwise be counted into the map
        // time.
        const long long mappedNs = nowNs();
        const auto *mapped = reinterpret_cast<xcb_map_notify_event_t *>(event);
        // The server paints a window's background itself while it maps it, before it handles this
        // request; what damage it reports after the request is the program's own drawing.
        const xcb_get_input_focus_cookie_t fence = xcb_get_input_focus(connection);
        // The fence is already queued ahead of the property requests, so drawing done while their
        // replies are awaited still counts as after it.
        if (!mapped->override_redirect && belongsTo(mapped->window, pid, title)) {
            target = mapped->window;
            targetFence = static_cast<uint16_t>(fence.sequence);
            shown.mappedNs = mappedNs;
        }
        // Collects the reply for rejected windows too, since xcb would otherwise keep it.
        free(xcb_get_input_focus_reply(connection, fence, nullptr));
    } else if (type == damageEvent + XCB_DAMAGE_NOTIFY && target && shown.paintedNs < 0) {
        const auto *damaged = reinterpret_cast<xcb_damage_notify_event_t *>(event);
        // An event carries the sequence number of the last of this connection's requests that
        // the server had handled when it made the event (16 bits, wrapping).
        const bool afterFence = static_cast<uint16_t>(damaged->sequence - targetFence) < 0x8000;
        if (damaged->drawable == target && afterFence) {
            shown.paintedNs = nowNs();
            if (getenv("QPT_BENCH_VERBOSE"))
                fprintf(stderr, "first damage %dx%d at %d,%d, %.2f ms after the map\n", damaged->area.width,
                        damaged->area.height, damaged->area.x, damaged->area.y,
                        (shown.paintedNs - shown.mappedNs) / 1e6);
        }
    }
}

// Returns an event that is already there without looking at the deadline. The caller frees it.
xcb_generic_event_t *WindowWatch::nextEvent(long long deadlineNs)
{
    while (true) {
        if (xcb_generic_event_t *event = xcb_poll_for_event(connection))
            return event;
        if (xcb_connection_has_error(connection))
            return nullptr;
        // Whole milliseconds, rounded down: 2.7 ms left polls for 2, and less than 1 ms ends the
        // wait.
        const long long left = (deadlineNs - nowNs()) / 1000000LL;
        if (left <= 0)
            return nullptr;
        pollfd fd = {xcb_get_file_descriptor(connection), POLLIN, 0};
        // The result is not needed: after data, a timeout or a signal the loop looks again, as the
        // data may be a reply and no event.
        poll(&fd, 1, static_cast<int>(left));
    }
}

WindowWatch::Shown WindowWatch::waitForWindow(pid_t pid, const std::string &title, long long deadlineNs)
{
    Shown shown;
    // Forgets the window of an earlier call, since handle accepts a new one only while target is
    // 0.
    target = 0;
    while (shown.paintedNs < 0) {
        xcb_generic_event_t *event = nextEvent(deadlineNs);
        if (!event)
            break;
        handle(event, pid, title, shown);
        free(event);
        // The damage request made in handle may still sit in the output buffer; it must reach the
        // server before the next wait.
        xcb_flush(connection);
    }
    // When time runs out between map and paint, mappedNs is set and paintedNs is still -1.
    return shown;
}

long long WindowWatch::click(xcb_window_t window, int x, int y)
{
    if (!xtest)
        return -1;
    // XTEST takes root coordinates, so the point is translated from the window's own; no reply, as
    // for a window that is gone, ends the click.
    xcb_translate_coordinates_reply_t *at =
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, window, root, x, y), nullptr);
    if (!at)
        return -1;
    const int16_t rootX = at->dst_x;
    const int16_t rootY = at->dst_y;
    free(at);
    // The pointer first, so the press lands on the button already under it.
    xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, rootX, rootY, 0);
    // This round trip makes the server handle the motion first, which keeps it out of the time
    // measured from sent.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    const long long sent = nowNs();
    xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, root, rootX, rootY, 0);
    xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, root, rootX, rootY, 0);
    xcb_flush(connection);
    return sent;
}

void WindowWatch::close(xcb_window_t window)
{
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the message goes to the client that created the window. It only
    // asks for closing; waitUntilGone tells whether it happened.
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

bool WindowWatch::waitUntilGone(xcb_window_t window, long long deadlineNs)
{
    // Marked painted already, so that no damage counts as a first paint.
    Shown ignored;
    ignored.paintedNs = 0;
    const xcb_window_t watched = target;
    // No window of process 0 is ever taken for a new target.
    target = window;
    bool gone = false;
    while (!gone) {
        xcb_generic_event_t *event = nextEvent(deadlineNs);
        if (!event)
            break;
        const uint8_t type = event->response_type & 0x7F;
        gone = (type == XCB_UNMAP_NOTIFY && reinterpret_cast<xcb_unmap_notify_event_t *>(event)->window == window) ||
               (type == XCB_DESTROY_NOTIFY && reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window == window);
        // Events still pass through handle, so that windows created during this wait are watched
        // for damage as well.
        handle(event, 0, "", ignored);
        free(event);
        xcb_flush(connection);
    }
    // window() again gives what the last waitForWindow found.
    target = watched;
    return gone;
}

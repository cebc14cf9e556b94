// SPDX-License-Identifier: MIT
#include "tests/devices/uinputdevice.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/uinput.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// Turns a device description into a kernel input device through /dev/uinput and records what
// programs ask of its force feedback. Plugging creates the device and starts a thread; unplugging
// stops that thread before the device is destroyed. The caller's thread writes input events, while
// the serving thread reads requests from the same descriptor, answers them and appends a line for
// each to the log. One mutex guards the log and the busy flag, so a reader can wait until the
// requests already made have been recorded.
const char *effectName(int type)
{
    switch (type) {
    case FF_CONSTANT:
        return "constant";
    case FF_SPRING:
        return "spring";
    case FF_DAMPER:
        return "damper";
    case FF_RUMBLE:
        return "rumble";
    case FF_PERIODIC:
        return "periodic";
    case FF_RAMP:
        return "ramp";
    default:
        return "other";
    }
}

// What the simulator's effects carry, in the kernel's own units.
std::string effectValues(const ff_effect &effect)
{
    // The text starts with a space because it follows the effect's name directly: a constant force
    // of 16383 without a time limit ends up as "constant level=16383 length=0".
    char text[160];
    switch (effect.type) {
    case FF_CONSTANT:
        snprintf(text, sizeof(text), " level=%d", effect.u.constant.level);
        break;
    case FF_RUMBLE:
        snprintf(text, sizeof(text), " strong=%u weak=%u", effect.u.rumble.strong_magnitude,
                 effect.u.rumble.weak_magnitude);
        break;
    case FF_SPRING:
    case FF_DAMPER:
        // Only the first axis's right-hand coefficient is logged; the other condition values leave
        // no trace.
        snprintf(text, sizeof(text), " coefficient=%d", effect.u.condition[0].right_coeff);
        break;
    case FF_PERIODIC:
        snprintf(text, sizeof(text), " magnitude=%d", effect.u.periodic.magnitude);
        break;
    default:
        text[0] = '\0';
    }
    return std::string(text) + " length=" + std::to_string(effect.replay.length);
}

void setBit(int fd, unsigned long request, int bit) { ioctl(fd, request, bit); }

} // namespace

UinputDevice::UinputDevice(const DeviceDescription &description) : desc(description), fd(-1), wakeFd(-1), busy(false)
{
    // A failure here leaves fd at -1, so the object is still valid: callers check isPlugged() and
    // may call plug() again.
    plug();
}

UinputDevice::~UinputDevice() { unplug(); }

bool UinputDevice::plug()
{
    if (fd >= 0)
        return true;
    // Non-blocking, because serve() reads until the queue is empty and needs that last read to
    // fail rather than wait.
    fd = open("/dev/uinput", O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    uinput_setup setup;
    memset(&setup, 0, sizeof(setup));
    snprintf(setup.name, sizeof(setup.name), "%s", desc.name.c_str());
    setup.id.bustype = static_cast<__u16>(desc.bus);
    setup.id.vendor = static_cast<__u16>(desc.vendor);
    setup.id.product = static_cast<__u16>(desc.product);
    setup.id.version = static_cast<__u16>(desc.version);
    // With 16 slots the effect ids run from 0 to 15, well below FF_GAIN and FF_AUTOCENTER, so
    // handle() can tell a play or stop from these two by the code alone.
    setup.ff_effects_max = desc.forceFeedback.empty() ? 0 : 16;
    // The kernel takes the event types, codes and ranges only before UI_DEV_CREATE, so everything
    // the device can do is declared first.
    setBit(fd, UI_SET_EVBIT, EV_SYN);
    if (!desc.buttons.empty())
        setBit(fd, UI_SET_EVBIT, EV_KEY);
    for (int button : desc.buttons)
        setBit(fd, UI_SET_KEYBIT, button);
    if (!desc.axes.empty())
        setBit(fd, UI_SET_EVBIT, EV_ABS);
    for (const AxisDescription &axis : desc.axes) {
        setBit(fd, UI_SET_ABSBIT, axis.code);
        uinput_abs_setup abs;
        memset(&abs, 0, sizeof(abs));
        abs.code = static_cast<__u16>(axis.code);
        abs.absinfo.minimum = axis.minimum;
        abs.absinfo.maximum = axis.maximum;
        // Axes start at rest in the middle, rounded towards the minimum: 0 to 65535 gives 32767,
        // -1 to 1 gives 0, and -32768 to 32767 gives -1.
        abs.absinfo.value = axis.minimum + (axis.maximum - axis.minimum) / 2;
        ioctl(fd, UI_ABS_SETUP, &abs);
    }
    if (!desc.forceFeedback.empty())
        setBit(fd, UI_SET_EVBIT, EV_FF);
    for (int bit : desc.forceFeedback)
        setBit(fd, UI_SET_FFBIT, bit);
    if (ioctl(fd, UI_DEV_SETUP, &setup) < 0 || ioctl(fd, UI_DEV_CREATE) < 0) {
        close(fd);
        // Marks the device as unplugged, so that unplug() returns early instead of joining a
        // thread that was never started.
        fd = -1;
        return false;
    }
    // Made before the thread starts, since serve() copies both descriptors once at its beginning.
    wakeFd = eventfd(0, EFD_CLOEXEC);
    server = std::thread(&UinputDevice::serve, this);
    // The node comes from devtmpfs a moment after the device: readers look for it only then.
    for (int attempt = 0; attempt < 500 && eventNode().empty(); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (int attempt = 0; attempt < 500 && access(eventNode().c_str(), F_OK) != 0; ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return true;
}

void UinputDevice::unplug()
{
    if (fd < 0)
        return;
    const uint64_t one = 1;
    if (write(wakeFd, &one, sizeof(one)) != sizeof(one))
        perror("eventfd");
    // The thread uses fd and wakeFd until it returns, so neither may be closed before the join.
    server.join();
    close(wakeFd);
    wakeFd = -1;
    // Asked for while the device still exists: eventNode() needs the open descriptor, and the path
    // is needed below to wait up to five seconds for the node to go.
    const std::string node = eventNode();
    ioctl(fd, UI_DEV_DESTROY);
    close(fd);
    fd = -1;
    for (int attempt = 0; attempt < 500 && !node.empty() && access(node.c_str(), F_OK) == 0; ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void UinputDevice::emit(int type, int code, int value)
{
    if (fd < 0)
        return;
    input_event event;
    memset(&event, 0, sizeof(event));
    event.type = static_cast<__u16>(type);
    event.code = static_cast<__u16>(code);
    event.value = value;
    if (write(fd, &event, sizeof(event)) != sizeof(event))
        perror("uinput write");
}

void UinputDevice::setAxis(int code, int value) { emit(EV_ABS, code, value); }

void UinputDevice::setButton(int code, bool down) { emit(EV_KEY, code, down ? 1 : 0); }

// Readers take the changes since the last report as one packet: both hat axes set before one
// report arrive together as a diagonal.
void UinputDevice::report() { emit(EV_SYN, SYN_REPORT, 0); }

std::string UinputDevice::eventNode() const
{
    char sysname[64] = {};
    if (fd < 0 || ioctl(fd, UI_GET_SYSNAME(sizeof(sysname)), sysname) < 0)
        return std::string();
    // The kernel's name for the device, such as input12, is a folder here, and its child event5
    // would give /dev/input/event5. The result is empty while unplugged or before that child
    // appears.
    const std::string folder = std::string("/sys/devices/virtual/input/") + sysname;
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return std::string();
    std::string node;
    while (dirent *entry = readdir(dir)) {
        if (strncmp(entry->d_name, "event", 5) == 0)
            node = std::string("/dev/input/") + entry->d_name;
    }
    closedir(dir);
    return node;
}

std::vector<std::string> UinputDevice::forceFeedbackLog() const
{
    // A request is in the device's queue once the call that made it has returned: the log is
    // complete when the queue is empty and nothing taken from it is still being handled.
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(logLock);
            pollfd queue = {fd, POLLIN, 0};
            // serve() sets busy before it takes anything from the queue, so a pending request
            // shows either as a readable queue or as busy. An unplugged device has no queue, and
            // its entries remain readable.
            if (!busy && (fd < 0 || poll(&queue, 1, 0) == 0))
                return entries;
        }
        // Sleeps with the lock released, as serve() needs it to add its lines and clear busy.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void UinputDevice::clearForceFeedbackLog()
{
    std::lock_guard<std::mutex> hold(logLock);
    entries.clear();
}

void UinputDevice::log(const std::string &line)
{
    std::lock_guard<std::mutex> hold(logLock);
    entries.push_back(line);
}

void UinputDevice::setBusy(bool handling)
{
    std::lock_guard<std::mutex> hold(logLock);
    busy = handling;
}

void UinputDevice::serve()
{
    pollfd watched[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    for (;;) {
        if (poll(watched, 2, -1) < 0)
            continue;
        // Nothing reads the eventfd, so it stays readable once written and the wake cannot be
        // missed; each plug() makes a new one.
        if (watched[1].revents)
            return;
        setBusy(true);
        input_event event;
        while (read(fd, &event, sizeof(event)) == sizeof(event))
            handle(event.type, event.code, event.value);
        setBusy(false);
    }
}

// For EV_UINPUT events the value is the id of a request to be answered; for a play or stop the
// code is the effect's id and a value of zero means stop.
void UinputDevice::handle(int type, int code, int value)
{
    if (type == EV_UINPUT && code == UI_FF_UPLOAD)
        answerUpload(value);
    else if (type == EV_UINPUT && code == UI_FF_ERASE)
        answerErase(value);
    else if (type == EV_FF && code == FF_GAIN)
        log("gain " + std::to_string(value));
    else if (type == EV_FF && code == FF_AUTOCENTER)
        log("autocenter " + std::to_string(value));
    else if (type == EV_FF)
        log((value ? "play " : "stop ") + std::to_string(code));
}

void UinputDevice::answerUpload(int request)
{
    uinput_ff_upload upload;
    memset(&upload, 0, sizeof(upload));
    upload.request_id = static_cast<__u32>(request);
    // Fetches the effect belonging to this request id. The program that uploads it waits in its
    // own call until UI_END_FF_UPLOAD.
    if (ioctl(fd, UI_BEGIN_FF_UPLOAD, &upload) < 0)
        return;
    // An upload of an effect the device holds already is an update of it.
    const bool update = upload.old.type != 0;
    // Logged before the answer releases the caller, so the line is already there when its upload
    // returns.
    log(std::string(update ? "update " : "upload ") + std::to_string(upload.effect.id) + " " +
        effectName(upload.effect.type) + effectValues(upload.effect));
    upload.retval = 0;
    ioctl(fd, UI_END_FF_UPLOAD, &upload);
}

void UinputDevice::answerErase(int request)
{
    uinput_ff_erase erase;
    memset(&erase, 0, sizeof(erase));
    erase.request_id = static_cast<__u32>(request);
    if (ioctl(fd, UI_BEGIN_FF_ERASE, &erase) < 0)
        return;
    // Recorded before UI_END_FF_ERASE for the same reason as an upload: the erasing program is
    // still waiting.
    log("erase " + std::to_string(erase.effect_id));
    erase.retval = 0;
    ioctl(fd, UI_END_FF_ERASE, &erase);
}

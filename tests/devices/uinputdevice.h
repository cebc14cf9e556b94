// SPDX-License-Identifier: MIT
// A test's own input device, made through the kernel's uinput from a description that mirrors a
// real one: the kernel gives it an event node in /dev/input as it would a USB wheel's, and every
// force-feedback request the kernel passes to it (uploads, erases, plays, stops, gain and
// autocentre) is answered and written to its log.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct AxisDescription {
    int code;
    int minimum;
    int maximum;
};

struct DeviceDescription {
    std::string name;
    int bus;
    int vendor;
    int product;
    int version;
    std::vector<AxisDescription> axes;
    std::vector<int> buttons;
    std::vector<int> forceFeedback;
};

class UinputDevice {
public:
    // Plugs the device in at once; isPlugged() says whether the kernel took it.
    explicit UinputDevice(const DeviceDescription &description);
    ~UinputDevice();

    UinputDevice(const UinputDevice &) = delete;
    UinputDevice &operator=(const UinputDevice &) = delete;

    bool isPlugged() const { return fd >= 0; }
    // Unplugging removes the event node; plugging in again makes a new one of the same device.
    void unplug();
    bool plug();

    // Each value reaches readers with the report that follows it.
    void setAxis(int code, int value);
    void setButton(int code, bool down);
    void report();

    // "/dev/input/eventN", empty while unplugged.
    std::string eventNode() const;
    // One line per force-feedback request, oldest first, e.g. "upload 0 constant level=16383",
    // once every request made so far has been handled.
    std::vector<std::string> forceFeedbackLog() const;
    void clearForceFeedbackLog();
    const DeviceDescription &description() const { return desc; }

private:
    void emit(int type, int code, int value);
    void serve();
    void handle(int type, int code, int value);
    void answerUpload(int request);
    void answerErase(int request);
    void log(const std::string &line);
    void setBusy(bool handling);

    DeviceDescription desc;
    int fd;
    int wakeFd;
    std::thread server;
    mutable std::mutex logLock;
    std::vector<std::string> entries;
    bool busy;
};

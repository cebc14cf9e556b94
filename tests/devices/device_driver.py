# SPDX-License-Identifier: MIT
"""The tests' own uinput devices, plugged in and moved by qpt_device_driver (devicedriver.cpp) for
the scripts that drive the real tool or a Windows program with them. Standard library only."""

import os
import subprocess

BUILD = os.environ.get("QPT_BUILD_DIR", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "build"))
DRIVER = os.path.join(BUILD, "tests", "devices", "qpt_device_driver")

# The kernel's codes (linux/input-event-codes.h) of the axes and buttons the cases move.
ABS_X, ABS_Y, ABS_Z, ABS_RX, ABS_RY, ABS_RZ = 0x00, 0x01, 0x02, 0x03, 0x04, 0x05
ABS_HAT0X, ABS_HAT0Y = 0x10, 0x11
BTN_TRIGGER, BTN_A = 0x120, 0x130


class DeviceDriver:
    """The devices named (wheel, pedals, shifter, pad), plugged in until stop()."""

    def __init__(self, *devices):
        self.process = subprocess.Popen([DRIVER] + list(devices), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True)
        ready = self.process.stdout.readline().strip()
        if ready != "ready":
            self.stop()
            raise RuntimeError("the devices were not plugged in: %r" % ready)

    def _command(self, line, last="ok"):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        lines = []
        while True:
            reply = self.process.stdout.readline()
            if not reply:
                raise RuntimeError("the device driver ended at %r" % line)
            reply = reply.rstrip("\n")
            if reply.startswith("error"):
                raise RuntimeError("%s: %s" % (line, reply))
            if reply == last:
                return lines
            lines.append(reply)

    def axis(self, device, code, value):
        self._command("axis %d %d %d" % (device, code, value))

    def button(self, device, code, down):
        self._command("button %d %d %d" % (device, code, 1 if down else 0))

    def unplug(self, device):
        self._command("unplug %d" % device)

    def plug(self, device):
        self._command("plug %d" % device)

    def node(self, device):
        return self._command("node %d" % device)[0]

    def log(self, device):
        """Every force-feedback request the device has received, one line each."""
        return self._command("log %d" % device, last="end")

    def stop(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            self.process.wait(60)
        self.process.stdout.close()

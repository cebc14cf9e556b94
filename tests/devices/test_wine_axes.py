# SPDX-License-Identifier: MIT
"""The axis numbering the simulator reads: a Windows DirectInput program of the tests
(dinput_axes.c) under Wine, inside the throw-away VM of ./test devices, on the tests' own uinput
wheel, pedal set and pad. Each evdev axis must land on the DirectInput axis with the number the
tool gives it, or a binding made in the tool would read another axis in the simulator."""

import os
import subprocess
import sys
import time
import unittest

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)

from device_driver import ABS_RX, ABS_RY, ABS_RZ, ABS_X, ABS_Y, ABS_Z, BUILD, DeviceDriver  # noqa: E402

WINE = os.environ.get("QPT_WINE_LOADER", "/usr/lib/wine/wine64")
PROGRAM = os.path.join(BUILD, "tests", "devices", "dinput_axes.exe")
WAIT = float(os.environ.get("QPT_E2E_WAIT", "60"))
DIRECTINPUT_AXES = ("X", "Y", "Z", "X Rotation", "Y Rotation", "Z Rotation", "Slider 0", "Slider 1")

# The devices as the driver plugs them, with each axis's range, the number the tool gives it
# (tests/devices/test_devices_library.cpp checks the same numbers on the tool's side), and the
# DirectInput axis and value it reads at its maximum under Wine.
DEVICES = ("wheel", "pedals", "pad")
AXES = {
    "wheel": ((ABS_X, 0, 65535, 0), (ABS_Y, 0, 255, 1), (ABS_Z, 0, 255, 2), (ABS_RZ, 0, 255, 3)),
    "pedals": ((ABS_X, 0, 4095, 0), (ABS_Y, 0, 4095, 1), (ABS_RZ, 0, 4095, 2)),
    "pad": ((ABS_X, -32768, 32767, 0), (ABS_Y, -32768, 32767, 1), (ABS_Z, 0, 255, 2), (ABS_RX, -32768, 32767, 3),
            (ABS_RY, -32768, 32767, 4), (ABS_RZ, 0, 255, 5)),
}
# Every axis at its minimum. Wine gives an Xbox 360 pad the layout Windows' DirectInput gives it:
# both triggers on one Z axis, centred while both are released, the left one pushing it up and the
# right one down. So the pad's right trigger, the tool's RZ, is Z for the simulator: the one axis
# whose number differs (the README's axis table; the tool reads pads through XInput).
REST = {"wheel": [0] * 8, "pedals": [0] * 8, "pad": [0, 0, 32768, 0, 0, 0, 0, 0]}
ON_WINE = {("pad", ABS_Z): (2, 65408), ("pad", ABS_RZ): (2, 128)}
# The names Wine gives them: the pad's is the one Windows gives an Xbox 360 pad. Wine lists them in
# an order of its own, not the tool's (the README says so): each is found by its name.
WINE_NAMES = {"wheel": "Test Racing Wheel", "pedals": "Test Pedal Set", "pad": "Controller (XBOX 360 For Windows)"}


class DirectInputProgram:
    def __init__(self):
        environment = dict(os.environ, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        self.process = subprocess.Popen([WINE, PROGRAM], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, env=environment)
        self.devices = []
        for line in self.process.stdout:
            line = line.rstrip("\n")
            if line == "ready":
                return
            if line.startswith("device "):
                self.devices.append(line.split(" ", 2)[2])
        raise RuntimeError("the DirectInput program ended before it was ready")

    def poll(self):
        """Each device's eight axes, in DirectInput's order."""
        self.process.stdin.write("poll\n")
        self.process.stdin.flush()
        states = {}
        for line in self.process.stdout:
            words = line.split()
            if words == ["end"]:
                return states
            if words[0] == "state":
                states[int(words[1])] = [int(value) for value in words[2:]]
        raise RuntimeError("the DirectInput program ended")

    def stop(self):
        self.process.stdin.close()
        self.process.wait(WAIT)
        self.process.stdout.close()


class WineAxesTest(unittest.TestCase):
    def setUp(self):
        self.assertTrue(os.environ.get("WINEPREFIX"), "WINEPREFIX must name a prefix made for the run")
        self.devices = DeviceDriver(*DEVICES)
        for index, name in enumerate(DEVICES):
            for code, minimum, _maximum, _axis in AXES[name]:
                self.devices.axis(index, code, minimum)
        self.program = DirectInputProgram()

    def tearDown(self):
        self.program.stop()
        self.devices.stop()

    def settled(self, index, changed):
        """The device's axes once the one just moved has reached the program (Wine's bus reads
        the device on a thread of its own)."""
        deadline = time.monotonic() + WAIT
        while True:
            axes = self.program.poll()[index]
            if changed(axes) or time.monotonic() > deadline:
                return axes
            time.sleep(0.05)

    def test_each_evdev_axis_lands_on_the_directinput_axis_with_the_tools_number(self):
        self.assertEqual(sorted(self.program.devices), sorted(WINE_NAMES.values()))
        for index, name in enumerate(DEVICES):
            listed = self.program.devices.index(WINE_NAMES[name])
            # Wine's bus reports a device's state at its first event, not before: one axis moves
            # out and back.
            code, minimum, maximum, _axis = AXES[name][0]
            self.devices.axis(index, code, maximum)
            self.devices.axis(index, code, minimum)
            rest = REST[name]
            self.assertEqual(self.settled(listed, lambda axes: axes == rest), rest, name)
            for code, minimum, maximum, tool_axis in AXES[name]:
                axis, value = ON_WINE.get((name, code), (tool_axis, 65535))
                self.devices.axis(index, code, maximum)
                moved = self.settled(listed, lambda axes: axes != rest)
                landed = [DIRECTINPUT_AXES[n] for n in range(8) if moved[n] != rest[n]]
                self.assertEqual(landed, [DIRECTINPUT_AXES[axis]], "%s axis code %d" % (name, code))
                # Wine's default range, 0 .. 65535, end to end.
                self.assertEqual(moved[axis], value, "%s axis code %d at its maximum" % (name, code))
                self.devices.axis(index, code, minimum)
                self.settled(listed, lambda axes: axes == rest)


if __name__ == "__main__":
    unittest.main()

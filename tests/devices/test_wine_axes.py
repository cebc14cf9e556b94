# SPDX-License-Identifier: MIT
"""What the simulator reads of a binding: a Windows DirectInput program of the tests
(dinput_axes.c) under Wine, inside the throw-away VM of ./test devices, on the tests' own uinput
wheels, pedal sets and pads. Each evdev axis must land on the DirectInput axis with the number the
tool gives it, and each joystick index of the tool must name the same device in that program,
whatever order the devices were plugged in, or a binding made in the tool would read another axis
or another device in the simulator."""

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
WINESERVER = os.path.join(os.path.dirname(WINE), "wineserver")
PROGRAM = os.path.join(BUILD, "tests", "devices", "dinput_axes.exe")
TOOL = os.path.join(BUILD, "tests", "devices", "tool", "bin", "qpt_tool_joysticks")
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
# The names Wine gives them: the pad's is the one Windows gives an Xbox 360 pad. Each is found by
# its name here; WineOrderTest shows the order.
WINE_NAMES = {"wheel": "Test Racing Wheel", "pedals": "Test Pedal Set", "pad": "Controller (XBOX 360 For Windows)"}
# The one name of the tool's that Wine's DirectInput gives otherwise: SDL names the pad by its layout.
TOOL_TO_WINE_NAME = {"Xbox 360 Controller": "Controller (XBOX 360 For Windows)"}


WINE_ENVIRONMENT = dict(os.environ, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")


class ListingProgram:
    """A program that lists joysticks ("KIND N NAME" lines up to "ready") and answers "poll"."""
    # How far an axis moves from one end to the other, in the program's own units.
    span = 0

    def __init__(self, command, kind, environment=None):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, env=environment)
        self.devices = []
        self.paths = []
        for line in self.process.stdout:
            line = line.rstrip("\n")
            if line == "ready":
                return
            words = line.split(" ", 2)
            if len(words) == 3 and words[1].isdigit() and words[0] in (kind, "path"):
                (self.devices if words[0] == kind else self.paths).append(words[2])
        raise RuntimeError("%s ended before it was ready" % command[-1])

    def poll(self):
        """Each device's eight axes, in DirectInput's order: {index: [X, Y, Z, RX, RY, RZ, S0, S1]}."""
        self.process.stdin.write("poll\n")
        self.process.stdin.flush()
        states = {}
        for line in self.process.stdout:
            words = line.split()
            if words == ["end"]:
                return states
            if words and words[0] == "state":
                states[int(words[1])] = [int(value) for value in words[2:]]
        raise RuntimeError("%s ended" % self.process.args[-1])

    def stop(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            self.process.wait(WAIT)
        self.process.stdout.close()


class DirectInputProgram(ListingProgram):
    span = 65535

    def __init__(self):
        super().__init__([WINE, PROGRAM], "device", WINE_ENVIRONMENT)


class ToolProgram(ListingProgram):
    """The tool's dialog on the same devices (qpt_tool_joysticks): its controller list, its axes in
    thousandths, and a throttle bound in it."""
    span = 2000

    def __init__(self):
        super().__init__([TOOL], "controller")

    def bind_throttle(self, controller, axis):
        """The controls file written after choosing the controller and the axis and pressing OK."""
        self.process.stdin.write("throttle %d %d\n" % (controller, axis))
        self.process.stdin.flush()
        text = []
        for line in self.process.stdout:
            if line.rstrip("\n") == "end":
                return "".join(text)
            text.append(line)
        raise RuntimeError("the tool ended before it wrote the controls file")


def fresh_wine():
    """No Wine running, as when the simulator starts: its bus then finds the devices attached."""
    subprocess.run([WINESERVER, "-k"], env=WINE_ENVIRONMENT, stderr=subprocess.DEVNULL)
    subprocess.run([WINESERVER, "-w"], env=WINE_ENVIRONMENT)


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


# Plug orders, each device as the driver takes it (KIND[@VERSION][=NAME]), and the order in which
# the tool and Wine's DirectInput list them, by their places in the plug order. Vendor IDs: the
# pedals' 044f, the pad's 045e, the wheel's 046d. The pedal sets' product version is 0100 (256);
# "Test Pedals" is another release of the same product, whose name gives SDL's GUID a lower
# checksum than "Test Pedal Set"'s.
PLUG_ORDERS = (
    # The wheel first, then the pedals of a lower vendor ID: the pedals come first.
    (("wheel", "pedals"), (1, 0)),
    # A second identical pedal set, plugged last, comes right after the first.
    (("pedals", "wheel", "pad", "pedals"), (0, 3, 2, 1)),
    # Pedal sets of one product: by their version as text ("1000" before "256" before "999"), then
    # by SDL's GUID.
    (("pedals@03e7", "wheel", "pedals", "pedals@03e8", "pedals=Test Pedals"), (3, 4, 2, 0, 1)),
)
PEDALS_Z = 2  # ABS_RZ of a pedal set, its third axis, on the tool's Z as on DirectInput's


def kind(device):
    """The kind of a device as the driver takes it: "pedals" of "pedals@03e8=Test Pedals"."""
    return device.split("=")[0].split("@")[0]


class WineOrderTest(unittest.TestCase):
    """For each plug order, the tool's controller list and the DirectInput program under a Wine
    started after it hold the same device at every index, and a throttle bound in the tool to the
    pedal set plugged last moves that pedal set's axis in the program."""

    def setUp(self):
        self.assertTrue(os.environ.get("WINEPREFIX"), "WINEPREFIX must name a prefix made for the run")

    def changed(self, program, before, axis):
        """The indices whose axis has moved across half its span from where it stood before, and
        the states that show it, waited for (Wine's bus reads the devices on a thread of its own,
        and the VM is slow)."""
        deadline = time.monotonic() + WAIT
        while True:
            states = program.poll()
            moved = [index for index in sorted(states)
                     if abs(states[index][axis] - before[index][axis]) > program.span // 2]
            if moved or time.monotonic() > deadline:
                return moved, states
            time.sleep(0.05)

    def where_each_device_is(self, devices, plugged, programs):
        """Each plugged device's index in each program, found by pushing its X axis to its maximum
        and back."""
        found = {program: [] for program in programs}
        for device, name in enumerate(plugged):
            code, minimum, maximum, _axis = AXES[kind(name)][0]
            before = {program: program.poll() for program in programs}
            devices.axis(device, code, maximum)
            pushed = {}
            for program in programs:
                moved, pushed[program] = self.changed(program, before[program], 0)
                self.assertEqual(len(moved), 1, "%s moved %s in %s" % (name, moved, program.process.args[-1]))
                found[program].append(moved[0])
            devices.axis(device, code, minimum)
            for program in programs:
                self.assertEqual(self.changed(program, pushed[program], 0)[0], [found[program][-1]], name)
        return found

    def test_each_joystick_index_of_the_tool_is_the_same_device_under_wine(self):
        for plugged, listed in PLUG_ORDERS:
            with self.subTest(plugged=plugged):
                fresh_wine()
                devices = DeviceDriver(*plugged)
                for device, name in enumerate(plugged):
                    for code, minimum, _maximum, _axis in AXES[kind(name)]:
                        devices.axis(device, code, minimum)
                tool = program = None
                try:
                    tool = ToolProgram()
                    program = DirectInputProgram()
                    self.assert_same_devices(devices, plugged, listed, tool, program)
                finally:
                    for running in (tool, program):
                        if running:
                            running.stop()
                    devices.stop()

    def assert_same_devices(self, devices, plugged, listed, tool, program):
        print("%s: the tool lists %s; Wine %s" % (", ".join(plugged), tool.devices, program.paths))
        self.assertEqual([TOOL_TO_WINE_NAME.get(name, name) for name in tool.devices], program.devices)
        # The tool's first poll of a device acquires it and reads zero.
        for running in (tool, program):
            running.poll()
        found = self.where_each_device_is(devices, plugged, (tool, program))
        in_list_order = [found[tool].index(index) for index in range(len(plugged))]
        self.assertEqual(tuple(in_list_order), listed, "the tool's list, by plug order")
        self.assertEqual(found[program], found[tool], "each device's index under Wine, and in the tool")

        # The pedal set plugged last, bound to the throttle in the tool, and pressed.
        last = max(device for device, name in enumerate(plugged) if name.startswith("pedals"))
        controls = tool.bind_throttle(found[tool][last], PEDALS_Z)
        throttle = controls.split("[THROTTLE]\n", 1)[1].split("\n\n", 1)[0]
        values = dict(line.split("=", 1) for line in throttle.splitlines())
        joy, axis = int(values["JOY"]), int(values["AXLE"])
        self.assertEqual((joy, axis), (found[tool][last], PEDALS_Z))
        before = program.poll()
        devices.axis(last, ABS_RZ, 4095)
        self.assertEqual(self.changed(program, before, axis)[0], [joy], "the throttle's device under Wine")


if __name__ == "__main__":
    unittest.main()

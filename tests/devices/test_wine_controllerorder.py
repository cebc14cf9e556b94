# SPDX-License-Identifier: MIT
"""The controllers back in another order, end to end, inside the throw-away VM of ./test devices:
the tests' uinput wheel and pedal set plugged in in that order, the throttle bound to the pedals
in the real tool on Xvfb, both unplugged and plugged in again the other way round; then the
launcher's OK, asked whether the bindings stay on their controllers, answered Yes, starts the
simulator in its place: the tests' Windows DirectInput program (dinput_axes.c) under Wine, which
reads the throttle's joystick index from the pedal set.

The file the tool saved is first brought into the form a tool that listed the devices in the order
they were plugged in gives it (the wheel first), as an older version of the tool wrote it: the
order in which the tool lists them may not depend on how they were plugged (Wine's does not), and
the question must come whatever it depends on."""

import os
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "end_to_end"))
sys.path.insert(0, here)

import e2e_harness as e2e  # noqa: E402
import settings_bytes as files  # noqa: E402
import test_tool as tool_case  # noqa: E402
from device_driver import ABS_RZ, ABS_X, ABS_Z, BUILD, DeviceDriver  # noqa: E402
from test_launcher import DIALOG, LauncherSession  # noqa: E402

WINE = os.environ.get("QPT_WINE_LOADER", "/usr/lib/wine/wine64")
WINESERVER = os.path.join(os.path.dirname(WINE), "wineserver")
PROGRAM = os.path.join(BUILD, "tests", "devices", "dinput_axes.exe")
WINE_ENVIRONMENT = {"WINE": WINE, "WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml="}
# The driver's devices, by their place in its list; the names the tool and Wine give them.
WHEEL, PEDALS = 0, 1
NAMES = ("Test Racing Wheel", "Test Pedal Set")
# The pedals' ABS_RZ: their Z, axis 2, for the tool and for DirectInput alike.
PEDALS_Z = 2


def as_listed_in(data, names):
    """The bytes of a controls file as a tool listing the devices in the order `names` wrote it:
    the CONTROLLERS lines in that order, and each JOY that names one of them following it."""
    saved = files.controls_sections(data)["CONTROLLERS"]
    moved = {key[3:]: str(names.index(name)) for key, name in saved.items()}
    lines, section = [], None
    for line in data.decode("latin-1").split("\r\n"):
        if line.startswith("["):
            section = line
        if section == "[CONTROLLERS]" and line.startswith("CON"):
            continue
        if line.startswith("JOY=") and line[4:] in moved:
            line = "JOY=" + moved[line[4:]]
        lines.append(line)
        if line == "[CONTROLLERS]":
            lines.extend("CON%d=%s" % (index, name) for index, name in enumerate(names))
    return "\r\n".join(lines).encode("latin-1")


class WineControllerOrderTest(LauncherSession):
    bar_fill = tool_case.DevicesToolTest.bar_fill
    wait_bar = tool_case.DevicesToolTest.wait_bar
    show_custom_controls = tool_case.DevicesToolTest.show_custom_controls

    def setUp(self):
        super().setUp()
        self.assertTrue(os.environ.get("WINEPREFIX"), "WINEPREFIX must name a prefix made for the run")
        self.devices = DeviceDriver("wheel", "pedals")

    def tearDown(self):
        super().tearDown()
        self.devices.stop()

    def pedals_entry(self, dialog):
        """Where the pedals stand in the dialog's controller list, 0 or 1, from the bars of the
        entry shown, the first: with the pedals' Z pressed and the wheel's X turned fully right
        (its Z released), they show one device or the other."""
        self.devices.axis(PEDALS, ABS_RZ, 4095)
        self.devices.axis(WHEEL, ABS_X, 65535)
        self.devices.axis(WHEEL, ABS_Z, 0)

        def shown():
            z, x = self.bar_fill(dialog, "prgAxisZ"), self.bar_fill(dialog, "prgAxisX")
            return "pedals" if z > 0.96 else "wheel" if x > 0.96 and z < 0.04 else None
        first = e2e.wait_until("the first controller's bars", shown)
        return 0 if first == "pedals" else 1

    def bind_throttle_to_the_pedals(self, launcher):
        self.click_launcher(launcher, "butConfig")
        dialog = self.wait_dialog(launcher)
        self.show_custom_controls(dialog)
        entry = self.pedals_entry(dialog)
        if entry:
            self.screen.wheel_down(dialog, *DIALOG.centre("cmbControllers"), notches=entry)
        self.wait_bar(dialog, "prgAxisZ", 1.0)
        self.devices.axis(PEDALS, ABS_RZ, 0)
        self.wait_bar(dialog, "prgAxisZ", 0.0)
        self.click_dialog(dialog, "radGas")
        self.click_dialog(dialog, "butAssignZ")
        self.click_dialog(dialog, "butOK")
        self.screen.wait_gone(dialog)
        return entry

    def simulator_output(self, tool, after):
        """The lines the simulator wrote so far, after the tool's line `after`."""
        return tool.output().split(after, 1)[1].splitlines()

    def poll(self, tool, after):
        """One poll of the DirectInput program: {index: [X, Y, Z, RX, RY, RZ, S0, S1]}. (Its lines
        end in CR LF: a Windows program's standard output is in text mode.)"""
        def ends(lines):
            return [i for i, line in enumerate(lines) if line == "end"]
        before = len(ends(self.simulator_output(tool, after)))
        tool.process.stdin.write(b"poll\n")
        tool.process.stdin.flush()
        e2e.wait_until("the DirectInput program's state", lambda: len(ends(self.simulator_output(tool, after))) > before)
        lines = self.simulator_output(tool, after)
        first = ends(lines)[before - 1] + 1 if before else 0
        return {int(words[1]): [int(value) for value in words[2:]]
                for words in (line.split() for line in lines[first:ends(lines)[before]]) if words[0] == "state"}

    def test_yes_at_the_launchers_ok_and_the_simulator_reads_the_throttle_from_the_pedals(self):
        self.install(confirmed=True)
        self.seed("ctype.ini", files.ctype_ini("CUSTOM.."))
        with open(PROGRAM, "rb") as program:
            self.installation.write("qpt.exe", program.read())

        # Wheel then pedals: the throttle on the pedals, whichever entry of the list they are.
        tool = self.start()
        launcher = self.wait_launcher(tool)
        entry = self.bind_throttle_to_the_pedals(launcher)
        self.close_and_expect_exit(tool, launcher, "Exit")
        controls = self.installation.read_user_file(os.path.join("cfg", "controls.ini"))
        saved = files.controls_sections(controls)
        self.assertEqual(saved["CONTROLLERS"]["CON%d" % entry], NAMES[PEDALS])
        self.assertEqual((saved["THROTTLE"]["JOY"], saved["THROTTLE"]["AXLE"]), (str(entry), str(PEDALS_Z)))
        self.seed("controls.ini", as_listed_in(controls, NAMES))
        self.assertEqual(files.controls_sections(as_listed_in(controls, NAMES))["THROTTLE"]["JOY"], "1")

        # Unplugged, and plugged in again the other way round.
        self.devices.unplug(WHEEL)
        self.devices.unplug(PEDALS)
        self.devices.plug(PEDALS)
        self.devices.plug(WHEEL)
        for device, code in ((WHEEL, ABS_X), (PEDALS, ABS_RZ)):
            self.devices.axis(device, code, 0)

        # No Wine running, as when the simulator starts: its bus then finds the devices attached.
        subprocess.run([WINESERVER, "-k"], env=dict(os.environ, **WINE_ENVIRONMENT), stderr=subprocess.DEVNULL)
        subprocess.run([WINESERVER, "-w"], env=dict(os.environ, **WINE_ENVIRONMENT))
        environment = dict(self.installation.environment, QT_QPA_PLATFORM="xcb", DISPLAY=self.screen.display,
                           WINEPREFIX=os.environ["WINEPREFIX"], **WINE_ENVIRONMENT)
        tool = e2e.Tool(self.installation, self.root, environment, input_pipe=True)
        self.tools.append(tool)
        launcher = self.wait_launcher(tool)
        self.click_launcher(launcher, "butOK")
        box = self.screen.wait_transient(launcher)
        self.shot("asked", box)
        self.screen.key(box, "y", closes=True)

        # The simulator in the tool's place.
        asked = "; asked, and the bindings kept on their controllers: rewritten\n"
        e2e.wait_until("the tool's answer", lambda: asked in tool.output())
        e2e.wait_until("the DirectInput program", lambda: "ready" in self.simulator_output(tool, asked))
        listed = [line.split(" ", 2)[2] for line in self.simulator_output(tool, asked) if line.startswith("device ")]
        print("the DirectInput program under Wine lists %s" % listed)
        saved = files.controls_sections(self.installation.read_user_file(os.path.join("cfg", "controls.ini")))
        joy, axis = int(saved["THROTTLE"]["JOY"]), int(saved["THROTTLE"]["AXLE"])
        self.assertEqual(axis, PEDALS_Z)
        self.assertEqual(listed[joy], NAMES[PEDALS], "the throttle's joystick index under Wine")

        # Pressed, the pedal moves that device's axis there, and no other device's.
        rest = self.poll(tool, asked)
        self.devices.axis(PEDALS, ABS_RZ, 4095)

        def moved():
            states = self.poll(tool, asked)
            changed = [index for index in sorted(states) if abs(states[index][axis] - rest[index][axis]) > 32767]
            return changed or None
        self.assertEqual(e2e.wait_until("the pedal under Wine", moved), [joy])
        tool.process.stdin.close()
        self.assertEqual(tool.wait(), 0, tool.output())


if __name__ == "__main__":
    unittest.main()

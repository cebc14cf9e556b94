# SPDX-License-Identifier: MIT
"""The Windows tool (the bundle of scripts/make-windows-bundle) under Wine on Xvfb, inside the
throw-away VM of ./test devices, on the tests' uinput wheel, pedal set and pad, in more than one
plug order: its controller list holds the devices by name in the order the tests' DirectInput
program (dinput_axes.c) lists them under the same Wine, its Custom Controls bars follow each entry's
device (read from the dialog's pixels), and a throttle bound there on the pedal set names the
pedal set's DirectInput index.

QPT_WINDOWS_BUNDLE names the bundle's folder qptConfigurator; WINEPREFIX the prefix made for the
run (scripts/test-devices makes it on the host)."""

import os
import shutil
import sys
import time
import unittest

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "end_to_end"))
sys.path.insert(0, here)
# Qt's DLLs load slowly under Wine in the VM: every wait is longer, and still bounded.
os.environ.setdefault("QPT_E2E_WAIT", "240")

import e2e_harness as e2e  # noqa: E402
import settings_bytes as files  # noqa: E402
import test_tool as tool_case  # noqa: E402
import test_wine_axes as wine  # noqa: E402
import test_windows_tool as windows_case  # noqa: E402
from device_driver import DeviceDriver  # noqa: E402
from test_launcher import DIALOG, LauncherSession  # noqa: E402

BUNDLE = os.environ.get("QPT_WINDOWS_BUNDLE", "")
# Plug orders, the wheel first and the pedals first; Wine lists the devices by their IDs whatever
# the order, and so must the tool.
PLUG_ORDERS = (("wheel", "pad", "pedals"), ("pedals", "wheel", "pad"))
WINE_NAME_KINDS = {name: kind for kind, name in wine.WINE_NAMES.items()}


class WindowsToolDevicesTest(LauncherSession):
    bar_fill = tool_case.DevicesToolTest.bar_fill
    wait_bar = tool_case.DevicesToolTest.wait_bar
    bind_throttle_to_pedals = tool_case.DevicesToolTest.bind_throttle_to_pedals
    wait_dialog = windows_case.WindowsToolTest.wait_dialog
    start_windows_tool = windows_case.WindowsToolTest.start_windows_tool

    def setUp(self):
        self.assertTrue(os.path.isfile(os.path.join(BUNDLE, "qptConfigurator.exe")),
                        "QPT_WINDOWS_BUNDLE must name the bundle's qptConfigurator folder")
        self.assertTrue(os.environ.get("WINEPREFIX"), "WINEPREFIX must name a prefix made for the run")
        super().setUp()
        self.devices = None

    def tearDown(self):
        super().tearDown()
        if self.devices:
            self.devices.stop()
        wine.fresh_wine()

    def install_windows_tool(self):
        """An installation with the bundle as its tool's folder, a custom controller type (so the
        Custom Controls tab is enabled), and every Wine start on the test's X server."""
        installation = self.install(tool=None, confirmed=True)
        self.seed("ctype.ini", files.ctype_ini("CUSTOM.."))
        shutil.rmtree(os.path.dirname(installation.tool))
        shutil.copytree(BUNDLE, os.path.join(installation.folder, "qptConfigurator"))
        installation.environment.update(WINEPREFIX=os.environ["WINEPREFIX"], DISPLAY=self.desktop().display,
                                        WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")

    def plug(self, plugged):
        """The devices plugged in in that order, every axis at its minimum; the kinds of the driver's
        devices by their places."""
        self.devices = DeviceDriver(*plugged)
        for device, kind in enumerate(plugged):
            for code, minimum, _maximum, _axis in wine.AXES[kind]:
                self.devices.axis(device, code, minimum)

    def directinput_names(self):
        """The devices by name as the tests' DirectInput program lists them under Wine."""
        program = wine.ListingProgram([wine.WINE, wine.PROGRAM], "device", self.installation.environment)
        program.stop()
        return program.devices

    def push_x(self, device, to_maximum):
        code, minimum, maximum, _axis = wine.AXES[self.kinds[device]][0]
        self.devices.axis(device, code, maximum if to_maximum else minimum)

    def show_custom_controls(self, dialog, first):
        """Clicks the Custom Controls tab until its X bar shows the device `first` pushed fully
        (a click before the dialog takes input is made again), then lets it go. The axis moves a
        step at each try: Wine reports a device's state at its events, and one that came before
        the tool opened the device is not reported again."""
        code, _minimum, maximum, _axis = wine.AXES[self.kinds[first]][0]
        step = [0]

        def shown():
            step[0] ^= 1
            self.devices.axis(first, code, maximum - step[0])
            self.screen.click(dialog, *tool_case.CUSTOM_CONTROLS_TAB)
            return self.bar_fill(dialog, "prgAxisX") > 0.96
        try:
            e2e.wait_until("the Custom Controls tab", shown)
        except e2e.Timeout:
            self.shot("custom-controls", dialog)
            raise
        self.push_x(first, False)
        self.wait_bar(dialog, "prgAxisX", 0.0)

    def open_dialog(self, tool, launcher):
        """Clicks Configure until the dialog shows: a click that comes before the launcher takes
        input (the VM is slow) is made again."""
        deadline = time.monotonic() + e2e.WAIT
        while True:
            self.click_launcher(launcher, "butConfig")
            try:
                e2e.wait_until("the dialog", lambda: self.screen.windows(e2e.DIALOG_TITLE), 20)
                return self.wait_dialog(launcher)
            except e2e.Timeout:
                if time.monotonic() > deadline:
                    self.shot("no-dialog")
                    self.fail("no dialog after Configure:\n" + tool.output())

    def test_the_tool_lists_the_devices_as_directinput_does_and_its_bars_follow_them(self):
        self.install_windows_tool()
        for plugged in PLUG_ORDERS:
            with self.subTest(plugged=plugged):
                self.check_plug_order(plugged)

    def check_plug_order(self, plugged):
        wine.fresh_wine()
        self.plug(plugged)
        self.kinds = plugged
        try:
            names = self.directinput_names()
            print("%s: DirectInput under Wine lists %s" % (", ".join(plugged), names))
            self.assertEqual(sorted(names), sorted(wine.WINE_NAMES.values()))
            # The driver's device at each entry of DirectInput's list.
            at_entry = [plugged.index(WINE_NAME_KINDS[name]) for name in names]
            tool = self.start_windows_tool()
            self.check_tool(tool, plugged, names, at_entry)
        finally:
            for tool in self.tools:
                tool.stop()
            self.devices.stop()
            self.devices = None

    def check_tool(self, tool, plugged, names, at_entry):
        try:
            launcher = self.wait_launcher(tool)
        except e2e.Timeout:
            self.shot("no-launcher")
            self.fail("no launcher:\n" + tool.output())
        dialog = self.open_dialog(tool, launcher)
        self.show_custom_controls(dialog, at_entry[0])
        # Each entry in turn: its device's X axis, fully out and back, moves the X bar; at the
        # pedals' entry, their Z moves the Z bar, and the throttle is bound to it.
        pedals = plugged.index("pedals")
        for entry, device in enumerate(at_entry):
            if entry:
                self.screen.wheel_down(dialog, *DIALOG.centre("cmbControllers"), notches=1)
            self.push_x(device, True)
            self.wait_bar(dialog, "prgAxisX", 1.0)
            self.push_x(device, False)
            self.wait_bar(dialog, "prgAxisX", 0.0)
            if device == pedals:
                self.bind_throttle_to_pedals(dialog, pedals)
        self.shot("-".join(plugged), dialog)
        self.click_dialog(dialog, "butOK")
        self.screen.wait_gone(dialog)
        self.close_and_expect_exit(tool, launcher, "Exit")

        saved = files.controls_sections(self.installation.read_user_file(os.path.join("cfg", "controls.ini")))
        self.assertEqual(saved["CONTROLLERS"], {"CON%d" % entry: name for entry, name in enumerate(names)})
        self.assertEqual((saved["THROTTLE"]["JOY"], saved["THROTTLE"]["AXLE"]),
                         (str(at_entry.index(pedals)), str(wine.PEDALS_Z)))


if __name__ == "__main__":
    unittest.main()

# SPDX-License-Identifier: MIT
"""The real qptconfigurator on Xvfb with uinput devices of the tests' own, inside the throw-away
VM of ./test devices: the Custom Controls tab shows each device's axes on its bars, a binding made
there by choosing an axis and a button is what cfg/controls.ini holds after OK, and that file,
read back by the next dialog, drives the steering readout from the wheel."""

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
from device_driver import ABS_RZ, ABS_X, ABS_Y, ABS_Z, BTN_TRIGGER, DeviceDriver  # noqa: E402
from test_launcher import DIALOG, LauncherSession  # noqa: E402

# The devices as the driver plugs them; the tool lists them by vendor ID, the pedals' 044f, the
# pad's 045e, the wheel's 046d, as the simulator does under Wine.
WHEEL, PEDALS, PAD = 0, 1, 2
LISTED_PEDALS, LISTED_PAD, LISTED_WHEEL = 0, 1, 2
# The label of the dialog's fourth tab, in the dialog's coordinates (Fusion style, the dialog font).
CUSTOM_CONTROLS_TAB = (424, 11)


class DevicesToolTest(LauncherSession):
    def setUp(self):
        super().setUp()
        self.devices = DeviceDriver("wheel", "pedals", "pad")

    def tearDown(self):
        super().tearDown()
        self.devices.stop()

    def bar_fill(self, dialog, bar):
        """How much of a bar is filled, 0.0 to 1.0, from the dialog's pixels: the bars fill from
        their left with the style's highlight colour (blue), up to the last blue pixel of a row
        (the value's text, drawn over the middle, breaks the blue)."""
        x, y, w, h = DIALOG.rects[bar]
        ppm = subprocess.run(["import", "-window", str(dialog), "-crop", "%dx1+%d+%d" % (w - 4, x + 2, y + 4),
                              "ppm:-"], env=self.screen.environment, capture_output=True, check=True).stdout
        header = ppm.split(b"\n", 3)
        pixels = header[3]
        width = len(pixels) // 3
        blue = [i for i in range(width) if pixels[3 * i + 2] > pixels[3 * i] + 60 and pixels[3 * i + 2] > 120]
        return (blue[-1] + 1) / float(width) if blue else 0.0

    def bind_throttle_to_pedals(self, dialog, pedals):
        """With the pedal set chosen in the controller list: its ABS_RZ pedal seen at both ends on
        the Z bar, then the throttle target assigned that axis."""
        self.devices.axis(pedals, ABS_RZ, 4095)
        self.wait_bar(dialog, "prgAxisZ", 1.0)
        self.devices.axis(pedals, ABS_RZ, 0)
        self.wait_bar(dialog, "prgAxisZ", 0.0)
        self.click_dialog(dialog, "radGas")
        self.click_dialog(dialog, "butAssignZ")

    def wait_bar(self, dialog, bar, fill):
        try:
            e2e.wait_until("%s at %.2f" % (bar, fill), lambda: abs(self.bar_fill(dialog, bar) - fill) < 0.04)
        except e2e.Timeout:
            raise AssertionError("%s is at %.3f, not %.2f" % (bar, self.bar_fill(dialog, bar), fill)) from None

    def show_custom_controls(self, dialog):
        """Clicks the Custom Controls tab until its bars show the first device of the list, the
        pedals, with their X axis pressed fully: a click that comes before the dialog takes input
        (the VM is slow) is made again."""
        self.devices.axis(PEDALS, ABS_X, 4095)

        def shown():
            self.screen.click(dialog, *CUSTOM_CONTROLS_TAB)
            return self.bar_fill(dialog, "prgAxisX") > 0.96
        e2e.wait_until("the Custom Controls tab", shown)
        self.devices.axis(PEDALS, ABS_X, 0)
        self.wait_bar(dialog, "prgAxisX", 0.0)

    def open_dialog(self, launcher):
        self.click_launcher(launcher, "butConfig")
        dialog = self.wait_dialog(launcher)
        self.show_custom_controls(dialog)
        return dialog

    def test_the_bars_follow_the_devices_and_a_binding_made_there_drives_the_steering(self):
        self.install(confirmed=True)
        self.seed("ctype.ini", files.ctype_ini("CUSTOM.."))
        tool = self.start()
        launcher = self.wait_launcher(tool)
        dialog = self.open_dialog(launcher)

        # The pedals first in the list: their third axis, ABS_RZ, is their Z, and the throttle.
        self.bind_throttle_to_pedals(dialog, PEDALS)

        # The wheel two entries further: its four axes on X, Y, Z and RX, each at both ends and
        # back at rest.
        self.screen.wheel_down(dialog, *DIALOG.centre("cmbControllers"), notches=LISTED_WHEEL - LISTED_PEDALS)
        for code, maximum, bar in ((ABS_X, 65535, "prgAxisX"), (ABS_Y, 255, "prgAxisY"), (ABS_Z, 255, "prgAxisZ"),
                                   (ABS_RZ, 255, "prgAxisRX")):
            for value, fill in ((0, 0.0), (maximum, 1.0), (maximum // 2 + 1, 0.5)):
                self.devices.axis(WHEEL, code, value)
                self.wait_bar(dialog, bar, fill)
        self.shot("wheel", dialog)

        # Steering on the wheel's X axis, gear up on its sixth button, as a user chooses them.
        self.click_dialog(dialog, "radSteer")
        self.click_dialog(dialog, "butAssignX")
        self.click_dialog(dialog, "radGearUP")
        self.click_dialog(dialog, "butButton5")
        self.click_dialog(dialog, "butOK")
        self.screen.wait_gone(dialog)

        controls = files.controls_sections(self.installation.read_user_file(os.path.join("cfg", "controls.ini")))
        self.assertEqual(controls["CONTROLLERS"],
                         {"CON0": "Test Pedal Set", "CON1": "Xbox 360 Controller", "CON2": "Test Racing Wheel"})
        self.assertEqual((controls["STEER"]["JOY"], controls["STEER"]["AXLE"]), (str(LISTED_WHEEL), "0"))
        self.assertEqual((controls["GEARUP"]["JOY"], controls["GEARUP"]["BUTTON"]), (str(LISTED_WHEEL), "5"))
        self.assertEqual((controls["THROTTLE"]["JOY"], controls["THROTTLE"]["AXLE"]), (str(LISTED_PEDALS), "2"))

        # The next dialog reads the file back: the wheel turns the steering readout.
        dialog = self.open_dialog(launcher)
        for value, fill in ((65535, 1.0), (0, 0.0), (32768, 0.5)):
            self.devices.axis(WHEEL, ABS_X, value)
            self.wait_bar(dialog, "prgCustomSteer", fill)
        self.shot("steering", dialog)
        self.screen.close_box(dialog)
        self.screen.wait_gone(dialog)
        self.close_and_expect_exit(tool, launcher, "Exit")
        # The dialog reads the devices and never pushes force into them.
        self.assertEqual(self.devices.log(WHEEL), [])
        self.assertEqual(self.devices.log(PAD), [])


if __name__ == "__main__":
    unittest.main()

# SPDX-License-Identifier: MIT
"""The real qptconfigurator on a private X server when the controllers come back in another order:
the controls are saved with a wheel listed before a pedal set, the tool starts again with the
pedals first, and the launcher's OK, or the dialog as it opens, asks once whether the bindings stay
on their devices; Yes makes the throttle name the pedals' new index, No leaves the file as it was.

The devices are SDL virtual joysticks, attached by the tests' own build of the joystick module
(virtualjoysticksmodule.cpp), which the installation holds in place of the real one; the tool is
the real binary. QPT_E2E_JOYSTICK_MODULE names that module."""

import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import e2e_harness as e2e  # noqa: E402
import settings_bytes as files  # noqa: E402
from test_launcher import DIALOG, LauncherSession  # noqa: E402

MODULE = os.environ.get("QPT_E2E_JOYSTICK_MODULE", "")
WHEEL = "Test Racing Wheel:4:12"
PEDALS = "Test Pedal Set:3:0"
# The label of the dialog's fourth tab, in the dialog's coordinates (Fusion style, the dialog font).
CUSTOM_CONTROLS_TAB = (424, 11)
BOX_TITLE = "Controllers moved"


class ControllerOrderTest(LauncherSession):
    def setUp(self):
        super().setUp()
        self.assertTrue(os.path.isfile(MODULE), "QPT_E2E_JOYSTICK_MODULE must name the tests' joystick module")
        self.install(confirmed=True, input_module=MODULE)
        self.seed("ctype.ini", files.ctype_ini("CUSTOM.."))
        self.record = os.path.join(self.root, "simulator-record.txt")
        self.installation.add_simulator(self.record)

    def start_with(self, *joysticks):
        return self.start(extra_environment={"QPT_E2E_JOYSTICKS": ";".join(joysticks)})

    def wait_for_joysticks(self, tool, starts):
        """Until the tool's joystick manager has started `starts` times, and so listed them."""
        e2e.wait_until("the joysticks to be listed", lambda: tool.output().count("DirectInput initalized\n") >= starts)

    def controls(self):
        return self.installation.read_user_file(os.path.join("cfg", "controls.ini"))

    def save_with_wheel_then_pedals(self):
        """As a user binds them while the wheel is the first controller and the pedals the second:
        steering on the wheel's X axis, the throttle on the pedals' Z axis."""
        tool = self.start_with(WHEEL, PEDALS)
        launcher = self.wait_launcher(tool)
        self.click_launcher(launcher, "butConfig")
        dialog = self.wait_dialog(launcher)
        self.wait_for_joysticks(tool, 1)
        self.screen.click(dialog, *CUSTOM_CONTROLS_TAB)
        self.click_dialog(dialog, "radSteer")
        self.click_dialog(dialog, "butAssignX")
        self.screen.wheel_down(dialog, *DIALOG.centre("cmbControllers"), notches=1)
        self.click_dialog(dialog, "radGas")
        self.click_dialog(dialog, "butAssignZ")
        self.click_dialog(dialog, "butOK")
        self.screen.wait_gone(dialog)
        self.close_and_expect_exit(tool, launcher, "Exit")
        saved = files.controls_sections(self.controls())
        self.assertEqual(saved["CONTROLLERS"], {"CON0": "Test Racing Wheel", "CON1": "Test Pedal Set"})
        self.assertEqual((saved["STEER"]["JOY"], saved["STEER"]["AXLE"]), ("0", "0"))
        self.assertEqual((saved["THROTTLE"]["JOY"], saved["THROTTLE"]["AXLE"]), ("1", "2"))
        self.assertNotIn("controllers of ", tool.output())
        return self.controls()

    def ok_with_the_pedals_first(self, key):
        """The launcher's OK with the pedals listed first, answered with key; the box's text."""
        tool = self.start_with(PEDALS, WHEEL)
        launcher = self.wait_launcher(tool)
        self.click_launcher(launcher, "butOK")
        box = self.screen.wait_transient(launcher)
        self.assertNotIn(box, self.screen.windows(e2e.DIALOG_TITLE))
        self.assertIn(box, self.screen.windows(BOX_TITLE))
        self.shot("asked", box)
        self.assertTrue(tool.running(), "the simulator started before the question was answered")
        self.screen.key(box, key, closes=True)
        self.assertEqual(tool.wait(), 0, tool.output())
        with open(self.record) as f:
            self.assertIn("arg0=qpt.exe\n", f.read())
        return tool.output()

    def test_yes_at_the_launchers_ok_keeps_the_throttle_on_the_pedals(self):
        self.save_with_wheel_then_pedals()
        output = self.ok_with_the_pedals_first("y")
        saved = files.controls_sections(self.controls())
        self.assertEqual(saved["CONTROLLERS"], {"CON0": "Test Pedal Set", "CON1": "Test Racing Wheel"})
        self.assertEqual((saved["THROTTLE"]["JOY"], saved["THROTTLE"]["AXLE"]), ("0", "2"))
        self.assertEqual((saved["STEER"]["JOY"], saved["STEER"]["AXLE"]), ("1", "0"))
        self.assertIn("\"Test Pedal Set\" moved from joystick 1 to 0 (THROTTLE); asked, and the bindings kept on "
                      "their controllers: rewritten\n", output)

    def test_no_at_the_launchers_ok_changes_nothing(self):
        before = self.save_with_wheel_then_pedals()
        output = self.ok_with_the_pedals_first("n")
        self.assertEqual(self.controls(), before)
        self.assertEqual(files.controls_sections(self.controls())["THROTTLE"]["JOY"], "1")
        self.assertIn("\"Test Pedal Set\" moved from joystick 1 to 0 (THROTTLE); asked, and left as they are\n",
                      output)

    def test_yes_as_the_dialog_opens_rewrites_the_file_before_anything_is_saved(self):
        self.save_with_wheel_then_pedals()
        tool = self.start_with(PEDALS, WHEEL)
        launcher = self.wait_launcher(tool)
        self.click_launcher(launcher, "butConfig")
        dialog = self.wait_dialog(launcher)
        box = self.screen.wait_transient(dialog)
        self.assertIn(box, self.screen.windows(BOX_TITLE))
        self.screen.key(box, "y", closes=True)
        self.screen.wait_gone(box)
        e2e.wait_until("controls.ini to name the pedals for the throttle",
                       lambda: files.controls_sections(self.controls())["THROTTLE"]["JOY"] == "0")
        # Closing the dialog saves nothing more; the file keeps what the answer wrote.
        self.screen.close_box(dialog)
        self.screen.wait_gone(dialog)
        saved = files.controls_sections(self.controls())
        self.assertEqual(saved["CONTROLLERS"], {"CON0": "Test Pedal Set", "CON1": "Test Racing Wheel"})
        self.assertEqual(saved["STEER"]["JOY"], "1")
        # The launcher's OK then finds nothing to ask.
        self.click_launcher(launcher, "butOK")
        self.assertEqual(tool.wait(), 0, tool.output())
        self.assertEqual(self.screen.windows(BOX_TITLE), [])
        self.assertEqual(tool.output().count("controllers of "), 1, tool.output())


if __name__ == "__main__":
    unittest.main()

# SPDX-License-Identifier: MIT
"""The Windows tool (qptConfigurator.exe and its bundle, built by scripts/test-windows-gui) under
Wine on a private X server, each case in a Wine prefix of its own: the first start, the dialog,
the files OK writes into the prefix's Documents folder byte for byte, and the launcher's OK
starting the test's Windows qpt.exe (tests/end_to_end/windows_simulator.c) in place.

Run by scripts/test-windows-gui (./test windows); QPT_WINDOWS_BUNDLE names the bundle's folder
qptConfigurator, QPT_WINDOWS_SIMULATOR the built qpt.exe."""

import os
import shutil
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import e2e_harness as e2e  # noqa: E402
import settings_bytes as files  # noqa: E402
from test_launcher import LauncherSession  # noqa: E402
from test_wine import SIMULATOR, WINE_LOADER, WINE_SERVER, SIMULATOR_WAIT, windows_path  # noqa: E402

BUNDLE = os.environ.get("QPT_WINDOWS_BUNDLE", "")

# Wine's X11 driver lists Xvfb's one mode as RandR gives it, refresh rate 0 (no timings), in 32 bits.
WINE_SCREEN_MODE = (e2e.SCREEN_WIDTH, e2e.SCREEN_HEIGHT, 32, 0)


class WindowsToolTest(LauncherSession):
    def setUp(self):
        self.assertTrue(os.path.isfile(os.path.join(BUNDLE, "qptConfigurator.exe")),
                        "QPT_WINDOWS_BUNDLE must name the bundle's qptConfigurator folder")
        self.assertTrue(os.path.isfile(SIMULATOR), "QPT_WINDOWS_SIMULATOR must name the built qpt.exe")
        self.root = e2e.temporary_root()
        self.tools = []
        self.server = None
        self.shot_prefix = "windows-" + self.id().split(".")[-1]
        self.prefix = os.path.join(self.root, "wine prefix")
        self.record = os.path.join(self.root, "simulator record.txt")

    def tearDown(self):
        # Wine's server and helper processes outlive the tool; they go before their prefix.
        if os.path.isdir(self.prefix):
            for option in ("-k", "-w"):
                subprocess.run([WINE_SERVER, option], env=self.wine_environment, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=e2e.WAIT)
        super().tearDown()

    def install_windows_tool(self, **install):
        """An installation with the bundle as its tool's folder and the Windows simulator as its
        qpt.exe, and the prefix made on the test's X server (Wine's desktop keeps the display it
        was made with), its server kept running until the test ends."""
        installation = self.install(tool=None, **install)
        shutil.rmtree(os.path.dirname(installation.tool))
        shutil.copytree(BUNDLE, os.path.join(installation.folder, "qptConfigurator"))
        with open(SIMULATOR, "rb") as source:
            installation.write("qpt.exe", source.read())
        environment = installation.environment
        environment.update(WINEPREFIX=self.prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                           QPT_SIMULATOR_RECORD=windows_path(self.record), DISPLAY=self.desktop().display)
        self.wine_environment = environment
        os.makedirs(self.prefix)
        for command in ([WINE_SERVER, "-p"], [WINE_LOADER, "wineboot", "--init"]):
            subprocess.run(command, env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=SIMULATOR_WAIT, check=True)
        return installation

    def wait_dialog(self, launcher):
        """The configuration dialog, in front of the launcher and owned by it. Qt centres the
        dialog's frame over the launcher by frame margins Windows would draw; with no window
        manager Wine draws none, so the client area stands those margins up and left of where
        it would (10 and 16 pixels), and its cover of the launcher is not checked here."""
        dialog = self.screen.wait_window(e2e.DIALOG_TITLE)
        self.assertEqual(self.screen.transient_for(dialog), launcher)
        self.assertTrue(self.screen.viewable(launcher))
        stacking = self.screen.stacking()
        self.assertLess(stacking.index(dialog), stacking.index(launcher), "the dialog is behind the launcher")
        return dialog

    def start_windows_tool(self):
        return self.start(platform=os.environ.get("QPT_TEST_PLATFORM", "windows"),
                          program=os.path.join(self.installation.folder, "qptConfigurator", "qptConfigurator.exe"),
                          wrapper=(WINE_LOADER,))

    def documents_cfg(self, name):
        """A settings file in the prefix's Documents folder, as the tool's Windows API names it."""
        user = self.wine_environment.get("USER", "root")
        with open(os.path.join(self.prefix, "drive_c", "users", user, "Documents", "Quellport", "cfg", name),
                  "rb") as f:
            return f.read()

    def test_first_start_writes_the_documents_files_and_ok_starts_the_simulator(self):
        self.install_windows_tool(local_user=False)
        tool = self.start_windows_tool()
        launcher = self.wait_launcher(tool)
        dialog = self.wait_dialog(launcher)
        self.shot("first-start")
        self.click_dialog(dialog, "radGerman")
        # The Video tab, where full screen is chosen, then the Controller tab: the presets of the
        # installation are listed, the second of them is chosen.
        self.switch_tab(dialog, "radGerman")
        self.switch_tab(dialog, "chkFullscreen")
        self.click_dialog(dialog, "cmbSteerConfig")
        self.screen.press(dialog, "Down", "Return")
        self.shot("controller-tab", dialog)
        self.click_dialog(dialog, "butOK")
        self.screen.wait_gone(dialog)

        expected = {
            "video.ini": files.video_ini(*WINE_SCREEN_MODE, fullscreen=True, antialias=0, reflections=False),
            "lang.ini": files.lang_ini("Deutsch"),
            "controls.ini": files.controls_ini(files.WHEEL),
            "ctype.ini": files.ctype_ini("Wheel"),
        }
        for name, data in expected.items():
            self.assertEqual(self.documents_cfg(name), data, name)
        self.assertIn("user folder C:\\users\\", tool.output())

        self.click_launcher(launcher, "butOK")
        self.assertEqual(tool.wait(SIMULATOR_WAIT), 0, tool.output())
        # Windows' _execl starts the simulator as a process of its own and ends the tool at once, so
        # the simulator may still be running when the tool has ended: its record appears whole.
        try:
            e2e.wait_until("the simulator's record", lambda: os.path.exists(self.record), SIMULATOR_WAIT)
        except e2e.Timeout:
            self.fail("the simulator did not run:\n" + tool.output())
        with open(self.record, encoding="utf-8") as f:
            seen = dict(line.rstrip("\n").split("=", 1) for line in f)
        self.assertEqual(seen["cwd"], os.path.realpath(self.installation.folder))
        self.assertEqual(seen["argc"], "1")
        for name in ("video.ini", "controls.ini"):
            self.assertEqual(bytes.fromhex(seen["documents." + name]), expected[name], name)

    def test_configure_shows_the_saved_choices_again(self):
        self.install_windows_tool(local_user=True, confirmed=True)
        self.seed("lang.ini", files.lang_ini("Italiano"))
        tool = self.start_windows_tool()
        launcher = self.wait_launcher(tool)
        self.shot("launcher", launcher)
        self.assertEqual(self.screen.windows(e2e.DIALOG_TITLE), [])
        self.click_launcher(launcher, "butConfig")
        dialog = self.wait_dialog(launcher)
        self.click_dialog(dialog, "butOK")
        self.screen.wait_gone(dialog)
        self.assertEqual(self.installation.read_user_file(os.path.join("cfg", "lang.ini")), files.lang_ini("Italiano"))
        self.close_and_expect_exit(tool, launcher, "Exit")


if __name__ == "__main__":
    unittest.main()

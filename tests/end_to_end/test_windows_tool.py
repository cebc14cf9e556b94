# SPDX-License-Identifier: MIT
"""The Windows tool (qptConfigurator.exe and its bundle, built by scripts/test-windows-gui) under
Wine on a private X server, each case in a Wine prefix of its own: the first start, the dialog,
the files OK writes into the prefix's Documents folder byte for byte, and the launcher's OK
starting the test's Windows qpt.exe (tests/end_to_end/windows_simulator.c) in place; and what the
Windows tool refuses or mends as the Linux tool does: settings files that are no file or far too
large, numbers no float holds, a settings file that cannot be saved, a qpt.exe that cannot start.

Run by scripts/test-windows-gui (./test windows); QPT_WINDOWS_BUNDLE names the bundle's folder
qptConfigurator, QPT_WINDOWS_SIMULATOR the built qpt.exe."""

import os
import shutil
import stat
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
        was made with), its server kept running until the test ends. A second installation of the
        same test shares the prefix."""
        installation = self.install(tool=None, **install)
        shutil.rmtree(os.path.dirname(installation.tool))
        shutil.copytree(BUNDLE, os.path.join(installation.folder, "qptConfigurator"))
        with open(SIMULATOR, "rb") as source:
            installation.write("qpt.exe", source.read())
        environment = installation.environment
        environment.update(WINEPREFIX=self.prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                           QPT_SIMULATOR_RECORD=windows_path(self.record), DISPLAY=self.desktop().display)
        self.wine_environment = environment
        if os.path.isdir(self.prefix):
            return installation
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
        with open(self.documents_path("cfg", name), "rb") as f:
            return f.read()

    def documents_path(self, *names):
        user = self.wine_environment.get("USER", "root")
        return os.path.join(self.prefix, "drive_c", "users", user, "Documents", "Quellport", *names)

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
        self.assertIn("user folder C:\\users\\%s\\Documents\\Quellport, from " % self.wine_environment.get("USER", "root"),
                      tool.output())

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

    def test_odd_settings_files_read_as_missing_and_those_that_cannot_be_saved_keep_the_dialog(self):
        """localUser.ini a folder; in the prefix's Documents folder video.ini a folder, lang.ini
        far larger than any settings file, controls.ini a FIFO without a writer and ctype.ini a
        device, as Wine shows such files of a Linux folder; and a preset whose numbers no float
        holds. The tool starts as on a first run with none of them. OK saves lang.ini; the folder,
        the FIFO and the device cannot be replaced through Windows' calls (Wine neither replaces
        nor removes a FIFO or a device), so a warning names them and the dialog stays open with
        the choices, which the next OK saves once they are gone, the preset's numbers as 0."""
        installation = self.install_windows_tool(local_user=False)
        os.makedirs(installation.path("localUser.ini"))
        odd_wheel = dict(files.WHEEL, **{"STEER.SCALE": "nan", "THROTTLE.MIN": "-inf", "BRAKES.MAX": "1e39",
                                         "CLUTCH.MIN": "-1e39"})
        installation.add_preset("Wheel", files.controls_ini(odd_wheel))
        os.makedirs(self.documents_path("cfg", "video.ini"))
        with open(self.documents_path("cfg", "lang.ini"), "wb") as out:
            out.write(files.lang_ini("Italiano"))
            out.truncate(17 * 1024 * 1024)
        os.mkfifo(self.documents_path("cfg", "controls.ini"))
        os.symlink("/dev/zero", self.documents_path("cfg", "ctype.ini"))
        kinds = {"video.ini": stat.S_ISDIR, "controls.ini": stat.S_ISFIFO, "ctype.ini": stat.S_ISLNK}

        tool = self.start_windows_tool()
        launcher = self.wait_launcher(tool)
        dialog = self.wait_dialog(launcher)
        self.assertIn("user folder C:\\users\\%s\\Documents\\Quellport, from " % self.wine_environment.get("USER", "root"),
                      tool.output())
        # The language left as it shows, so that lang.ini's Italian would be saved if it were read.
        self.screen.press(dialog, "ctrl+Tab")
        self.switch_tab(dialog, "chkFullscreen")
        self.click_dialog(dialog, "cmbSteerConfig")
        self.screen.press(dialog, "Down", "Return")
        self.click_dialog(dialog, "butOK")
        warning = self.screen.wait_transient(dialog)
        self.shot("cannot-save", warning)
        self.screen.key(warning, "Return", closes=True)
        self.screen.wait_gone(warning)
        self.assertTrue(self.screen.viewable(dialog), "the dialog closed although files were not saved")
        self.assertEqual(self.documents_cfg("lang.ini"), files.lang_ini("English"))
        for name, kind in kinds.items():
            self.assertTrue(kind(os.lstat(self.documents_path("cfg", name)).st_mode), name)

        os.rmdir(self.documents_path("cfg", "video.ini"))
        os.remove(self.documents_path("cfg", "controls.ini"))
        os.remove(self.documents_path("cfg", "ctype.ini"))
        self.click_dialog(dialog, "butOK")
        self.screen.wait_gone(dialog)
        saved_wheel = dict(files.WHEEL, **{"STEER.SCALE": "0.000000", "THROTTLE.MIN": "0.000000",
                                           "BRAKES.MAX": "0.000000", "CLUTCH.MIN": "0.000000"})
        expected = {
            "video.ini": files.video_ini(*WINE_SCREEN_MODE, fullscreen=True, antialias=0, reflections=False),
            "lang.ini": files.lang_ini("English"),
            "controls.ini": files.controls_ini(saved_wheel),
            "ctype.ini": files.ctype_ini("Wheel"),
        }
        for name, data in expected.items():
            self.assertEqual(self.documents_cfg(name), data, name)
        self.close_and_expect_exit(tool, launcher, "Exit")

    def test_ok_with_a_simulator_that_cannot_start_tells_why_and_fails(self):
        """qpt.exe missing, a folder, a file that is no program or a FIFO: the launcher's OK says why in a
        message box and on standard output, and the tool ends with status 1. One prefix for all,
        each start with an installation of its own."""
        cases = [
            # what qpt.exe is, the reason the message gives
            ("missing", "No such file or directory"),
            ("folder", "it is a folder, not a program"),
            ("text", "it is not a program this system can run"),
            # A FIFO of the Linux folder, which Wine lists as a file; Windows itself has none there.
            ("fifo", "it is a named pipe or a device, not a program"),
        ]
        for kind, reason in cases:
            with self.subTest(kind=kind):
                installation = self.install_windows_tool(local_user=True, confirmed=True,
                                                         root=os.path.join(self.root, kind))
                os.remove(installation.path("qpt.exe"))
                if kind == "folder":
                    os.makedirs(installation.path("qpt.exe"))
                elif kind == "text":
                    installation.write("qpt.exe", b"@echo off\r\necho not a program\r\n")
                elif kind == "fifo":
                    os.mkfifo(installation.path("qpt.exe"))
                tool = self.start_windows_tool()
                launcher = self.wait_launcher(tool)
                self.click_launcher(launcher, "butOK")
                message = self.screen.wait_transient(launcher)
                self.assertTrue(tool.running(), "the tool ended before the message was read")
                self.shot("message-" + kind, message)
                self.screen.key(message, "Return", closes=True)
                self.assertEqual(tool.wait(SIMULATOR_WAIT), 1, tool.output())
                self.assertIn("Could not start qpt.exe: %s\n" % reason, tool.output().replace("\r\n", "\n"))
                self.assertFalse(os.path.exists(self.record), "a simulator ran")


if __name__ == "__main__":
    unittest.main()

# SPDX-License-Identifier: MIT
"""The real qptconfigurator starting a real Windows qpt.exe through Wine, on a private X server:
the simulator (tests/end_to_end/windows_simulator.c) records where it runs, with what arguments,
what its Documents folder is and the bytes of the settings files it reads through the Windows API.

Run by ctest with the label wine (./test windows); besides what test_launcher.py needs,
QPT_WINDOWS_SIMULATOR names the built qpt.exe, QPT_WINE_LOADER and QPT_WINE_SERVER the Wine
programs."""

import os
import stat
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import e2e_harness as e2e  # noqa: E402
from test_launcher import LauncherSession  # noqa: E402

SIMULATOR = os.environ.get("QPT_WINDOWS_SIMULATOR", "")
WINE_LOADER = os.environ.get("QPT_WINE_LOADER", "/usr/lib/wine/wine64")
WINE_SERVER = os.environ.get("QPT_WINE_SERVER", "/usr/lib/wine/wineserver")

# Wine makes the prefix at the simulator's first start, which takes seconds of its own.
SIMULATOR_WAIT = 3 * e2e.WAIT


def windows_path(path):
    """A Unix path as a Windows program under Wine names it: drive Z: is the root."""
    return "Z:" + path.replace("/", "\\")


class WineTest(LauncherSession):
    def setUp(self):
        super().setUp()
        self.assertTrue(os.path.isfile(SIMULATOR), "QPT_WINDOWS_SIMULATOR must name the built qpt.exe")
        self.prefix = os.path.join(self.root, "wine prefix")
        self.record = os.path.join(self.root, "simulator record.txt")

    def tearDown(self):
        # Wine's server and helper processes outlive the simulator; they go before their prefix.
        if os.path.isdir(self.prefix):
            environment = dict(os.environ, WINEPREFIX=self.prefix)
            for option in ("-k", "-w"):
                subprocess.run([WINE_SERVER, option], env=environment, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=e2e.WAIT)
        super().tearDown()

    def install_windows_simulator(self, wine=None, **install):
        """An installation whose qpt.exe is the Windows simulator, copied without its execute bit
        as from a Windows disk; Wine in a prefix of the test's own, which does not exist yet.
        wine is the WINE variable; without it, wine on PATH is a script that runs the loader."""
        installation = self.install(**install)
        with open(SIMULATOR, "rb") as source:
            installation.write("qpt.exe", source.read())
        environment = installation.environment
        environment.update(WINEPREFIX=self.prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                           QPT_SIMULATOR_RECORD=windows_path(self.record))
        if wine is not None:
            environment["WINE"] = wine
        else:
            folder = os.path.join(self.root, "bin")
            os.makedirs(folder)
            script = os.path.join(folder, "wine")
            with open(script, "w") as out:
                out.write("#!/bin/sh\nexec '%s' \"$@\"\n" % WINE_LOADER)
            os.chmod(script, stat.S_IRWXU)
            environment["PATH"] = folder + os.pathsep + environment["PATH"]
        return installation

    def first_start_and_ok(self, state):
        """The first start: OK in the configuration dialog, then OK in the launcher. The bytes of
        the two settings files the simulator reads, as the tool wrote them."""
        tool = self.start()
        launcher = self.wait_launcher(tool)
        dialog = self.wait_dialog(launcher)
        self.click_dialog(dialog, "butOK")
        self.screen.wait_gone(dialog)
        written = {name: self.installation.read_user_file(os.path.join("cfg", name))
                   for name in ("video.ini", "controls.ini")}
        self.shot(state)
        self.click_launcher(launcher, "butOK")
        self.assertEqual(tool.wait(SIMULATOR_WAIT), 0, tool.output())
        return written, tool

    def simulator_record(self, tool):
        self.assertTrue(os.path.exists(self.record), "the simulator did not run:\n" + tool.output())
        with open(self.record, encoding="utf-8") as f:
            return dict(line.rstrip("\n").split("=", 1) for line in f)

    def assert_ran_under_wine_in_the_installation(self, seen):
        self.assertNotEqual(seen["wine"], "none", "not started through Wine")
        drive_c = os.path.realpath(seen["drive_c"])
        self.assertTrue(drive_c.startswith(os.path.realpath(self.prefix) + os.sep), drive_c)
        self.assertEqual(seen["cwd"], os.path.realpath(self.installation.folder))
        self.assertEqual(seen["argc"], "1")

    def assert_read(self, seen, form, written):
        for name, data in written.items():
            self.assertEqual(bytes.fromhex(seen["%s.%s" % (form, name)]), data, name)

    def test_fresh_account_without_documents_folder(self):
        self.install_windows_simulator(wine=WINE_LOADER, local_user=False, documents=False)
        written, tool = self.first_start_and_ok("fresh-account")
        seen = self.simulator_record(tool)
        self.assert_ran_under_wine_in_the_installation(seen)
        self.assertEqual(os.path.realpath(seen["documents_unix"]),
                         os.path.realpath(os.path.join(self.installation.home, "Documents")))
        self.assert_read(seen, "documents", written)

    def test_local_user_folder_with_wine_on_path(self):
        self.install_windows_simulator(local_user=True)
        written, tool = self.first_start_and_ok("local-user")
        seen = self.simulator_record(tool)
        self.assert_ran_under_wine_in_the_installation(seen)
        self.assert_read(seen, "local", written)
        self.assertEqual(seen["documents.video.ini"], "missing")

    def test_wine_in_protons_command_form(self):
        # A wrapper that takes a verb first, as Proton's "proton run", in a folder with a blank.
        wrapper = os.path.join(self.root, "proton dir", "proton")
        os.makedirs(os.path.dirname(wrapper))
        with open(wrapper, "w") as out:
            out.write("#!/bin/sh\n[ \"$1\" = run ] || exit 9\nshift\nexec '%s' \"$@\"\n" % WINE_LOADER)
        os.chmod(wrapper, stat.S_IRWXU)
        self.install_windows_simulator(wine="'%s' run" % wrapper, local_user=True)
        written, tool = self.first_start_and_ok("proton-form")
        seen = self.simulator_record(tool)
        self.assert_ran_under_wine_in_the_installation(seen)
        self.assert_read(seen, "local", written)

    def test_missing_wine_gives_a_message_and_ends(self):
        missing = os.path.join(self.root, "no such wine")
        self.install_windows_simulator(wine="'%s'" % missing, confirmed=True)
        tool = self.start()
        launcher = self.wait_launcher(tool)
        self.click_launcher(launcher, "butOK")
        message = self.screen.wait_transient(launcher)
        self.assertTrue(tool.running(), "the tool ended before the message was read")
        self.shot("no-wine", message)
        self.screen.key(message, "Return", closes=True)
        self.assertEqual(tool.wait(), 1, tool.output())
        self.assertIn("Could not start qpt.exe: it is a Windows program and the command that WINE names, \"%s\", was "
                      "not found\n" % missing, tool.output())
        self.assertFalse(os.path.exists(self.record))
        self.assertFalse(os.path.exists(self.prefix))


if __name__ == "__main__":
    unittest.main()

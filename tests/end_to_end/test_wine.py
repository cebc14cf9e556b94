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
import tempfile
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


def registry_text(text):
    """Text as Wine's server writes it in a registry file: backslashes doubled, characters past
    ASCII as \\x and four hex digits."""
    return "".join("\\\\" if c == "\\" else "\\x%04x" % ord(c) if ord(c) > 127 else c for c in text)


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
        # Wine's own errors go with the tool's output, which a failing case shows.
        environment.update(WINEPREFIX=self.prefix, WINEDEBUG="-all,err+all", WINEDLLOVERRIDES="mscoree,mshtml=",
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

    # The nine setups of a Wine or Proton user, each with its own home and prefix: the tool writes
    # where the prefix's registry points, and the simulator reads exactly those bytes.

    def make_prefix(self, prefix, environment, wine=None):
        """A prefix as Wine makes it at a first start, under this home; its server ends before the
        test goes on, so that its registry files are written."""
        environment = dict(environment, WINEPREFIX=prefix)
        self.prefix = prefix
        # Wine's errors into a file, not a pipe, which its helper processes would hold open.
        with tempfile.TemporaryFile(dir=self.root) as errors:
            made = subprocess.run([wine or WINE_LOADER, "wineboot", "--init"], env=environment,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=errors,
                                  timeout=SIMULATOR_WAIT)
            errors.seek(0)
            self.assertEqual(made.returncode, 0, "wineboot --init failed:\n" + errors.read().decode(errors="replace"))
        subprocess.run([WINE_SERVER, "-w"], env=environment, timeout=SIMULATOR_WAIT)
        return os.path.join(prefix, "drive_c", "users", environment.get("USER", "root"))

    def name_documents(self, folder):
        """The XDG Documents folder named in user-dirs.dirs, which Wine and Qt both read."""
        installation = self.installation
        installation.environment["XDG_DOCUMENTS_DIR"] = folder
        with open(os.path.join(installation.home, ".config", "user-dirs.dirs"), "w") as out:
            out.write('XDG_DOCUMENTS_DIR="%s"\n' % folder)

    def proton(self):
        """WINE as a Proton-like wrapper: the prefix below STEAM_COMPAT_DATA_PATH, user steamuser."""
        script = os.path.join(self.root, "proton")
        with open(script, "w") as out:
            out.write('#!/bin/sh\nexport WINEPREFIX="$STEAM_COMPAT_DATA_PATH/pfx" USER=steamuser\n'
                      'mkdir -p "$WINEPREFIX"\nexec \'%s\' "$@"\n' % WINE_LOADER)
        os.chmod(script, stat.S_IRWXU)
        return script

    def run_setup(self, setup, local_user=False, proton=False, origin="the registry of the Wine prefix"):
        """setup(environment, home) makes the prefix and returns the folder the simulator should
        read its Documents from; origin begins what the tool says that folder came from."""
        wine = self.proton() if proton else WINE_LOADER
        installation = self.install_windows_simulator(wine=wine, local_user=local_user, documents=False)
        environment = installation.environment
        if proton:
            del environment["WINEPREFIX"]
            environment["STEAM_COMPAT_DATA_PATH"] = os.path.join(self.root, "compatdata", "4711")
        documents = setup(environment, installation.home)
        tool = self.start()
        launcher = self.wait_launcher(tool)
        dialog = self.wait_dialog(launcher)
        self.click_dialog(dialog, "butOK")
        self.screen.wait_gone(dialog)
        line = [l for l in tool.output().splitlines() if l.startswith("user folder ")][0]
        user = line[len("user folder "):].split(", from ")[0]
        written = {name: open(os.path.join(user, "cfg", name), "rb").read() for name in ("video.ini", "controls.ini")}
        self.click_launcher(launcher, "butOK")
        self.assertEqual(tool.wait(SIMULATOR_WAIT), 0, tool.output())
        seen = self.simulator_record(tool)
        self.assert_ran_under_wine_in_the_installation(seen)
        if local_user:
            self.assertIn("from the local folder", line)
            self.assert_read(seen, "local", written)
            return
        self.assertIn("from " + origin, line)
        self.assertEqual(os.path.realpath(seen["documents_unix"]), os.path.realpath(documents))
        self.assertEqual(os.path.realpath(user), os.path.realpath(os.path.join(documents, "Quellport")))
        self.assert_read(seen, "documents", written)

    def default_prefix(self, environment, home):
        os.makedirs(os.path.join(home, "Documents"))
        self.make_prefix(self.prefix, environment)
        return os.path.join(home, "Documents")

    def test_setup_default_prefix_with_documents_there_before(self):
        self.run_setup(self.default_prefix)

    def test_setup_dot_wine_with_wineprefix_unset(self):
        def setup(environment, home):
            del environment["WINEPREFIX"]
            os.makedirs(os.path.join(home, "Documents"))
            self.make_prefix(os.path.join(home, ".wine"), environment)
            return os.path.join(home, "Documents")
        self.run_setup(setup)

    def test_setup_xdg_documents_dokumente_there_before(self):
        def setup(environment, home):
            self.name_documents(os.path.join(home, "Dokumente"))
            os.makedirs(os.path.join(home, "Dokumente"))
            self.make_prefix(self.prefix, environment)
            return os.path.join(home, "Dokumente")
        self.run_setup(setup)

    def prefix_before_documents(self, environment, home):
        # Wine links Documents to the home folder itself when there is no Documents folder.
        self.make_prefix(self.prefix, environment)
        os.makedirs(os.path.join(home, "Documents"))
        return home

    def test_setup_prefix_made_before_documents_existed(self):
        self.run_setup(self.prefix_before_documents)

    def test_setup_prefix_made_before_documents_existed_local_user(self):
        self.run_setup(self.prefix_before_documents, local_user=True)

    def test_setup_xdg_documents_dokumente_made_after_the_prefix(self):
        def setup(environment, home):
            self.name_documents(os.path.join(home, "Dokumente"))
            self.make_prefix(self.prefix, environment)
            os.makedirs(os.path.join(home, "Dokumente"))
            return home
        self.run_setup(setup)

    def test_setup_documents_a_real_folder_in_the_prefix(self):
        def setup(environment, home):
            user = self.make_prefix(self.prefix, environment)
            os.unlink(os.path.join(user, "Documents"))
            os.makedirs(os.path.join(user, "Documents"))
            return os.path.join(user, "Documents")
        self.run_setup(setup)

    def test_setup_documents_relinked_to_another_folder(self):
        def setup(environment, home):
            user = self.make_prefix(self.prefix, environment)
            other = os.path.join(self.root, "games", "documents")
            os.makedirs(other)
            os.unlink(os.path.join(user, "Documents"))
            os.symlink(other, os.path.join(user, "Documents"))
            return other
        self.run_setup(setup)

    def test_setup_documents_redirected_in_the_registry(self):
        def setup(environment, home):
            self.make_prefix(self.prefix, environment)
            other = os.path.join(self.root, "Мои документы")
            os.makedirs(other)
            registry = os.path.join(self.prefix, "user.reg")
            with open(registry, encoding="ascii") as f:
                text = f.read()
            fresh = '"Personal"=str(2):"%USERPROFILE%\\\\Documents"'
            self.assertIn(fresh, text)
            text = text.replace(fresh, '"Personal"="%s"' % registry_text(windows_path(other)), 1)
            with open(registry, "w", encoding="ascii") as out:
                out.write(text)
            return other
        self.run_setup(setup)

    def proton_prefix(self, environment, home):
        os.makedirs(os.path.join(home, "Documents"))
        user = self.make_prefix(os.path.join(environment["STEAM_COMPAT_DATA_PATH"], "pfx"),
                                dict(environment, USER="steamuser"), wine=self.proton())
        # Proton's prefix has a Documents folder of its own, not a link.
        os.unlink(os.path.join(user, "Documents"))
        os.makedirs(os.path.join(user, "Documents"))
        return os.path.join(user, "Documents")

    def test_setup_proton(self):
        self.run_setup(self.proton_prefix, proton=True)

    def test_setup_proton_first_start(self):
        """Before the prefix exists the tool writes into the XDG Documents folder, and the prefix
        the wrapper's Wine makes at the simulator's first start links its Documents there."""
        def setup(environment, home):
            self.prefix = os.path.join(environment["STEAM_COMPAT_DATA_PATH"], "pfx")
            return os.path.join(home, "Documents")
        self.run_setup(setup, proton=True, origin="the XDG Documents folder (no Wine prefix at")

    def test_setup_proton_local_user(self):
        self.run_setup(self.proton_prefix, local_user=True, proton=True)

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

# SPDX-License-Identifier: MIT
"""The real qptconfigurator in a temporary simulator installation on a private X server, clicked
with xdotool: the first run, the launcher's three buttons, starting the simulator in the tool's own
process, and the files the dialog writes, byte for byte.

Run by ctest, one test per process; QPT_TOOL names the binary, QPT_SOURCE_DIR the source tree and
QPT_SCREENSHOTS the folder that receives a screenshot of every state."""

import json
import os
import re
import shutil
import signal
import stat
import subprocess
import sys
import unittest

# Nothing is written into the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import e2e_harness as e2e  # noqa: E402
import settings_bytes as files  # noqa: E402

TOOL = os.environ.get("QPT_TOOL", "")
SOURCE = os.environ.get("QPT_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
SHOTS = os.environ.get("QPT_SCREENSHOTS", os.path.join(os.getcwd(), "screenshots"))

LAUNCHER = e2e.Form(os.path.join(SOURCE, "app", "qptconfigurator.ui"))
# The tab widget's pages start two pixels in and below its tab bar (Fusion style, the dialog font).
DIALOG = e2e.Form(os.path.join(SOURCE, "config_dialog", "formconfig.ui"), page_origin=(2, 23))

# Xvfb's RandR has one mode, the screen's own, without timings: its refresh rate reads 0.
SCREEN_MODE = (e2e.SCREEN_WIDTH, e2e.SCREEN_HEIGHT, 32, 0)

SETTINGS = ("video.ini", "lang.ini", "controls.ini", "ctype.ini")
USER_TREE = ("", "cfg", "telemetry", "replay", "gallery", "logs")

def windows_program_headers():
    """The headers of a 64-bit Windows program without sections, as far as the tool and Wine look
    before loading one: the DOS header ("MZ", the PE offset in its last field), the PE signature,
    the file header and an optional header with its magic number."""
    dos = b"MZ" + bytes(0x3A) + (0x40).to_bytes(4, "little")
    file_header = (0x8664).to_bytes(2, "little") + bytes(14) + (0xF0).to_bytes(2, "little") + (0x22).to_bytes(2, "little")
    optional = (0x20B).to_bytes(2, "little") + bytes(0xF0 - 2)
    return dos + b"PE\0\0" + file_header + optional


TAB_TITLES = ("Language/Lingua/Sprache", "Video", "Controller", "Custom Controls / Controlli Custom / Custom Control")
# The roles of what a screen reader reads out as a control or a caption.
SPOKEN_ROLES = {"push button", "radio button", "check box", "combo box", "spin button", "progress bar", "page tab",
                "label"}

# What the listener prints when an object takes the focus.
FOCUSED = "object:state-changed:focused"

# A preset as the simulator ships it may hold sections that cfg/controls.ini never gets back.
STARTER = b"\r\n[STARTER]\r\nJOY=0\r\nBUTTON=2\r\n"


def end_marked_processes(marker):
    """Ends, each by its id, the processes that carry marker in their environment."""
    for pid, _ in e2e.processes_of(-1, marker):
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    try:
        e2e.wait_until("the marked processes to end", lambda: not e2e.processes_of(-1, marker), timeout=10)
    except e2e.Timeout:
        for pid, _ in e2e.processes_of(-1, marker):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


class Heard:
    """The lines of atspi_listener.py, read as they come; each wait takes the first line after the
    last one taken that matches."""

    def __init__(self, path):
        self.path = path
        self.taken = 0
        self.focused = None
        # What else a failure tells, as text: the tool's own output, a screenshot.
        self.circumstances = lambda: ""

    def still_focused(self, line):
        """A focus event again for the object last heard taking the focus (Qt may send two)."""
        return self.focused is not None and all(line.get(k) == self.focused.get(k) for k in ("role", "name"))

    def lines(self):
        with open(self.path, "rb") as f:
            complete = f.read().decode(errors="replace").split("\n")[:-1]
        return [json.loads(line) for line in complete if line.startswith("{")]

    def wait(self, what, matches, only_focus=False):
        """With only_focus, the focus may go nowhere else on the way: a screen reader would read
        each control it passes."""
        def probe():
            lines = self.lines()
            for index in range(self.taken, len(lines)):
                if matches(lines[index]):
                    self.taken = index + 1
                    if lines[index].get("event") == FOCUSED:
                        self.focused = lines[index]
                    return lines[index]
                if only_focus and lines[index].get("event") == FOCUSED and not self.still_focused(lines[index]):
                    raise AssertionError("%s not heard: the focus went first to %s" % (what, json.dumps(lines[index])))
            return None
        try:
            return e2e.wait_until(what + " heard", probe, timeout=20)
        except e2e.Timeout:
            raise AssertionError("%s not heard; heard since the last step:\n%s\n%s" % (what, "\n".join(
                json.dumps(line) for line in self.lines()[self.taken:]), self.circumstances())) from None

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        shutil.copy(self.path, path)


class LauncherSession(unittest.TestCase):
    """A temporary installation, the tool's processes in it and a private X server, with what a
    user does there; the cases are in the classes below it."""

    def setUp(self):
        self.assertTrue(os.access(TOOL, os.X_OK), "QPT_TOOL must name the built qptconfigurator")
        self.root = e2e.temporary_root()
        self.tools = []
        self.server = None
        self.shot_prefix = self.id().split(".")[-1]

    def tearDown(self):
        for tool in self.tools:
            tool.stop()
        if self.server:
            self.server.stop()
        if os.environ.get("QPT_E2E_KEEP"):
            print("kept for inspection: " + self.root)
        else:
            shutil.rmtree(self.root, ignore_errors=True)

    def install(self, local_user=True, presets=True, confirmed=False, root=None, tool=TOOL, documents=True,
                input_module=True):
        self.installation = e2e.Installation(root or os.path.join(self.root, "install"), tool, local_user, documents,
                                             input_module)
        if presets:
            self.installation.add_preset("Keyboard", files.controls_ini(files.KEYBOARD))
            self.installation.add_preset("Wheel", files.controls_ini(files.WHEEL) + STARTER)
        if confirmed:
            # As the dialog leaves it after a first OK with everything at its defaults.
            os.makedirs(self.installation.user_file("cfg"))
            self.seed("video.ini", files.video_ini(*SCREEN_MODE, fullscreen=False, antialias=0, reflections=False))
            self.seed("lang.ini", files.lang_ini("English"))
            self.seed("controls.ini", files.controls_ini(files.KEYBOARD))
            self.seed("ctype.ini", files.ctype_ini("Keyboard"))
        return self.installation

    def seed(self, name, data):
        with open(self.installation.user_file(os.path.join("cfg", name)), "wb") as out:
            out.write(data)

    def desktop(self):
        if not self.server:
            self.server = e2e.XServer(self.root)
            self.screen = e2e.Desktop(self.server.display, self.installation.environment, SHOTS)
        return self.screen

    def start(self, platform="xcb", cwd=None, program=None, wrapper=(), extra_environment=None):
        environment = dict(self.installation.environment, QT_QPA_PLATFORM=platform, **(extra_environment or {}))
        if platform == "xcb":
            environment["DISPLAY"] = self.desktop().display
        tool = e2e.Tool(self.installation, self.root, environment, cwd, program, wrapper)
        self.tools.append(tool)
        return tool

    def shot(self, state, window=None):
        return self.screen.screenshot("%s-%s" % (self.shot_prefix, state), window)

    def wait_launcher(self, tool):
        launcher = self.screen.wait_window(e2e.LAUNCHER_TITLE)
        self.assertTrue(tool.running(), tool.output())
        return launcher

    def wait_dialog(self, launcher):
        """The configuration dialog, checked to stand in front of the launcher, which stays up."""
        dialog = self.screen.wait_window(e2e.DIALOG_TITLE)
        self.assertEqual(self.screen.transient_for(dialog), launcher)
        self.assertTrue(self.screen.viewable(launcher))
        stacking = self.screen.stacking()
        self.assertLess(stacking.index(dialog), stacking.index(launcher), "the dialog is behind the launcher")
        x, y, w, h = self.screen.geometry(dialog)
        lx, ly, lw, lh = self.screen.geometry(launcher)
        self.assertTrue(x <= lx and y <= ly and x + w >= lx + lw and y + h >= ly + lh,
                        "the dialog does not cover the launcher")
        return dialog

    def click_launcher(self, launcher, button):
        self.screen.click(launcher, *LAUNCHER.centre(button))

    def click_dialog(self, dialog, widget):
        self.screen.click(dialog, *DIALOG.centre(widget))

    def switch_tab(self, dialog, widget_on_page, backwards=False):
        """Moves the dialog's tab widget to its next enabled page, or back to the previous one
        (from the first page round to the last), as a user who has just clicked a widget of the
        page shown presses Ctrl+Tab there."""
        self.click_dialog(dialog, widget_on_page)
        self.screen.key(dialog, "ctrl+shift+Tab" if backwards else "ctrl+Tab")

    def close_and_expect_exit(self, tool, launcher, how):
        if how == "Exit":
            self.click_launcher(launcher, "butCancel")
        else:
            self.screen.close_box(launcher)
        self.assertEqual(tool.wait(), 0, tool.output())

    def settings_snapshot(self):
        """Bytes, inode and modification time of each settings file that exists."""
        snapshot = {}
        for name in SETTINGS:
            path = self.installation.user_file(os.path.join("cfg", name))
            if os.path.exists(path):
                status = os.stat(path)
                with open(path, "rb") as f:
                    snapshot[name] = (f.read(), status.st_ino, status.st_mtime_ns)
        return snapshot

    def assert_settings(self, video, language, model, preset):
        expected = {"video.ini": video, "lang.ini": files.lang_ini(language),
                    "controls.ini": files.controls_ini(model), "ctype.ini": files.ctype_ini(preset)}
        for name in SETTINGS:
            self.assertEqual(self.installation.read_user_file(os.path.join("cfg", name)), expected[name], name)

    def assert_user_tree(self, user):
        for child in USER_TREE:
            self.assertTrue(os.path.isdir(os.path.join(user, child)), "missing user folder " + child)


class LauncherTest(LauncherSession):
    def test_first_start_opens_dialog_until_it_is_confirmed(self):
        installation = self.install()

        tool = self.start()
        launcher = self.wait_launcher(tool)
        dialog = self.wait_dialog(launcher)
        self.assert_user_tree(installation.user)
        self.shot("first-start")
        self.screen.close_box(dialog)
        self.screen.wait_gone(dialog)
        self.assertTrue(self.screen.viewable(launcher))
        self.shot("first-start-dialog-closed")
        self.assertEqual(os.listdir(installation.user_file("cfg")), [], "closing the dialog wrote files")
        self.close_and_expect_exit(tool, launcher, "close box")

        tool = self.start()
        launcher = self.wait_launcher(tool)
        dialog = self.wait_dialog(launcher)
        self.click_dialog(dialog, "radGerman")
        self.switch_tab(dialog, "radGerman")
        self.click_dialog(dialog, "chkFullscreen")
        self.screen.wheel_down(dialog, *DIALOG.centre("cmbAntialias"), notches=2)
        self.click_dialog(dialog, "chkReflections")
        self.shot("second-start-video-tab", dialog)
        self.click_dialog(dialog, "butOK")
        self.screen.wait_gone(dialog)
        self.assert_settings(files.video_ini(*SCREEN_MODE, fullscreen=True, antialias=2, reflections=True),
                             "Deutsch", files.KEYBOARD, "Keyboard")
        self.close_and_expect_exit(tool, launcher, "Exit")

        tool = self.start()
        launcher = self.wait_launcher(tool)
        self.shot("third-start")
        self.assertEqual(self.screen.windows(e2e.DIALOG_TITLE), [])
        # A launcher behind a modal dialog ignores its close box: ending here proves none was open.
        self.close_and_expect_exit(tool, launcher, "close box")
        self.assertEqual(self.screen.windows(e2e.DIALOG_TITLE), [])

    def test_configure_builds_a_fresh_dialog_each_time(self):
        installation = self.install(confirmed=True)
        tool = self.start()
        launcher = self.wait_launcher(tool)

        before = self.settings_snapshot()
        self.click_launcher(launcher, "butConfig")
        dialog = self.wait_dialog(launcher)
        self.click_dialog(dialog, "radItaliano")
        self.shot("configure-first")
        self.screen.close_box(dialog)
        self.screen.wait_gone(dialog)
        self.assertEqual(self.settings_snapshot(), before, "closing the dialog touched the settings files")

        # Changed behind the tool's back: only a dialog that reads the files again shows them.
        self.seed("video.ini", files.video_ini(*SCREEN_MODE, fullscreen=True, antialias=3, reflections=True))
        self.seed("lang.ini", files.lang_ini("Deutsch"))
        self.seed("ctype.ini", files.ctype_ini("Wheel"))
        self.click_launcher(launcher, "butConfig")
        dialog = self.wait_dialog(launcher)
        self.shot("configure-second")
        self.click_dialog(dialog, "butOK")
        self.screen.wait_gone(dialog)
        self.assert_settings(files.video_ini(*SCREEN_MODE, fullscreen=True, antialias=3, reflections=True),
                             "Deutsch", files.WHEEL, "Wheel")
        self.assertTrue(self.screen.viewable(launcher))
        self.close_and_expect_exit(tool, launcher, "Exit")
        self.assertTrue(os.path.isdir(installation.user))

    def test_ok_replaces_the_tool_with_the_simulator(self):
        installation = self.install(confirmed=True)
        record = os.path.join(self.root, "simulator-record.txt")
        installation.add_simulator(record)
        tool = self.start()
        launcher = self.wait_launcher(tool)
        self.shot("before-ok")
        self.click_launcher(launcher, "butOK")
        self.assertEqual(tool.wait(), 0, tool.output())
        with open(record) as f:
            seen = dict(line.rstrip("\n").split("=", 1) for line in f if not line.startswith("arg="))
        self.assertEqual(seen["pid"], str(tool.pid), "the simulator runs in a process of its own")
        self.assertEqual(seen["cwd"], os.path.realpath(installation.folder))
        self.assertEqual((seen["argc"], seen["arg0"]), ("1", "qpt.exe"))
        # The tool ran without a session bus; the simulator gets the environment it was started with.
        self.assertNotIn("DBUS_SESSION_BUS_ADDRESS", installation.environment)
        self.assertEqual(seen["bus"], "unset")

    def test_ok_with_a_simulator_that_cannot_start_tells_why_and_fails(self):
        cases = [
            # what qpt.exe is, the reason the message gives
            ("missing", "No such file or directory"),
            ("folder", "it is a folder, not a program"),
        ]
        for number, (kind, reason) in enumerate(cases):
            with self.subTest(kind=kind):
                installation = self.install(confirmed=True, root=os.path.join(self.root, "case%d" % number))
                if kind == "folder":
                    os.makedirs(installation.path("qpt.exe"))
                # A server of its own: without a window manager, a second message box on the same
                # server does not get the keyboard focus.
                if self.server:
                    self.server.stop()
                    self.server = None
                tool = self.start()
                launcher = self.wait_launcher(tool)
                self.click_launcher(launcher, "butOK")
                message = self.screen.wait_transient(launcher)
                self.assertNotIn(message, self.screen.windows(e2e.DIALOG_TITLE))
                self.assertTrue(tool.running(), "the tool ended before the message was read")
                self.shot("message-" + kind)
                self.screen.key(message, "Return", closes=True)
                self.assertEqual(tool.wait(), 1, tool.output())
                self.assertIn("Could not start qpt.exe: %s\n" % reason, tool.output())
                self.assertEqual(os.path.isdir(installation.path("qpt.exe")), kind == "folder")

    def test_ok_starts_a_windows_program_through_the_command_in_wine(self):
        installation = self.install(confirmed=True)
        # Copied from a Windows disk, without the execute bit, which Wine does not need.
        installation.write("qpt.exe", windows_program_headers())
        record = os.path.join(self.root, "wine-record.txt")
        launcher_path = os.path.join(self.root, "proton dir", "proton")
        os.makedirs(os.path.dirname(launcher_path))
        with open(launcher_path, "w") as out:
            out.write("#!/bin/sh\n{ echo \"pid=$$\"; echo \"cwd=$(pwd -P)\"; for a in \"$@\"; do echo \"arg=$a\"; done; }"
                      " > '%s'\n" % record)
        os.chmod(launcher_path, stat.S_IRWXU)
        # Proton's own form of the command, its path quoted for the blank in it.
        installation.environment["WINE"] = "'%s' run" % launcher_path
        tool = self.start()
        launcher = self.wait_launcher(tool)
        self.click_launcher(launcher, "butOK")
        self.assertEqual(tool.wait(), 0, tool.output())
        with open(record) as f:
            lines = [line.rstrip("\n") for line in f]
        self.assertEqual(lines, ["pid=%d" % tool.pid, "cwd=" + os.path.realpath(installation.folder),
                                 "arg=run", "arg=./qpt.exe"])

    def test_exit_and_close_box_end_with_code_zero(self):
        self.install(confirmed=True)
        for how in ("Exit", "close box"):
            with self.subTest(how=how):
                tool = self.start()
                launcher = self.wait_launcher(tool)
                self.close_and_expect_exit(tool, launcher, how)

    def test_launcher_cannot_be_resized(self):
        self.install(confirmed=True)
        tool = self.start()
        launcher = self.wait_launcher(tool)
        self.assertEqual(self.screen.geometry(launcher)[2:], (600, 400))
        self.assertEqual(self.screen.size_hints(launcher), ((600, 400), (600, 400)))
        self.close_and_expect_exit(tool, launcher, "Exit")

    def test_starts_from_another_folder(self):
        cases = [
            # platform, localUser.ini
            ("xcb", True),
            ("xcb", False),
            ("offscreen", True),
            ("offscreen", False),
        ]
        for number, (platform, local_user) in enumerate(cases):
            with self.subTest(platform=platform, local_user=local_user):
                case = os.path.join(self.root, "case%d" % number)
                installation = self.install(local_user=local_user, root=os.path.join(case, "install"))
                elsewhere = os.path.join(case, "elsewhere")
                os.makedirs(elsewhere)
                tool = self.start(platform, cwd=elsewhere)
                if platform == "xcb":
                    launcher = self.wait_launcher(tool)
                    self.wait_dialog(launcher)
                    self.shot("%s-%s" % (platform, "local" if local_user else "documents"))
                e2e.wait_until("the user folder tree",
                               lambda: all(os.path.isdir(os.path.join(installation.user, c)) for c in USER_TREE))
                self.assertTrue(tool.running(), tool.output())
                self.assertEqual(os.listdir(elsewhere), [])
                self.assertEqual(sorted(os.listdir(case)), ["elsewhere", "install"])
                tool.stop()

    def install_below_a_name_that_is_no_text(self):
        # A folder name is bytes: these two are no UTF-8, so the toolkit cannot give the path as text.
        name = b"Quellport \xff\xfe install"
        with self.assertRaises(UnicodeDecodeError):
            name.decode("utf-8")
        return self.install(root=os.path.join(self.root, os.fsdecode(name)))

    def test_starts_from_an_installation_whose_name_is_no_text(self):
        installation = self.install_below_a_name_that_is_no_text()
        record = os.path.join(self.root, "simulator-record.txt")
        installation.add_simulator(record)
        elsewhere = os.path.join(self.root, "elsewhere")
        os.makedirs(elsewhere)

        tool = self.start(cwd=elsewhere)
        launcher = self.wait_launcher(tool)
        dialog = self.wait_dialog(launcher)
        self.assert_user_tree(installation.user)
        # The presets were listed and the keyboard preset read from the installation's content.
        self.click_dialog(dialog, "butOK")
        self.screen.wait_gone(dialog)
        self.assert_settings(files.video_ini(*SCREEN_MODE, fullscreen=False, antialias=0, reflections=False),
                             "English", files.KEYBOARD, "Keyboard")

        self.click_launcher(launcher, "butOK")
        self.assertEqual(tool.wait(), 0, tool.output())
        with open(record, "rb") as f:
            seen = dict(line.rstrip(b"\n").split(b"=", 1) for line in f if not line.startswith(b"arg="))
        self.assertEqual(seen[b"cwd"], os.fsencode(os.path.realpath(installation.folder)))
        self.assertEqual(os.listdir(elsewhere), [])
        self.assertNotIn("user", os.listdir(self.root))

    def test_without_a_way_to_find_its_folder_tells_why_and_ends(self):
        if not e2e.without_proc_works():
            self.skipTest("no unprivileged mount namespaces here")
        installation = self.install_below_a_name_that_is_no_text()
        elsewhere = os.path.join(self.root, "elsewhere")
        os.makedirs(elsewhere)
        tool = self.start(cwd=elsewhere, wrapper=e2e.WITHOUT_PROC)
        message = self.screen.wait_window("qptConfigurator")
        self.assertEqual(self.screen.windows(e2e.LAUNCHER_TITLE), [])
        self.assertTrue(tool.running(), "the tool ended before the message was read")
        self.screen.key(message, "Return", closes=True)
        self.assertEqual(tool.wait(), 1, tool.output())
        self.assertIn("The folder of this program cannot be found", tool.output())
        # Nothing was made, neither in the installation nor where the tool was started.
        self.assertFalse(os.path.exists(installation.user))
        self.assertEqual(os.listdir(elsewhere), [])
        self.assertNotIn("user", os.listdir(self.root))

    def test_a_home_folder_that_is_no_full_path_is_refused(self):
        """HOME unset, empty, relative or a file: the tool says so and ends with status 1 before it
        makes anything; a full path starts it, and it names the user folder it chose."""
        for home in (None, "", "relhome", "file", "absolute"):
            with self.subTest(home=home):
                installation = self.install(local_user=False, documents=False,
                                            root=os.path.join(self.root, "case-%s" % home))
                elsewhere = os.path.join(installation.root, "elsewhere")
                os.makedirs(elsewhere)
                environment = installation.environment
                home_file = os.path.join(installation.root, "a file")
                if home is None:
                    del environment["HOME"]
                elif home == "file":
                    with open(home_file, "w") as out:
                        out.write("not a home folder")
                    environment["HOME"] = home_file
                elif home != "absolute":
                    environment["HOME"] = home
                tool = self.start(cwd=elsewhere)
                if home == "absolute":
                    self.wait_dialog(self.wait_launcher(tool))
                    self.assertIn("user folder %s, from the XDG Documents folder" % installation.user, tool.output())
                    self.assert_user_tree(installation.user)
                    continue
                message = self.screen.wait_window("qptConfigurator")
                self.assertEqual(self.screen.windows(e2e.LAUNCHER_TITLE), [])
                # Return until the box takes it: it may arrive before the box has the focus.
                e2e.wait_until("the tool to end", lambda: self.screen.key(message, "Return", closes=True)
                               or not tool.running())
                self.assertEqual(tool.wait(), 1, tool.output())
                self.assertIn("HOME is %s" % {None: "not set", "": "empty", "relhome": '"relhome"',
                                              "file": '"%s", which is a file, not a folder' % home_file}[home],
                              tool.output())
                self.assertFalse(os.path.exists(os.path.dirname(installation.user)))
                self.assertFalse(os.path.exists(os.path.join(installation.root, "relhome")))
                self.assertEqual(os.listdir(elsewhere), [])
                self.assertEqual(sorted(os.listdir(os.path.dirname(installation.tool))),
                                 ["libqptsdlinput.so", "qptconfigurator"])

    def test_odd_settings_files_start_as_missing_ones(self):
        """localUser.ini and every settings file as a folder, a FIFO without a writer, or a file
        far larger than any settings file: the tool starts as on a first run with none of them."""
        def make_odd(kind, path):
            if kind == "folder":
                os.makedirs(path)
            elif kind == "fifo":
                os.mkfifo(path)
            else:
                with open(path, "wb") as out:
                    out.write(b"[USERFOLDER]\r\nUSELOCAL=1\r\n[VIDEO]\r\nRESX=640\r\n")
                    out.truncate(17 * 1024 * 1024)

        for kind in ("folder", "fifo", "too_large"):
            with self.subTest(kind=kind):
                installation = self.install(local_user=False, root=os.path.join(self.root, kind, "install"))
                make_odd(kind, installation.path("localUser.ini"))
                os.makedirs(installation.user_file("cfg"))
                for name in SETTINGS:
                    make_odd(kind, installation.user_file(os.path.join("cfg", name)))
                tool = self.start()
                launcher = self.wait_launcher(tool)
                dialog = self.wait_dialog(launcher)
                self.assert_user_tree(installation.user)
                self.assertFalse(os.path.exists(installation.path("user")), "localUser.ini was read")
                self.shot(kind, dialog)
                self.screen.close_box(dialog)
                self.screen.wait_gone(dialog)
                self.close_and_expect_exit(tool, launcher, "Exit")

    def make_wine_prefix(self, prefix):
        """A Wine prefix as far as the tool reads it: the drive links, the user's profile folder
        with its Documents folder, and the registry files that name it, as a fresh Wine 8 prefix
        has them. Returns the Documents folder."""
        documents = os.path.join(prefix, "drive_c", "users", "root", "Documents")
        os.makedirs(documents)
        os.makedirs(os.path.join(prefix, "dosdevices"))
        os.symlink("../drive_c", os.path.join(prefix, "dosdevices", "c:"))
        header = "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\%s\n\n#arch=win64\n\n"
        with open(os.path.join(prefix, "user.reg"), "w") as out:
            out.write(header % "User\\\\S-1-5-21-0-0-0-1000" +
                      "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\User Shell Folders] "
                      '1798097991\n"Personal"=str(2):"%USERPROFILE%\\\\Documents"\n')
        with open(os.path.join(prefix, "system.reg"), "w") as out:
            out.write(header % "Machine" +
                      "[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\ProfileList\\\\S-1-5-21-0-0-0-1000] "
                      '1798097991\n"ProfileImagePath"="C:\\\\users\\\\root"\n')
        return documents

    def test_wine_prefix_registry_files_that_cannot_be_read(self):
        """A Windows qpt.exe whose prefix's user.reg or system.reg is a FIFO without a writer, or
        a sparse file far larger than the memory the tool may use: the tool starts at once, says
        why it takes the XDG Documents folder instead, and saves there; the same prefix with sound
        files gives its own Documents folder."""
        fifo = "it is a named pipe, not a file"
        too_large = "it is larger than 64 MB"
        cases = (("sound", None, None, None),
                 ("user_fifo", "user.reg", fifo, "has a user.reg that cannot be read: " + fifo),
                 ("system_fifo", "system.reg", fifo, "its system.reg cannot be read: " + fifo),
                 ("user_too_large", "user.reg", too_large, "has a user.reg that cannot be read: " + too_large),
                 ("system_too_large", "system.reg", too_large, "its system.reg cannot be read: " + too_large))
        for name, odd_file, kind, reason in cases:
            with self.subTest(name):
                installation = self.install(local_user=False, documents=False,
                                            root=os.path.join(self.root, name, "install"))
                installation.write("qpt.exe", windows_program_headers())
                prefix = os.path.join(self.root, name, "prefix")
                documents = self.make_wine_prefix(prefix)
                installation.environment["WINEPREFIX"] = prefix
                if kind == fifo:
                    os.unlink(os.path.join(prefix, odd_file))
                    os.mkfifo(os.path.join(prefix, odd_file))
                elif kind == too_large:
                    os.truncate(os.path.join(prefix, odd_file), 1 << 40)
                tool = self.start()
                launcher = self.wait_launcher(tool)
                dialog = self.wait_dialog(launcher)
                self.click_dialog(dialog, "butOK")
                self.screen.wait_gone(dialog)
                user = os.path.join(documents, "Quellport") if reason is None else installation.user
                line = [l for l in tool.output().splitlines() if l.startswith("user folder ")]
                self.assertEqual(len(line), 1, tool.output())
                if reason is None:
                    self.assertEqual(line[0], "user folder %s, from the registry of the Wine prefix %s "
                                              "(C:\\users\\root\\Documents)" % (user, prefix))
                else:
                    self.assertTrue(line[0].startswith("user folder %s, from the XDG Documents folder (" % user),
                                    line[0])
                    self.assertIn(reason, line[0])
                self.assertTrue(os.path.isfile(os.path.join(user, "cfg", "video.ini")), tool.output())
                self.close_and_expect_exit(tool, launcher, "Exit")

    def test_joystick_module_is_loaded_only_for_the_dialog(self):
        installation = self.install(confirmed=True)
        module = os.path.join(os.path.dirname(installation.tool), e2e.INPUT_MODULE)
        tool = self.start()
        launcher = self.wait_launcher(tool)
        loaded = e2e.mapped_files(tool.pid)
        self.assertIn(os.path.realpath(installation.tool), loaded)
        self.assertEqual([f for f in loaded if "libSDL2" in f or f.endswith(e2e.INPUT_MODULE)], [],
                         "the launcher alone loaded the joystick libraries")
        # The window icon and the logo are read without trying every image format Qt has.
        self.assertEqual([f for f in loaded if "/imageformats/" in f and not f.endswith("/libqico.so")], [])

        self.click_launcher(launcher, "butConfig")
        dialog = self.wait_dialog(launcher)
        # The dialog starts its joystick manager once its first frame is out.
        def module_loaded():
            files = e2e.mapped_files(tool.pid)
            return files if os.path.realpath(module) in files else None
        loaded = e2e.wait_until("the joystick module in the dialog", module_loaded)
        self.assertTrue(any("libSDL2" in f for f in loaded), "the dialog runs without SDL")
        self.screen.close_box(dialog)
        self.screen.wait_gone(dialog)
        self.close_and_expect_exit(tool, launcher, "Exit")
        self.assertIn("DirectInput initalized\n", tool.output())

    def test_each_line_is_out_when_printed_and_kept_when_killed(self):
        # A log file, or a pipe as in "| tee" or a launcher reading the output: neither is a
        # terminal, where the C library would hold the lines back until its buffer is full.
        for target, wrapper in (("file", ()), ("pipe", ("sh", "-c", '"$0" | cat'))):
            with self.subTest(target):
                installation = self.install(root=os.path.join(self.root, target))
                tool = self.start(wrapper=wrapper)
                launcher = self.wait_launcher(tool)
                dialog = self.wait_dialog(launcher)
                e2e.wait_until("DirectInput's line in the output while the dialog is open",
                               lambda: "DirectInput initalized\n" in tool.output())
                self.assertTrue(self.screen.viewable(dialog), "the dialog closed before its line was seen")
                program = e2e.process_running(tool.pid, os.path.realpath(installation.tool))
                os.kill(program, signal.SIGKILL)
                tool.wait()
                output = tool.output()
                self.assertIn("DirectInput initalized\n", output)
                self.assertLess(output.find("user folder "), output.index("DirectInput initalized\n"), output)
                self.assertGreaterEqual(output.find("user folder "), 0, output)
                self.screen.wait_gone(dialog)

    def configure_with_joysticks(self, tool, launcher):
        """Configure, and the dialog closed once its joystick manager has loaded SDL, which asks for
        the session bus as it starts (the close box is handled after that start)."""
        module = os.path.realpath(os.path.join(os.path.dirname(self.installation.tool), e2e.INPUT_MODULE))
        self.click_launcher(launcher, "butConfig")
        dialog = self.wait_dialog(launcher)
        e2e.wait_until("the joystick module in the dialog", lambda: module in e2e.mapped_files(tool.pid))
        self.screen.close_box(dialog)
        self.screen.wait_gone(dialog)

    def test_leaves_no_process_behind_without_a_session_bus(self):
        installation = self.install(confirmed=True)
        self.assertNotIn("DBUS_SESSION_BUS_ADDRESS", installation.environment)
        marker = "QPT_E2E_RUN=%d" % os.getpid()
        installation.environment[marker.split("=")[0]] = marker.split("=")[1]
        tool = self.start()
        launcher = self.wait_launcher(tool)
        self.configure_with_joysticks(tool, launcher)
        self.assertEqual([p for p in e2e.processes_of(tool.pid, marker) if p[0] != tool.pid], [],
                         "processes were started for the tool")
        self.close_and_expect_exit(tool, launcher, "Exit")
        self.assertIn("DirectInput initalized\n", tool.output())
        self.assertEqual(e2e.processes_of(tool.pid, marker), [], "processes outlived the tool")

    def test_uses_the_session_bus_the_user_has(self):
        installation = self.install(confirmed=True)
        bus = e2e.SessionBus(self.root)
        try:
            installation.environment["DBUS_SESSION_BUS_ADDRESS"] = bus.address
            tool = self.start()
            launcher = self.wait_launcher(tool)
            self.configure_with_joysticks(tool, launcher)
            self.assertNotEqual(bus.connections_of(tool.pid), [], "the tool is not on the user's bus")
            self.close_and_expect_exit(tool, launcher, "Exit")
            self.assertIn("DirectInput initalized\n", tool.output())
            self.assertTrue(bus.running(), "the user's bus is gone")
            self.assertEqual(e2e.processes_of(tool.pid, "QPT_E2E_NO_MARKER=1"), [])
        finally:
            bus.stop()

    def test_without_joystick_module_directinput_fails_as_without_sdl(self):
        installation = self.install(input_module=False)
        tool = self.start()
        launcher = self.wait_launcher(tool)
        # The first-run dialog's joystick manager cannot create DirectInput, and says so once the
        # dialog's first frame is out.
        dialog = self.wait_dialog(launcher)
        message = self.screen.wait_window("Halvex PRO")
        self.assertTrue(self.screen.viewable(dialog), "the message came without the dialog")
        self.shot("no-joystick-module")
        self.screen.key(message, "Return", closes=True)
        self.screen.close_box(dialog)
        self.screen.wait_gone(dialog)
        self.close_and_expect_exit(tool, launcher, "Exit")
        self.assertNotIn("DirectInput initalized", tool.output())
        # The loader says which file it looked for and why it did not load.
        self.assertIn("joystick module not loaded: %s: cannot open shared object file"
                      % os.path.join(os.path.dirname(os.path.realpath(installation.tool)), e2e.INPUT_MODULE),
                      tool.output())

    def test_demo_simulator_shows_what_it_would_read(self):
        installation = self.install(confirmed=True)
        shutil.copy2(os.path.join(SOURCE, "demo", "qpt.exe"), installation.path("qpt.exe"))
        tool = self.start()
        launcher = self.wait_launcher(tool)
        self.click_launcher(launcher, "butOK")
        self.assertEqual(tool.wait(), 0, tool.output())
        # The simulator took over the tool's process, and so its output.
        shown = tool.output()
        self.assertIn("Working directory: " + os.path.realpath(installation.folder) + "\n", shown)
        self.assertIn("User folder: user\n", shown)
        for name in SETTINGS:
            text = installation.read_user_file(os.path.join("cfg", name)).decode("latin-1").replace("\r", "")
            self.assertIn("== user/cfg/%s\n%s" % (name, text), shown)

    def test_cmake_install_puts_the_tool_below_the_simulator(self):
        prefix = os.path.join(self.root, "install", "Quellport Sim")
        result = subprocess.run([os.environ.get("QPT_CMAKE", "cmake"), "--install", os.environ["QPT_BUILD_DIR"],
                                 "--prefix", prefix], capture_output=True, text=True, timeout=e2e.WAIT)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        installation = self.install(confirmed=True, tool=None)
        self.assertEqual(installation.folder, prefix)
        self.assertTrue(os.access(installation.tool, os.X_OK))
        folder = os.path.dirname(installation.tool)
        self.assertTrue(os.path.isfile(os.path.join(folder, e2e.INPUT_MODULE)))

        entry = e2e.desktop_entry(os.path.join(folder, "qptconfigurator.desktop"))
        self.assertEqual((entry["Type"], entry["Name"], entry["Terminal"]), ("Application", e2e.LAUNCHER_TITLE, "false"))
        self.assertEqual(e2e.exec_arguments(entry["Exec"]), [installation.tool])
        self.assertEqual(entry["Path"], folder)
        self.assertEqual(e2e.png_size(entry["Icon"]), (256, 256))

        # Started as a desktop would start it.
        tool = self.start(cwd=entry["Path"], program=e2e.exec_arguments(entry["Exec"])[0])
        launcher = self.wait_launcher(tool)
        self.shot("installed")
        self.close_and_expect_exit(tool, launcher, "Exit")

    def test_dialog_cannot_be_resized(self):
        self.install(confirmed=True)
        tool = self.start()
        launcher = self.wait_launcher(tool)
        self.click_launcher(launcher, "butConfig")
        dialog = self.wait_dialog(launcher)
        self.assertEqual(self.screen.geometry(dialog)[2:], (614, 465))
        self.assertEqual(self.screen.size_hints(dialog), ((614, 465), (614, 465)))
        self.screen.close_box(dialog)
        self.screen.wait_gone(dialog)
        self.close_and_expect_exit(tool, launcher, "Exit")

    def test_keyboard_alone_opens_configures_and_saves(self):
        """Real key presses only: Shift+Tab from OK to Configure and Return open the dialog; on its
        tab bar Right twice shows the Controller tab, Tab reaches the preset list, Ctrl+Tab there
        shows Custom Controls, Tab reaches the steering lock, Up raises it one step, and Return
        saves."""
        installation = self.install(confirmed=True)
        self.seed("ctype.ini", files.ctype_ini("CUSTOM.."))
        tool = self.start()
        launcher = self.wait_launcher(tool)
        self.screen.press(launcher, "shift+Tab", "Return")
        dialog = self.wait_dialog(launcher)
        self.screen.press(dialog, "Right", "Right", "Tab", "ctrl+Tab", "Tab", "Up")
        self.shot("keyboard-lock-raised", dialog)
        self.screen.press(dialog, "Return")
        self.screen.wait_gone(dialog)
        raised = dict(files.KEYBOARD, **{"STEER.LOCK": "%f" % (float(files.KEYBOARD["STEER.LOCK"]) + 20)})
        self.assert_settings(files.video_ini(*SCREEN_MODE, fullscreen=False, antialias=0, reflections=False),
                             "English", raised, "CUSTOM..")
        self.close_and_expect_exit(tool, launcher, "Exit")

    def accessibility_tree(self, bus, title):
        environment = dict(self.installation.environment, DISPLAY=self.screen.display,
                           DBUS_SESSION_BUS_ADDRESS=bus.address)
        result = subprocess.run([os.environ.get("QPT_ATSPI_PYTHON", "/usr/bin/python3"), os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                              "atspi_tree.py"), "qptconfigurator", title,
                                 str(e2e.WAIT)], env=environment, capture_output=True, text=True,
                                timeout=e2e.WAIT * 2)
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout)

    def test_screen_reader_reads_every_control(self):
        """The accessibility tree of the running dialog as a screen reader reads it over AT-SPI,
        on a session bus of the test's own that is ended afterwards with all it started."""
        installation = self.install(confirmed=True)
        self.seed("ctype.ini", files.ctype_ini("CUSTOM.."))
        bus = e2e.SessionBus(self.root, dict(installation.environment, DISPLAY=self.desktop().display))
        try:
            tool = self.start(extra_environment={"DBUS_SESSION_BUS_ADDRESS": bus.address, "QT_ACCESSIBILITY": "1",
                                                 "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
            launcher = self.wait_launcher(tool)
            self.click_launcher(launcher, "butConfig")
            dialog = self.wait_dialog(launcher)
            nodes = self.accessibility_tree(bus, e2e.DIALOG_TITLE)
            self.check_accessibility_tree(nodes)
            self.screen.close_box(dialog)
            self.screen.wait_gone(dialog)
            self.close_and_expect_exit(tool, launcher, "Exit")
        finally:
            left = bus.stop()
        self.assertEqual(left, [], "still running after the session bus ended")

    def check_accessibility_tree(self, nodes):
        dialog = nodes[0]
        self.assertEqual((dialog["role"], dialog["name"]), ("dialog", e2e.DIALOG_TITLE))
        self.assertEqual([n["name"] for n in nodes if n["role"] == "page tab"], list(TAB_TITLES))

        # Every control is named, and no two of a kind on one tab share a name.
        seen = {}
        for node in nodes:
            if node["role"] not in SPOKEN_ROLES:
                continue
            self.assertNotEqual(node["name"].strip(), "", node)
            page = next((a for a in node["ancestors"] if a in TAB_TITLES), "window")
            key = (page, node["role"], node["name"])
            self.assertNotIn(key, seen, "two controls share a name")
            seen[key] = node

        def named(role, page):
            return {name for (p, r, name) in seen if (p, r) == (page, role)}

        custom = TAB_TITLES[3]
        axes = ["Axis X", "Axis Y", "Axis Z", "Axis RX", "Axis RY", "Axis RZ", "Slider 0", "Slider 1"]
        self.assertLessEqual(set(axes), named("progress bar", custom))
        self.assertLessEqual({"select " + axis for axis in axes}, named("push button", custom))
        self.assertLessEqual({"Gear / Cambio / Gang +, light", "DRS, light", "KERS, light"},
                             named("push button", custom))
        self.assertLessEqual({"Steer / Sterzo / Lenkung, left", "Steer / Sterzo / Lenkung, right",
                              "Throttle / Acceleratore / Gaspedal"}, named("progress bar", TAB_TITLES[2]))

        # The labels tied to the lists and the lock, which a screen reader reads with them.
        def one(role, **match):
            found = [n for n in nodes if n["role"] == role and all(n[k] == v for k, v in match.items())]
            self.assertEqual(len(found), 1, (role, match))
            return found[0]

        self.assertEqual(one("combo box", labelled_by=["Resolution / Risoluzione / Auflösung"])["ancestors"][-1],
                         TAB_TITLES[1])
        one("combo box", labelled_by=["Antialias"])
        one("spin button", name="lock / gradi di rotazione / Lenkwinkel",
            labelled_by=["lock / gradi di rotazione / Lenkwinkel"])
        one("combo box", description="Select a controller / Seleziona un controllo / Controller auswählen")
        # No controller is attached: the list says so, under its caption.
        one("combo box", name="Controller / Controllo / Controller",
            description="No controller attached / Nessun controller collegato / Kein Controller angeschlossen")

    def start_listener(self, environment):
        """What a screen reader hears of the tool, from its start on: atspi_listener.py's lines."""
        log = os.path.join(self.root, "heard-%d.jsonl" % len(self.tools))
        out = open(log, "wb")
        listener = subprocess.Popen([os.environ.get("QPT_ATSPI_PYTHON", "/usr/bin/python3"),
                                     os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_listener.py"),
                                     "qptconfigurator"], env=environment, stdin=subprocess.DEVNULL, stdout=out,
                                    stderr=subprocess.STDOUT)
        self.addCleanup(lambda: (listener.kill(), listener.wait(), out.close()))
        return Heard(log)

    def walk_with_a_screen_reader(self, tool_environment, reader_environment):
        """A blind user's road, keyboard only, with what the screen reader is told after each key:
        a preset chosen, the wheel's steering axis bound, the throttle's axis bound and its range
        set, and OK."""
        installation = self.installation
        fifo = os.path.join(self.root, "wheel-axes")
        os.mkfifo(fifo)
        environment = dict(tool_environment, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           LD_PRELOAD=os.environ["QPT_VIRTUAL_WHEEL"], QPT_TEST_WHEEL_NAME="Test Wheel",
                           QPT_TEST_WHEEL_FIFO=fifo)
        # The wheel is preloaded before the sanitizer's own library of a sanitized build, which
        # refuses to start so unless told; a build without one reads nothing of this.
        environment["ASAN_OPTIONS"] = ":".join(
            filter(None, [installation.environment.get("ASAN_OPTIONS"), "verify_asan_link_order=0"]))
        heard = self.start_listener(dict(reader_environment, DISPLAY=self.desktop().display))
        # The screen reader runs before the tool, as a user's does. Qt's bridge asks the registry
        # which kinds of event anyone listens to as it starts, and sends only those. Of a listener
        # that comes later it learns by a signal handled in the tool's event queue, behind keys
        # pressed meanwhile, whose events are never sent; and of one that registers between that
        # question and its subscription to the signal, not at all.
        heard.wait("the screen reader listening", lambda line: line.get("listening"))
        tool = self.start(extra_environment=environment)
        launcher = self.wait_launcher(tool)
        heard.circumstances = lambda: "screen: %s\nthe tool's output:\n%s" % (self.shot("not-heard"), tool.output())
        heard.wait("the tool on the accessibility bus", lambda line: line.get("ready"))
        # Open for reading too, so that opening never waits for the tool's end of it.
        wheel = os.fdopen(os.open(fifo, os.O_RDWR), "w")
        self.addCleanup(wheel.close)

        def press(window, key, what, only_focus=True, **expected):
            self.screen.press(window, key)
            return heard.wait("%s after %s" % (what, key), lambda line: all(
                line.get(k) == v if not callable(v) else v(line.get(k)) for k, v in expected.items()),
                only_focus=only_focus)

        def tab_to(name, role, key="Tab"):
            """Tab (or Shift+Tab) to a control, each control on the way heard with a name."""
            for _ in range(60):
                line = press(dialog, key, "a control", event=FOCUSED)
                self.assertTrue(line["name"].strip() and line["role"], line)
                if (line["name"], line["role"]) == (name, role):
                    return line
            self.fail("Tab never reached " + name)

        def move_wheel(axis, value):
            wheel.write("%d %d\n" % (axis, value))
            wheel.flush()

        described = "object:property-change:accessible-description"
        # The launcher's focus on OK as it opens may come before the tool's bridge is up or after.
        press(launcher, "shift+Tab", "Configure", only_focus=False, event=FOCUSED, role="push button",
              name="Configure / Configura / Konfigurieren")
        self.screen.press(launcher, "Return")
        dialog = self.wait_dialog(launcher)
        heard.wait("the tab bar", lambda line: line.get("event") == FOCUSED and line.get("role") == "page tab list")
        press(dialog, "Right", "the Video tab", event=FOCUSED, role="page tab", name=TAB_TITLES[1])
        press(dialog, "Right", "the Controller tab", event=FOCUSED, role="page tab", name=TAB_TITLES[2])
        presets = "Select a controller / Seleziona un controllo / Controller auswählen"
        press(dialog, "Tab", "the preset list", event=FOCUSED, role="combo box", name="Keyboard", description=presets)
        press(dialog, "Down", "the next preset", event="object:property-change:accessible-name", role="combo box",
              name="Wheel", focused=True)
        press(dialog, "Down", "the custom entry", event="object:property-change:accessible-name", role="combo box",
              name="CUSTOM..", focused=True)
        press(dialog, "Tab", "the first bar", event=FOCUSED, role="progress bar", name="Steer / Sterzo / Lenkung, left",
              value=lambda v: v is not None)

        # The steering axis: the Steer target, the wheel turned, its axis's "select".
        steer = "Steer / Sterzo / Lenkung"
        throttle = "Throttle / Acceleratore / Gaspedal"
        prompt = "Use select button to assign one of the axis on the right / "
        press(dialog, "ctrl+Tab", "the Steer target on Custom Controls", event=FOCUSED, role="radio button",
              name=steer)
        press(dialog, "space", "the prompt", event=described, role="radio button", name=steer, focused=True,
              description=lambda d: d.startswith(prompt))
        tab_to("select Axis X", "push button")
        press(dialog, "Tab", "the wheel's X axis", event=FOCUSED, role="progress bar", name="Axis X", value=0.0)
        move_wheel(0, 16384)
        heard.wait("the wheel turned", lambda line: line.get("event") == "object:property-change:accessible-value"
                   and line.get("name") == "Axis X" and line.get("focused") and 45 <= (line.get("value") or 0) <= 55,
                   only_focus=True)
        press(dialog, "shift+Tab", "back to its select button", event=FOCUSED, role="push button",
              name="select Axis X")
        press(dialog, "space", "the binding", event=described, role="push button", name="select Axis X",
              description=steer + ": Axis X of Test Wheel")

        # The throttle: its target, the pedal's axis bound, then its range from the released and
        # the pressed pedal.
        tab_to(steer, "radio button", "shift+Tab")
        # Down checks the next target and tells its prompt before the focus reaches it: the focus
        # reads it as the target's description.
        press(dialog, "Down", "the throttle target and its prompt", event=FOCUSED, role="radio button", name=throttle,
              description=lambda d: d.startswith(prompt))
        tab_to("select Axis Z", "push button")
        press(dialog, "space", "the binding", event=described, role="push button", name="select Axis Z",
              description=throttle + ": Axis Z of Test Wheel")
        move_wheel(2, -32768)
        tab_to("set min, " + throttle, "push button", "shift+Tab")
        press(dialog, "space", "the released pedal", event=described, name="set min, " + throttle,
              description=throttle + " min set to -1")
        move_wheel(2, 32767)
        tab_to("set max, " + throttle, "push button")
        press(dialog, "space", "the pressed pedal", event=described, name="set max, " + throttle,
              description=throttle + " max set to 1")
        tab_to("OK", "push button")
        self.screen.press(dialog, "Return")
        self.screen.wait_gone(dialog)
        heard.save(os.path.join(SHOTS, self.shot_prefix + "-heard.jsonl"))

        controls = installation.read_user_file(os.path.join("cfg", "controls.ini")).decode("latin-1")
        self.assertIn("[STEER]\r\nJOY=0\r\nAXLE=0\r\n", controls)
        self.assertRegex(controls, r"\[THROTTLE\]\r\nJOY=0\r\nAXLE=2\r\nMIN=-1\.0+\r\nMAX=1\.0+\r\n")
        self.assertIn("CON0=Test Wheel", controls)
        self.assertEqual(installation.read_user_file(os.path.join("cfg", "ctype.ini")), files.ctype_ini("CUSTOM.."))
        self.close_and_expect_exit(tool, launcher, "Exit")

    def test_screen_reader_user_walks_the_dialog(self):
        """The walk on the user's session bus, where the accessibility bus is found by its launcher."""
        installation = self.install(confirmed=True)
        bus = e2e.SessionBus(self.root, dict(installation.environment, DISPLAY=self.desktop().display))
        try:
            self.walk_with_a_screen_reader({"DBUS_SESSION_BUS_ADDRESS": bus.address},
                                           dict(installation.environment, DBUS_SESSION_BUS_ADDRESS=bus.address))
        finally:
            left = bus.stop()
        self.assertEqual(left, [], "still running after the session bus ended")

    def test_screen_reader_user_walks_the_dialog_without_a_session_bus(self):
        """The walk with no session bus of the user's, in a bare X session: the screen reader,
        started there first, autolaunched one on the display (dbus-launch), and the accessibility
        bus of that session is advertised on the root window (AT_SPI_BUS)."""
        installation = self.install(confirmed=True)
        self.assertNotIn("DBUS_SESSION_BUS_ADDRESS", installation.environment)
        # Every process of the screen reader's session inherits the marker, and so is ended by it.
        marker = "QPT_SCREEN_READER_SESSION=" + self.root
        reader = dict(installation.environment, DISPLAY=self.desktop().display)
        reader.update([marker.split("=", 1)])
        started = []
        self.addCleanup(lambda: (end_marked_processes(marker), [process.wait(e2e.WAIT) for process in started]))
        machine_id = next(path for path in ("/var/lib/dbus/machine-id", "/etc/machine-id") if os.path.exists(path))
        with open(machine_id) as f:
            machine = f.read().strip()
        launched = subprocess.run(["dbus-launch", "--autolaunch=" + machine, "--sh-syntax"], env=reader,
                                  stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=e2e.WAIT,
                                  start_new_session=True)
        self.assertEqual(launched.returncode, 0, launched.stderr)
        reader["DBUS_SESSION_BUS_ADDRESS"] = re.search(r"DBUS_SESSION_BUS_ADDRESS='([^']+)'", launched.stdout).group(1)
        started.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=reader,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True))
        e2e.wait_until("AT_SPI_BUS on the root window", lambda: "AT_SPI_BUS(STRING)" in subprocess.run(
            ["xprop", "-root", "AT_SPI_BUS"], env=reader, capture_output=True, text=True).stdout)
        self.walk_with_a_screen_reader({}, reader)

    def test_screenshots_for_the_readme(self):
        # docs/launcher.png and docs/custom-controls.png are these two, copied from QPT_SCREENSHOTS.
        self.install(confirmed=True)
        self.seed("ctype.ini", files.ctype_ini("CUSTOM.."))
        tool = self.start()
        launcher = self.wait_launcher(tool)
        self.screen.screenshot("launcher", launcher)
        self.click_launcher(launcher, "butConfig")
        dialog = self.wait_dialog(launcher)
        self.switch_tab(dialog, "radEnglish", backwards=True)
        self.click_dialog(dialog, "radGas")
        self.screen.screenshot("custom-controls", dialog)
        self.screen.close_box(dialog)
        self.screen.wait_gone(dialog)
        self.close_and_expect_exit(tool, launcher, "close box")


if __name__ == "__main__":
    unittest.main()

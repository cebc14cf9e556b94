# SPDX-License-Identifier: MIT
"""What the end-to-end tests run the real tool with: a private X server, a temporary simulator
installation, the tool's process, and the few X requests a user's clicks and a window manager's
close box come down to. Standard library only."""

import ctypes
import ctypes.util
import os
import re
import select
import shutil
import signal
import stat
import subprocess
import tempfile
import time
import xml.etree.ElementTree as ElementTree

# CI machines are slow and sanitizer builds slower: every wait polls up to this long.
WAIT = float(os.environ.get("QPT_E2E_WAIT", "60"))
POLL = 0.05

SCREEN_WIDTH = 1280
SCREEN_HEIGHT = 1024
SCREEN_DEPTH = 24

LAUNCHER_TITLE = "Quellport Login Configurator"
DIALOG_TITLE = "Quellport Configurator"


class Timeout(AssertionError):
    pass


def wait_until(what, probe, timeout=WAIT):
    """Polls probe until it returns something true and returns that; fails naming what."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Timeout("timed out waiting for " + what)
        time.sleep(POLL)


def _first_line(read_end):
    """The first line a server writes into a pipe to say where it listens, without its line end;
    None when it closes the pipe first or takes too long. Closes the pipe."""
    line = b""
    deadline = time.monotonic() + WAIT
    while not line.endswith(b"\n"):
        ready, _, _ = select.select([read_end], [], [], max(deadline - time.monotonic(), 0))
        chunk = os.read(read_end, 256) if ready else b""
        if not chunk:
            os.close(read_end)
            return None
        line += chunk
    os.close(read_end)
    return line.decode().strip()


class XServer:
    """Xvfb on a display number the server picks itself, so parallel tests never collide."""

    def __init__(self, folder):
        read_end, write_end = os.pipe()
        self.log = open(os.path.join(folder, "xvfb.log"), "wb")
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset",
             "-screen", "0", "%dx%dx%d" % (SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_DEPTH)],
            pass_fds=(write_end,), stdout=self.log, stderr=subprocess.STDOUT)
        os.close(write_end)
        number = _first_line(read_end)
        if number is None:
            self.stop()
            raise RuntimeError("Xvfb did not report its display")
        self.display = ":" + number

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


class SessionBus:
    """A D-Bus session bus of the test's own, in a process session of its own: what the bus starts
    for its clients (the accessibility bus and its registry) is found by that session and ends with
    it."""

    def __init__(self, folder, environment=None):
        read_end, write_end = os.pipe()
        self.log = open(os.path.join(folder, "dbus.log"), "wb")
        self.process = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=%d" % write_end],
            pass_fds=(write_end,), env=environment, stdin=subprocess.DEVNULL, stdout=self.log,
            stderr=subprocess.STDOUT, start_new_session=True)
        os.close(write_end)
        self.address = _first_line(read_end)
        if self.address is None:
            self.stop()
            raise RuntimeError("dbus-daemon did not report its address")

    def _call(self, method, *arguments):
        result = subprocess.run(
            ["dbus-send", "--bus=" + self.address, "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus." + method] + list(arguments),
            capture_output=True, text=True, timeout=WAIT)
        return result.stdout if result.returncode == 0 else ""

    def running(self):
        return self.process.poll() is None and "string" in self._call("ListNames")

    def connections_of(self, pid):
        """The unique names on the bus whose connection belongs to process pid."""
        names = re.findall(r'string "(:[^"]+)"', self._call("ListNames"))
        return [name for name in names
                if re.search(r"uint32 %d\b" % pid, self._call("GetConnectionUnixProcessID", "string:" + name))]

    def processes(self):
        """(pid, command) of every process still in the bus's session."""
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open("/proc/%s/stat" % entry) as f:
                    stat = f.read()
                with open("/proc/%s/cmdline" % entry, "rb") as f:
                    command = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
            except OSError:
                continue
            # The session id is the fourth field after the command, which is in parentheses.
            fields = stat[stat.rindex(")") + 2:].split()
            if fields[0] != "Z" and int(fields[3]) == self.process.pid:
                found.append((int(entry), command))
        return found

    def stop(self):
        """Ends the bus and returns what of its session was still running a while after it: the
        processes it started should end with it. Those left are ended here, each by its id."""
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(WAIT)
        try:
            wait_until("the session bus's processes to end", lambda: not self.processes(), timeout=10)
            left = []
        except Timeout:
            left = self.processes()
            for pid, _ in left:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        self.log.close()
        return left


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


_CLIENT_MESSAGE = 33
_CURRENT_TIME = 0


def _xlib():
    library = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    library.XOpenDisplay.restype = ctypes.c_void_p
    library.XOpenDisplay.argtypes = [ctypes.c_char_p]
    library.XInternAtom.restype = ctypes.c_ulong
    library.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    library.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.POINTER(_XEvent)]
    library.XFlush.argtypes = [ctypes.c_void_p]
    library.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    library.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return library


class Desktop:
    """The X requests of a user at the screen, made with xdotool, xprop, xwininfo and import."""

    def __init__(self, display, environment, shots):
        self.display = display
        self.environment = dict(environment, DISPLAY=display)
        self.shots = shots

    def _run(self, *command, check=True):
        result = subprocess.run(command, env=self.environment, capture_output=True, text=True, timeout=WAIT)
        if check and result.returncode != 0:
            raise AssertionError("%s failed (%d): %s" % (" ".join(command), result.returncode, result.stderr.strip()))
        return result

    def windows(self, title):
        """Ids of the mapped windows whose title is exactly title."""
        result = self._run("xdotool", "search", "--onlyvisible", "--name", "^%s$" % re.escape(title), check=False)
        return [int(line) for line in result.stdout.split()]

    def wait_window(self, title):
        """The one mapped window titled title, once there is one."""
        def probe():
            found = self.windows(title)
            return found[0] if len(found) == 1 else None
        return wait_until("a window \"%s\"" % title, probe)

    def wait_transient(self, owner):
        """The one mapped window that stands in front of owner for it (a dialog or a message of
        it), once there is one."""
        def probe():
            listed = self._run("xdotool", "search", "--onlyvisible", "--name", "", check=False).stdout.split()
            found = [int(w) for w in listed if self.transient_for(int(w)) == owner]
            return found[0] if len(found) == 1 else None
        return wait_until("a window in front of %#x" % owner, probe)

    def wait_gone(self, window):
        wait_until("window %#x to go" % window, lambda: not self.viewable(window))

    def viewable(self, window):
        result = self._run("xwininfo", "-id", str(window), check=False)
        return result.returncode == 0 and "Map State: IsViewable" in result.stdout

    def stacking(self):
        """The top-level windows, top first, as xwininfo lists the root's children."""
        listing = self._run("xwininfo", "-root", "-children").stdout
        return [int(m.group(1), 16) for m in re.finditer(r"^\s+(0x[0-9a-f]+) ", listing, re.M)]

    def geometry(self, window):
        """(x, y, width, height) of a top-level window."""
        info = self._run("xwininfo", "-id", str(window)).stdout
        value = lambda key: int(re.search(r"^\s*%s:\s*(-?\d+)" % key, info, re.M).group(1))
        return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"))

    def property(self, window, name):
        return self._run("xprop", "-id", str(window), name, check=False).stdout

    def transient_for(self, window):
        match = re.search(r"window id # (0x[0-9a-f]+)", self.property(window, "WM_TRANSIENT_FOR"))
        return int(match.group(1), 16) if match else None

    def size_hints(self, window):
        """The minimum and maximum sizes of WM_NORMAL_HINTS, as (w, h) pairs or None."""
        hints = self.property(window, "WM_NORMAL_HINTS")
        size = lambda kind: (lambda m: (int(m.group(1)), int(m.group(2))) if m else None)(
            re.search(r"program specified %s size: (\d+) by (\d+)" % kind, hints))
        return size("minimum"), size("maximum")

    def click(self, window, x, y):
        """A left click at (x, y) of the window, through the X test extension as a real mouse."""
        self._run("xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", "1")

    def wheel_down(self, window, x, y, notches):
        self._run("xdotool", "mousemove", "--window", str(window), str(x), str(y),
                  "click", "--repeat", str(notches), "--delay", "50", "5")

    def key(self, window, *keys, closes=False):
        """Keys sent to a window. A key that closes the window does so on its press, so the
        release finds no window: then only the press has to arrive."""
        self._run("xdotool", "key", "--window", str(window), *keys, check=not closes)

    def press(self, window, *keys):
        """Keys pressed on the keyboard, through the X test extension, once the window has the
        input focus: the events a real keyboard makes, not ones sent to a window."""
        self._run("xdotool", "windowfocus", "--sync", str(window))
        self._run("xdotool", "key", "--delay", "30", *keys)

    def close_box(self, window):
        """What a window manager sends when the user clicks a window's close box: WM_DELETE_WINDOW
        in a WM_PROTOCOLS client message. Qt answers it with a close event, as it would on a real
        desktop. (xdotool's windowclose destroys the window instead, which no user can do.)"""
        xlib = _xlib()
        display = xlib.XOpenDisplay(self.display.encode())
        if not display:
            raise AssertionError("cannot open display " + self.display)
        try:
            event = _XEvent()
            event.xclient.type = _CLIENT_MESSAGE
            event.xclient.window = window
            event.xclient.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
            event.xclient.format = 32
            event.xclient.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
            event.xclient.data[1] = _CURRENT_TIME
            if not xlib.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
                raise AssertionError("XSendEvent failed")
            xlib.XSync(display, 0)
        finally:
            xlib.XCloseDisplay(display)

    def screenshot(self, name, window=None):
        """Saves the screen, or one window's area, as <shots>/<name>.png and returns the path."""
        os.makedirs(self.shots, exist_ok=True)
        path = os.path.join(self.shots, name + ".png")
        self._run("import", "-window", "root" if window is None else str(window), path)
        return path


class Form:
    """Widget rectangles from a Qt Designer form, in the coordinates of the form's window."""

    def __init__(self, path, page_origin=(0, 0)):
        self.rects = {}
        root = ElementTree.parse(path).getroot().find("widget")
        self._walk(root, 0, 0, page_origin)

    def _walk(self, widget, x0, y0, page_origin):
        for child in widget.findall("widget"):
            rect = child.find("property[@name='geometry']/rect")
            if rect is not None:
                x, y, w, h = (int(rect.find(k).text) for k in ("x", "y", "width", "height"))
                self.rects[child.get("name")] = (x0 + x, y0 + y, w, h)
                self._walk(child, x0 + x, y0 + y, page_origin)
            else:
                # A tab page: placed by the tab widget below its tab bar.
                self._walk(child, x0 + page_origin[0], y0 + page_origin[1], page_origin)

    def centre(self, name):
        x, y, w, h = self.rects[name]
        return x + w // 2, y + h // 2


# The module of the joystick stand-ins, which the tool loads from its own folder.
INPUT_MODULE = "libqptsdlinput.so"


class Installation:
    """A simulator installation in a temporary folder: the tool one level below it with the module
    beside it (unless left out, or another module file named in its place), the controls presets,
    localUser.ini when asked for, and a private
    home with its XDG folders (all but Documents, as on a fresh account, when documents is false).
    Without a tool to copy, the tool is expected in its place already (installed there)."""

    def __init__(self, root, tool, local_user=True, documents=True, input_module=True):
        self.root = root
        self.folder = os.path.join(root, "Quellport Sim")
        self.tool = os.path.join(self.folder, "qptconfigurator", "qptconfigurator")
        self.presets = os.path.join(self.folder, "content", "system", "controls_presets")
        self.home = os.path.join(root, "home")
        os.makedirs(os.path.dirname(self.tool), exist_ok=True)
        os.makedirs(self.presets)
        if tool:
            shutil.copy2(tool, self.tool)
            if input_module:
                module = input_module if isinstance(input_module, str) else os.path.join(os.path.dirname(tool),
                                                                                         INPUT_MODULE)
                shutil.copy2(module, os.path.join(os.path.dirname(self.tool), INPUT_MODULE))
        if local_user:
            self.write("localUser.ini", b"[USERFOLDER]\r\nUSELOCAL=1\r\n")
        self.user = os.path.join(self.folder, "user") if local_user else os.path.join(self.home, "Documents", "Quellport")
        runtime = os.path.join(self.home, "runtime")
        folders = [self.home, os.path.join(self.home, ".config"), os.path.join(self.home, ".cache"),
                   os.path.join(self.home, ".local", "share"), runtime]
        if documents:
            folders.append(os.path.join(self.home, "Documents"))
        for folder in folders:
            os.makedirs(folder, exist_ok=True)
        os.chmod(runtime, 0o700)
        self.environment = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_DOCUMENTS_DIR": os.path.join(self.home, "Documents"),
            "XDG_RUNTIME_DIR": runtime,
            "LANG": "C.UTF-8",
            # The same look on every machine, so that the form's rectangles are where clicks land.
            "QT_STYLE_OVERRIDE": "Fusion",
            "QT_SCALE_FACTOR": "1",
            "QT_QPA_PLATFORMTHEME": "",
            "QT_ACCESSIBILITY": "0",
            # No controller of the machine takes part.
            "SDL_JOYSTICK_DISABLE_UDEV": "1",
            "SDL_JOYSTICK_HIDAPI": "0",
        }
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                self.environment[name] = os.environ[name]

    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, data):
        path = self.path(name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)
        return path

    def add_preset(self, name, text):
        with open(os.path.join(self.presets, name + ".ini"), "wb") as out:
            out.write(text)

    def add_simulator(self, record):
        """A "qpt.exe" that writes its process id, working directory, arguments and session bus
        address into record."""
        path = self.write("qpt.exe", (
            "#!/bin/sh\n"
            "{\n"
            "  echo \"pid=$$\"\n"
            "  echo \"cwd=$(pwd -P)\"\n"
            "  echo \"argc=$(($# + 1))\"\n"
            "  echo \"arg0=$0\"\n"
            "  echo \"bus=${DBUS_SESSION_BUS_ADDRESS-unset}\"\n"
            "  for a in \"$@\"; do echo \"arg=$a\"; done\n"
            "} > '%s'\n" % record).encode())
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)

    def user_file(self, name):
        return os.path.join(self.user, name)

    def read_user_file(self, name):
        with open(self.user_file(name), "rb") as f:
            return f.read()


class Tool:
    """The tool's process, started from a working directory of its own choosing, through a wrapper
    command when one is given; with a pipe to its standard input when asked for (what the
    simulator started in its place reads)."""

    def __init__(self, installation, log_folder, environment, cwd=None, program=None, wrapper=(), input_pipe=False):
        self.out_path = os.path.join(log_folder, "tool-%d.out" % time.monotonic_ns())
        self.out = open(self.out_path, "wb")
        command = list(wrapper) + [program or installation.tool]
        # Nothing it starts (Wine's helper processes outlive the simulator) holds a pipe of the test.
        self.process = subprocess.Popen(command, cwd=cwd or installation.root, env=environment,
                                        stdin=subprocess.PIPE if input_pipe else subprocess.DEVNULL,
                                        stdout=self.out, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        self.pid = self.process.pid

    def running(self):
        return self.process.poll() is None

    def wait(self, timeout=WAIT):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Timeout("the tool did not end") from None

    def output(self):
        self.out.flush()
        with open(self.out_path, "rb") as f:
            return f.read().decode(errors="replace")

    def stop(self):
        if self.process.stdin:
            self.process.stdin.close()
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.out.close()


# Runs a command where /proc is an empty folder (a mount namespace of its own, as an unprivileged
# user): a process there cannot read its own path from /proc/self/exe.
WITHOUT_PROC = ("unshare", "--user", "--map-root-user", "--mount", "sh", "-c",
                'mount -t tmpfs none /proc && exec "$@"', "sh")


def without_proc_works():
    try:
        return subprocess.run(list(WITHOUT_PROC) + ["test", "!", "-e", "/proc/self"], timeout=WAIT,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
    except OSError:
        return False


def processes_of(session, marker):
    """The processes of a session, and any that carry marker (NAME=VALUE) in their environment,
    which every process started on their behalf inherits, also one that left the session; as
    (pid, command line) pairs."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry, "rb") as f:
                # The session is the sixth field; the command name before it may hold blanks.
                sid = int(f.read().rsplit(b")", 1)[1].split()[3])
            with open("/proc/%s/environ" % entry, "rb") as f:
                marked = marker.encode() in f.read().split(b"\0")
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                command = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except (OSError, IndexError, ValueError):
            continue
        if sid == session or marked:
            found.append((int(entry), command))
    return found


def process_running(pid, program):
    """The process pid, or its child, that runs program (a full path): the tool itself when a
    wrapper started it."""
    for candidate in [pid] + [int(child) for child in _children(pid)]:
        try:
            if os.path.realpath("/proc/%d/exe" % candidate) == program:
                return candidate
        except OSError:
            continue
    raise AssertionError("no process of %d runs %s" % (pid, program))


def _children(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            return f.read().split()
    except OSError:
        return []


def mapped_files(pid):
    """The files mapped into a running process: its program and every shared object it loaded."""
    with open("/proc/%d/maps" % pid) as maps:
        return {line.split(None, 5)[5].strip() for line in maps if len(line.split(None, 5)) == 6}


def temporary_root():
    return tempfile.mkdtemp(prefix="qpt-e2e-")


def desktop_entry(path):
    """The keys of a desktop entry's [Desktop Entry] group, string escapes undone."""
    values = {}
    inside = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("["):
                inside = line == "[Desktop Entry]"
            elif inside and "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                values[key] = re.sub(r"\\(.)", lambda m: {"s": " ", "n": "\n", "t": "\t", "r": "\r"}.get(m.group(1), m.group(1)), value)
    return values


def exec_arguments(exec_value):
    """Splits a desktop entry's Exec value (escapes of the string already undone) into its
    arguments: quoted arguments keep their blanks and drop the backslash before " ` $ \\."""
    arguments = []
    for match in re.finditer(r'"((?:[^"\\]|\\.)*)"|(\S+)', exec_value):
        if match.group(1) is not None:
            arguments.append(re.sub(r'\\(["`$\\])', r"\1", match.group(1)))
        else:
            arguments.append(match.group(2))
    return [argument.replace("%%", "%") for argument in arguments]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")

# SPDX-License-Identifier: MIT
"""The Windows tool's launcher against a bare Qt window built the same way (bench/baseline.cpp),
under one running Wine server on Xvfb: the time from starting the program to its window being
shown, in alternating rounds, medians in Markdown. Run by bench/run-windows.

    windowsstartup.py INSTALLATION BASELINE_EXE ROUNDS"""

import os
import statistics
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "tests", "end_to_end"))

import e2e_harness as e2e  # noqa: E402

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"


def shown_after(screen, command, title, environment):
    """Seconds from starting command to a mapped window titled title; the program is ended then."""
    started = time.monotonic()
    process = subprocess.Popen(command, env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    e2e.wait_until(title, lambda: screen.windows(title), timeout=60)
    elapsed = time.monotonic() - started
    process.kill()
    process.wait()
    e2e.wait_until("window gone", lambda: not screen.windows(title), timeout=60)
    return elapsed


def main():
    installation, baseline, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
    root = e2e.temporary_root()
    server = e2e.XServer(root)
    # A home of its own: Wine links the prefix's folders to the home's and writes menu entries there.
    home = os.path.join(root, "home")
    environment = dict(os.environ, DISPLAY=server.display, WINEPREFIX=os.path.join(root, "prefix"), WINEDEBUG="-all",
                       WINEDLLOVERRIDES="mscoree,mshtml=", HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                       XDG_DATA_HOME=os.path.join(home, ".local", "share"), XDG_CACHE_HOME=os.path.join(home, ".cache"))
    os.makedirs(environment["WINEPREFIX"])
    os.makedirs(home)
    screen = e2e.Desktop(server.display, environment, root)
    try:
        subprocess.run([WINESERVER, "-p"], env=environment, check=True)
        subprocess.run([WINE, "wineboot", "--init"], env=environment, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        programs = [("qptConfigurator.exe, the launcher", [WINE, os.path.join(installation, "qptConfigurator",
                                                                               "qptConfigurator.exe")],
                     e2e.LAUNCHER_TITLE),
                    ("Qt 6 window, three text buttons and a label", [WINE, baseline], "Qt baseline")]
        times = {name: [] for name, _, _ in programs}
        # One warm-up round each: the first start loads Wine's own DLLs from disk.
        for name, command, title in programs:
            shown_after(screen, command, title, environment)
        for _ in range(rounds):
            for name, command, title in programs:
                times[name].append(shown_after(screen, command, title, environment))
        tool, base = (statistics.median(times[name]) * 1000 for name, _, _ in programs)
        print("| program under Wine 8 on Xvfb | start to window shown, median of %d | " % rounds)
        print("|---|---|")
        for name, _, _ in programs:
            print("| %s | %.0f ms |" % (name, statistics.median(times[name]) * 1000))
        print()
        print("launcher / baseline: %.2f x (goal <= 1.10 x: %s)" % (tool / base, "met" if tool / base <= 1.10 else
                                                                       "MISSED"))
    finally:
        subprocess.run([WINESERVER, "-k"], env=environment)
        server.stop()
        subprocess.run(["rm", "-rf", root])


if __name__ == "__main__":
    main()

# SPDX-License-Identifier: MIT
"""Prints, as JSON, the accessibility tree that a screen reader reads of one window of a running
program: every object below the window with its role, name, description, the names of the labels
tied to it, its states, and the names of its ancestors. Reads the AT-SPI registry of the session
bus in DBUS_SESSION_BUS_ADDRESS. Usage: atspi_tree.py APPLICATION WINDOW-TITLE [SECONDS]"""

import json
import sys
import time

import pyatspi


def find_window(application, title):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or app.name != application:
            continue
        for window in app:
            if window is not None and window.name == title:
                return window
    return None


def labels(accessible):
    names = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def walk(accessible, ancestors, out):
    states = accessible.getState()
    out.append({
        "role": accessible.getRoleName(),
        "name": accessible.name,
        "description": accessible.description,
        "labelled_by": labels(accessible),
        "showing": states.contains(pyatspi.STATE_SHOWING),
        "focused": states.contains(pyatspi.STATE_FOCUSED),
        "ancestors": ancestors,
    })
    for child in accessible:
        if child is not None:
            walk(child, ancestors + [accessible.name], out)


def main():
    application, title = sys.argv[1], sys.argv[2]
    deadline = time.monotonic() + float(sys.argv[3] if len(sys.argv) > 3 else 30)
    window = find_window(application, title)
    while window is None and time.monotonic() < deadline:
        time.sleep(0.2)
        window = find_window(application, title)
    if window is None:
        print("no window %r of %r on the accessibility bus" % (title, application), file=sys.stderr)
        return 1
    nodes = []
    walk(window, [], nodes)
    json.dump(nodes, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())

# SPDX-License-Identifier: MIT
"""Prints, as one JSON line each, what a screen reader is told of one program over AT-SPI while it
runs: every object that takes the focus, and every change of the name, description or value of an
object, each with the object's role, name, description, value and whether it has the focus.
Prints {"listening": true} once the registry holds every kind of event listened to, and
{"ready": true} once the program is on the accessibility bus too. Usage: atspi_listener.py
APPLICATION"""

import json
import sys
import time

import pyatspi

APPLICATION = sys.argv[1]

EVENTS = ["object:state-changed:focused", "object:property-change:accessible-name",
          "object:property-change:accessible-description", "object:property-change:accessible-value"]


def value_of(accessible):
    try:
        return accessible.queryValue().currentValue
    except NotImplementedError:
        return None


def on_event(event):
    if event.type == "object:state-changed:focused" and not event.detail1:
        return
    source = event.source
    try:
        if source.getApplication().name != APPLICATION:
            return
        print(json.dumps({
            "event": event.type,
            "role": source.getRoleName(),
            "name": source.name,
            "description": source.description,
            "value": value_of(source),
            "focused": source.getState().contains(pyatspi.STATE_FOCUSED),
        }), flush=True)
    except Exception as error:  # an object gone by the time it is read
        print(json.dumps({"event": event.type, "error": str(error)}), flush=True)


def application_listed():
    return any(app is not None and app.name == APPLICATION for app in pyatspi.Registry.getDesktop(0))


def main():
    # Each registration returns once the registry has answered it.
    pyatspi.Registry.registerEventListener(on_event, *EVENTS)
    print(json.dumps({"listening": True}), flush=True)
    deadline = time.monotonic() + 60
    while not application_listed():
        if time.monotonic() > deadline:
            print(json.dumps({"error": "no application %r on the accessibility bus" % APPLICATION}), flush=True)
            return 1
        time.sleep(0.2)
    print(json.dumps({"ready": True}), flush=True)
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(main())

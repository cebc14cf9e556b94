# SPDX-License-Identifier: MIT
"""The bytes the tool's settings files must hold, from the golden files of tests/golden/ (which
the C++ tests read too) filled with the values the end-to-end tests choose."""

import os
import re

GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "golden")


def golden(name, values):
    """The golden file `name` with every {NAME} in it replaced by values[NAME], a text. A name the
    file has and values lack, or a value the file does not ask for, is the test's own mistake."""
    with open(os.path.join(GOLDEN, name), "rb") as f:
        text = f.read().decode("latin-1")
    wanted = set(re.findall(r"\{([A-Z0-9_.]+)\}", text))
    if wanted != set(values):
        raise KeyError("%s asks for %s, given %s" % (name, sorted(wanted), sorted(values)))
    return re.sub(r"\{([A-Z0-9_.]+)\}", lambda m: values[m.group(1)], text).encode("latin-1")


def video_ini(width, height, bpp, refresh, fullscreen, antialias, reflections):
    return golden("video.ini", {
        "VIDEO.RESX": "%d" % width, "VIDEO.RESY": "%d" % height, "VIDEO.BPP": "%d" % bpp,
        "VIDEO.REFRESH": "%d" % refresh, "VIDEO.FULLSCREEN": "%d" % (1 if fullscreen else 0),
        "VIDEO.ANTIALIAS": "%d" % antialias, "VIDEO.DISABLEREFLECTIONS": "%d" % (0 if reflections else 1)})


LANGUAGE_CODES = {"Italiano": 0, "English": 1, "Deutsch": 2}


def lang_ini(language):
    return golden("lang.ini", {"LANGUAGE.ENGLISH": "%d" % LANGUAGE_CODES[language]})


def ctype_ini(preset):
    return golden("ctype.ini", {"CONFIG.FILE": preset})


def _section(values, section, keys, texts):
    for key, text in zip(keys, texts):
        values["%s.%s" % (section, key)] = text


def controls_ini(model, joystick_names=()):
    """The controls file as the tool writes it from a model; also the text of a preset that holds
    that model, since presets and cfg/controls.ini share one format. Values are chosen so that
    reading and writing them back is exact (whole steering locks, floats that binary holds)."""
    values = {"CONFIG.TYPE": "%d" % model["type"],
              "CONTROLLERS": "".join("CON%d=%s\r\n" % (i, name) for i, name in enumerate(joystick_names))}
    joy, axis = model["steer"]
    _section(values, "STEER", ("JOY", "AXLE", "FF", "SCALE", "FACTOR", "LOCK"),
             ("%d" % joy, "%d" % axis, "%d" % (1 if model["ff"] else 0), "%f" % model["scale"],
              "%f" % model["factor"], "%f" % model["lock"]))
    for section in ("THROTTLE", "BRAKES", "CLUTCH"):
        joy, axis, low, high = model[section.lower()]
        _section(values, section, ("JOY", "AXLE", "MIN", "MAX"), ("%d" % joy, "%d" % axis, "%f" % low, "%f" % high))
    joy, button = model["cbutton"]
    _section(values, "CBUTTON", ("JOY", "BUTTON", "USE"), ("%d" % joy, "%d" % button, "0"))
    for section in ("BALANCEUP", "BALANCEDN", "GEARUP", "GEARDN", "PADDLEUP", "PADDLEDN", "DRS", "KERS"):
        joy, button = model[section.lower()]
        _section(values, section, ("JOY", "BUTTON"), ("%d" % joy, "%d" % button))
    _section(values, "GLANCE", ("JOYLEFT", "JOYRIGHT", "BUTTONLEFT", "BUTTONRIGHT", "WINDOW"),
             ["%d" % v for v in model["glance"]])
    return golden("controls.ini", values)


# Two presets as a simulator ships them: the first keyboard configuration, and a wheel with pedals.
KEYBOARD = {
    "type": 0, "steer": (-1, 0), "ff": False, "scale": 1.0, "factor": 0.5, "lock": 400,
    "throttle": (-1, 1, 0.0, 1.0), "brakes": (-1, 2, 0.0, 1.0), "clutch": (-1, 3, 0.0, 1.0),
    "cbutton": (-1, 7), "balanceup": (-1, 8), "balancedn": (-1, 9), "gearup": (-1, 4),
    "geardn": (-1, 5), "paddleup": (-1, 10), "paddledn": (-1, 11), "glance": (0, 0, 12, 13, 1),
    "drs": (-1, 14), "kers": (-1, 15),
}

WHEEL = {
    "type": -1, "steer": (0, 0), "ff": True, "scale": 0.75, "factor": 0.25, "lock": 900,
    "throttle": (0, 2, -1.0, 1.0), "brakes": (0, 5, 1.0, -1.0), "clutch": (1, 6, -0.5, 0.5),
    "cbutton": (0, 3), "balanceup": (0, 6), "balancedn": (0, 7), "gearup": (0, 4),
    "geardn": (0, 5), "paddleup": (0, 1), "paddledn": (0, 0), "glance": (1, 1, 8, 9, 0),
    "drs": (0, 10), "kers": (0, 11),
}

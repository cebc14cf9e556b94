# SPDX-License-Identifier: MIT
"""The bytes the tool's settings files must hold, built here from the values the end-to-end tests
choose, line by line as the simulator reads them (every line ends with CR LF)."""


def _lines(*lines):
    return "".join(line + "\r\n" for line in lines).encode("latin-1")


def video_ini(width, height, bpp, refresh, fullscreen, antialias, reflections):
    return _lines("[VIDEO]", "INDEX=0", "RESX=%d" % width, "RESY=%d" % height, "BPP=%d" % bpp,
                  "REFRESH=%d" % refresh, "STEER=0", "VSYNC=0", "FULLSCREEN=%d" % (1 if fullscreen else 0),
                  "FARPLANE=1000", "CAPFPS=-1", "TEXQUALITY=4", "LODPOLICY=200", "ANTIALIAS=%d" % antialias,
                  "AAQUALITY=0", "REMOTESHDW=1", "CARSHADOWS=2",
                  "DISABLEREFLECTIONS=%d" % (0 if reflections else 1))


LANGUAGE_CODES = {"Italiano": 0, "English": 1, "Deutsch": 2}


def lang_ini(language):
    return _lines("[LANGUAGE]", "ENGLISH=%d" % LANGUAGE_CODES[language])


def ctype_ini(preset):
    return _lines("[CONFIG]", "FILE=" + preset)


def _axis(binding):
    joy, axis, low, high = binding
    return ["JOY=%d" % joy, "AXLE=%d" % axis, "MIN=%f" % low, "MAX=%f" % high]


def _button(binding):
    joy, button = binding
    return ["JOY=%d" % joy, "BUTTON=%d" % button]


def controls_ini(model, joystick_names=()):
    """The controls file as the tool writes it from a model; also the text of a preset that holds
    that model, since presets and cfg/controls.ini share one format. Values are chosen so that
    reading and writing them back is exact (whole steering locks, floats that binary holds)."""
    lines = ["[CONFIG]", "TYPE=%d" % model["type"], "KEYCONF=%d" % model["type"], "", "", "[CONTROLLERS]"]
    lines += ["CON%d=%s" % (i, name) for i, name in enumerate(joystick_names)]
    joy, axis = model["steer"]
    lines += ["", "[STEER]", "JOY=%d" % joy, "AXLE=%d" % axis, "FF=%d" % (1 if model["ff"] else 0),
              "SCALE=%f" % model["scale"], "FACTOR=%f" % model["factor"], "LOCK=%f" % model["lock"]]
    for section in ("THROTTLE", "BRAKES", "CLUTCH"):
        lines += ["", "[%s]" % section] + _axis(model[section.lower()])
    joy, button = model["cbutton"]
    lines += ["", "[CBUTTON]", "JOY=%d" % joy, "BUTTON=%d" % button, "USE=0"]
    for section in ("BALANCEUP", "BALANCEDN", "GEARUP", "GEARDN", "PADDLEUP", "PADDLEDN"):
        lines += ["", "[%s]" % section] + _button(model[section.lower()])
    left_joy, right_joy, left_button, right_button, window = model["glance"]
    lines += ["", "[GLANCE]", "JOYLEFT=%d" % left_joy, "JOYRIGHT=%d" % right_joy,
              "BUTTONLEFT=%d" % left_button, "BUTTONRIGHT=%d" % right_button, "WINDOW=%d" % window, ""]
    for section in ("DRS", "KERS"):
        lines += ["", "[%s]" % section] + _button(model[section.lower()])
    lines += [""]
    return _lines(*lines)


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

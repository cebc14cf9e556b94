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


def golden_model(name, model):
    """One model of the golden file `name`'s values file (NAME.values beside NAME.ini, which the
    C++ tests read too: a line per {NAME}, a column per model), as texts by name."""
    values_name = os.path.splitext(name)[0] + ".values"
    with open(os.path.join(GOLDEN, values_name), encoding="latin-1") as f:
        lines = [line.split() for line in f if line.split() and not line.startswith("#")]
    models, rows = lines[0], lines[1:]
    if model not in models[1:]:
        raise KeyError("%s has no model %s" % (values_name, model))
    column = models.index(model)
    values = {}
    for row in rows:
        if len(row) != len(models) or row[0] in values:
            raise ValueError("%s: the line of %s" % (values_name, row[0]))
        values[row[0]] = row[column]
    return values


def controls_ini(model, joystick_names=()):
    """The controls file as the tool writes it from a model (texts by name, as golden_model gives
    them); also the text of a preset that holds that model, since presets and cfg/controls.ini share
    one format. The models' values are chosen so that reading and writing them back is exact (whole
    steering locks, floats that binary holds)."""
    values = dict(model, CONTROLLERS="".join("CON%d=%s\r\n" % (i, name) for i, name in enumerate(joystick_names)))
    return golden("controls.ini", values)


# Two presets as a simulator ships them: the first keyboard configuration, and a wheel with pedals.
KEYBOARD = golden_model("controls.ini", "keyboard")
WHEEL = golden_model("controls.ini", "wheel")


def controls_sections(data):
    """The bytes of a controls file as {section: {key: value}}: what a test reads back of one the
    tool wrote."""
    sections, current = {}, None
    for line in data.decode("latin-1").split("\r\n"):
        if line.startswith("[") and line.endswith("]"):
            current = sections.setdefault(line[1:-1], {})
        elif "=" in line and current is not None:
            key, value = line.split("=", 1)
            current[key] = value
    return sections

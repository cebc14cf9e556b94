// SPDX-License-Identifier: MIT
#pragma once

// SDL passes over an event node it cannot open without a word, so a wheel whose node the user may
// not read would simply be missing. Puts one line on standard output for each such node that the
// kernel describes as a joystick: which device, its node, and why it cannot be opened.
void reportUnreadableJoysticks();

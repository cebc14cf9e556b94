#!/bin/sh
# SPDX-License-Identifier: MIT
# Renders the logo and the window icon from their SVGs. The results are committed, so the build
# needs no image tools; run this only after changing an SVG.
set -eu
cd "$(dirname "$0")"

python3 svgraster.py png qpt_logo.svg QPT_logo.png 600 120
python3 svgraster.py ico qpt_icon.svg "QPT ico.ico" 16 20 24 32 40 48 64 128 256

if command -v identify >/dev/null 2>&1; then
    identify QPT_logo.png "QPT ico.ico"
fi

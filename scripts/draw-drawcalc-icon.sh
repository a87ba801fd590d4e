#!/usr/bin/env bash
# Draws drawcalc's 32x32 icon, a playing card with a red diamond, as 32-bit RGBA.
# The PNG is committed; run this only to change the picture. The desktop icons of every size
# are drawn from packaging/icons/drawcalc.svg, the same picture: change both together.
set -euo pipefail
cd "$(dirname "$0")/.."

convert -size 32x32 xc:none \
  -fill white -stroke '#404040' -strokewidth 1 -draw 'roundrectangle 5.5,1.5 26.5,30.5 3,3' \
  -fill '#e00000' -stroke none -draw 'polygon 16,7 23,16 16,25 9,16' \
  -define png:exclude-chunks=date,time \
  PNG32:window/icons/drawcalc.png

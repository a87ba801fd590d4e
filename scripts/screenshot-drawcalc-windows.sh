#!/usr/bin/env bash
# Shows drawcalc.exe under Wine, in an X server of its own, with the example filled in and
# calculated, and saves a picture of the window with the frame that Wine draws.
# Usage: scripts/screenshot-drawcalc-windows.sh [DRAWCALC.EXE [OUTPUT.png]]
# Without DRAWCALC.EXE it builds the windows preset's program; OUTPUT defaults to
# docs/drawcalc-windows.png.
set -euo pipefail
cd "$(dirname "$0")/.."
source window/qt/tests/x_server.sh

drawcalc=${1:-}
if [[ -z $drawcalc ]]; then
  cmake --preset windows >/dev/null
  cmake --build --preset windows --target drawcalc >/dev/null
  drawcalc=build/windows/window/win32/drawcalc.exe
fi
output=${2:-docs/drawcalc-windows.png}
mkdir -p "$(dirname "$output")"

prefix=$(mktemp -d)
trap 'cmake/wine-run.sh --end "$prefix"' EXIT
cmake/wine-run.sh --new-desktop "$prefix"
DISPLAY=:$(cat "$prefix/.display")
export DISPLAY
cmake/wine-run.sh "$prefix" "$drawcalc" </dev/null >/dev/null 2>&1 &
window=$(window_titled 'Vell EV calculator')
[[ -n $window ]] || { echo "screenshot-drawcalc-windows: no window" >&2; exit 1; }

# The focus starts on the button; Tab walks to the first field.
xdotool windowfocus --sync "$window"
xdotool key Tab
xdotool type --delay 20 '10'
for value in 100 6 9; do
  xdotool key Tab
  xdotool type --delay 20 "$value"
done
xdotool key Tab Tab Tab space
sleep 0.5

import -window "$window" -define png:exclude-chunks=date,time "$output"
echo "saved $output"

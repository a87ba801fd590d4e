#!/usr/bin/env bash
# Shows drawcalc in Xvfb with the example filled in and calculated, and saves a picture of
# its client area. Usage: scripts/screenshot-drawcalc.sh [DRAWCALC [OUTPUT.png]]
# Without DRAWCALC it builds the default preset's program; OUTPUT defaults to docs/drawcalc.png.
set -euo pipefail
self=$(realpath "$0")
source "$(dirname "$self")/../window/qt/tests/x_server.sh"

if [[ ${1:-} != --in-x-server ]]; then
  cd "$(dirname "$0")/.."
  drawcalc=${1:-}
  if [[ -z $drawcalc ]]; then
    cmake --preset default >/dev/null
    cmake --build --preset default --target drawcalc >/dev/null
    drawcalc=build/default/window/qt/drawcalc
  fi
  output=${2:-docs/drawcalc.png}
  mkdir -p "$(dirname "$output")"
  in_private_x_server "$self" --in-x-server "$(realpath "$drawcalc")" "$(realpath "$output")"
fi
drawcalc=$2
output=$3

QT_QPA_PLATFORM=xcb "$drawcalc" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(window_titled 'Vell EV calculator')

# Xvfb has no window manager: a click gives the window the input focus.
xdotool mousemove --sync --window "$window" 260 74 click 1
xdotool type --delay 20 '10'
for value in 100 6 9; do
  xdotool key Tab
  xdotool type --delay 20 "$value"
done
xdotool mousemove --sync --window "$window" 232 308 click 1
# Moves the pointer off the button so that it is drawn without its hover highlight.
xdotool mousemove --sync --window "$window" 360 330
sleep 0.5

import -window "$window" -define png:exclude-chunks=date,time "$output"
echo "saved $output"

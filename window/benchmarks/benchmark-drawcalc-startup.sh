#!/usr/bin/env bash
# drawcalc's start-up against the least Qt 6 Widgets window (one window of the same size, one
# label): the time from exec until the window is viewable, the processor time until then and the
# peak memory at that moment. RUNS runs of each (default 40), the two programs alternating, in an
# Xvfb of the script's own. Prints the medians and drawcalc's ratios to the least window.
# Usage: window/benchmarks/benchmark-drawcalc-startup.sh [RUNS [DRAWCALC]]
# It builds the default preset's programs; DRAWCALC measures another build of drawcalc instead.
set -euo pipefail
self=$(realpath "$0")
source "$(dirname "$self")/../qt/tests/x_server.sh"

if [[ ${1:-} != --in-x-server ]]; then
  cd "$(dirname "$0")/../.."
  runs=${1:-40}
  cmake --preset default >/dev/null
  cmake --build --preset default --target drawcalc least_window time_to_window >/dev/null
  drawcalc=$(realpath "${2:-build/default/window/qt/drawcalc}")
  # A session bus as on a desktop: without one, D-Bus would start a bus of its own during a run.
  in_private_x_server dbus-run-session -- \
    "$self" --in-x-server "$runs" "$drawcalc" "$(realpath build/default/window/benchmarks)"
fi
runs=$2
drawcalc=$3
least_window=$4/least_window
time_to_window=$4/time_to_window
results=$(mktemp)
XDG_RUNTIME_DIR=$(mktemp -d)
trap 'rm -rf "$results" "$XDG_RUNTIME_DIR"' EXIT
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR QT_QPA_PLATFORM=xcb
# One start of each first, unmeasured, so that both find the files in the page cache.
"$time_to_window" "$drawcalc" >/dev/null
"$time_to_window" "$least_window" >/dev/null
for ((run = 0; run < runs; run++)); do
  echo "drawcalc $("$time_to_window" "$drawcalc")" >>"$results"
  echo "least $("$time_to_window" "$least_window")" >>"$results"
done

median() { # PROGRAM COLUMN
  awk -v program="$1" -v column="$2" '$1 == program { print $column }' "$results" | sort -g \
    | awk '{ value[NR] = $1 }
           END { print (NR % 2) ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2 }'
}
echo "$runs runs each, alternating; medians from exec until the window is viewable:"
printf '%-14s %10s %10s %18s\n' program 'time (ms)' 'CPU (ms)' 'peak memory (KiB)'
for program in least drawcalc; do
  printf '%-14s %10.1f %10.1f %18d\n' "$program" "$(median $program 2)" "$(median $program 3)" \
    "$(median $program 4)"
done
awk -v t="$(median drawcalc 2)" -v lt="$(median least 2)" -v c="$(median drawcalc 3)" \
  -v lc="$(median least 3)" -v m="$(median drawcalc 4)" -v lm="$(median least 4)" \
  'BEGIN { printf "drawcalc / least window: time %.3f, CPU %.3f, peak memory %.3f\n",
           t / lt, c / lc, m / lm }'

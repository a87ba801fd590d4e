#!/usr/bin/env bash
# drawcalc's start-up against the least Qt 6 Widgets window (one window of the same size, one
# label): the time from exec until the window is viewable and the peak memory at that moment,
# RUNS runs of each (default 40), the two programs alternating, in an Xvfb of the script's own.
# Prints the medians and drawcalc's ratios to the least window.
# Usage: scripts/benchmark-drawcalc-startup.sh [RUNS [DRAWCALC]]
# It builds the default preset's programs; DRAWCALC measures another build of drawcalc instead.
set -euo pipefail

if [[ ${1:-} != --in-x-server ]]; then
  cd "$(dirname "$0")/.."
  runs=${1:-40}
  cmake --preset default >/dev/null
  cmake --build --preset default --target drawcalc least_window time_to_window >/dev/null
  drawcalc=$(realpath "${2:-build/default/window/drawcalc}")
  exec xvfb-run -a -s '-screen 0 800x600x24 -dpi 96' \
    "$0" --in-x-server "$runs" "$drawcalc" "$(realpath build/default/window/benchmarks)"
fi
runs=$2
drawcalc=$3
least_window=$4/least_window
time_to_window=$4/time_to_window
results=$(mktemp)
trap 'rm -f "$results"' EXIT

export QT_QPA_PLATFORM=xcb
# One start of each first, unmeasured, so that both find the files in the page cache.
"$time_to_window" "$drawcalc" >/dev/null
"$time_to_window" "$least_window" >/dev/null
for ((run = 0; run < runs; run++)); do
  echo "drawcalc $("$time_to_window" "$drawcalc")" >>"$results"
  echo "least $("$time_to_window" "$least_window")" >>"$results"
done

median() { # PROGRAM COLUMN
  awk -v program="$1" -v column="$2" '$1 == program { print $column }' "$results" | sort -g \
    | awk '{ value[NR] = $1 } END { print (NR % 2) ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2 }'
}
drawcalc_ms=$(median drawcalc 2)
least_ms=$(median least 2)
drawcalc_kib=$(median drawcalc 3)
least_kib=$(median least 3)
echo "$runs runs each, alternating; medians from exec until the window is viewable:"
printf '%-14s %10s %16s\n' program 'time (ms)' 'peak memory (KiB)'
printf '%-14s %10.1f %16d\n' least_window "$least_ms" "$least_kib"
printf '%-14s %10.1f %16d\n' drawcalc "$drawcalc_ms" "$drawcalc_kib"
awk -v t="$drawcalc_ms" -v lt="$least_ms" -v m="$drawcalc_kib" -v lm="$least_kib" \
  'BEGIN { printf "drawcalc / least_window: time %.3f, peak memory %.3f\n", t / lt, m / lm }'

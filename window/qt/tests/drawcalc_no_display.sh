#!/usr/bin/env bash
# drawcalc started where no window system can be reached: one line on standard error that names
# the cause, exit code 1, and none of Qt's own abort text. Usage: drawcalc_no_display.sh DRAWCALC
set -euo pipefail
drawcalc=$1
runtime_dir=$(mktemp -d)
trap 'rm -rf "$runtime_dir"' EXIT

failures=0
# expect NAME EXPECTED-STDERR ENV-SETTINGS...: runs drawcalc without any display but those given.
expect() {
  local name=$1 expected=$2 status=0 output
  shift 2
  output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
    XDG_RUNTIME_DIR="$runtime_dir" "$@" timeout 20 "$drawcalc" 2>&1 >/dev/null) || status=$?
  if [[ $status -ne 1 || $output != "$expected" ]]; then
    printf 'FAIL %s: exit code %s, standard error:\n%s\n' "$name" "$status" "$output" >&2
    failures=$((failures + 1))
  else
    echo "PASS $name"
  fi
}

expect "no display at all" \
  'drawcalc: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set'
# A display number with no X server socket (the other tests' servers take the first free ones).
absent=4242
while [[ -e /tmp/.X11-unix/X$absent ]]; do absent=$((absent + 1)); done
expect "an X display that is not there" \
  "drawcalc: cannot open a display: could not connect to display :$absent" DISPLAY=:$absent
expect "a Wayland display that is not there" \
  'drawcalc: cannot open a display: Failed to create wl_display (No such file or directory)' \
  QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=no-such-socket

# When a later platform of the list starts, Qt's held-back complaints about the first are printed
# as Qt prints them, and the program runs until it is ended.
status=0
output=$(env -u DISPLAY XDG_RUNTIME_DIR="$runtime_dir" QT_QPA_PLATFORM='wayland;offscreen' \
  WAYLAND_DISPLAY=no-such-socket timeout 3 "$drawcalc" 2>&1 >/dev/null) || status=$?
if [[ $status -ne 124 || $output != *'qt.qpa.plugin: Could not load the Qt platform plugin "wayland"'* ]]; then
  printf 'FAIL fallback platform: exit code %s, standard error:\n%s\n' "$status" "$output" >&2
  failures=$((failures + 1))
else
  echo "PASS fallback platform"
fi
((failures == 0))

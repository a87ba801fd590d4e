#!/usr/bin/env bash
# drawcalc started where no window system can be reached: one line on standard error that names
# the cause, exit code 1, and none of Qt's own abort text. Usage: drawcalc_no_display.sh DRAWCALC
set -euo pipefail
drawcalc=$1
runtime_dir=$(mktemp -d)
trap 'rm -rf "$runtime_dir"' EXIT

# Each case in a UTF-8 locale and in none at all (the "C" locale of a fresh system, ssh or cron),
# where newer Qt first warns about the locale: that warning is not the cause.
locale_unset=(-u LANG -u LANGUAGE)
for name in $(compgen -e); do
  [[ $name == LC_* ]] && locale_unset+=(-u "$name")
done
locales=("LANG=C.UTF-8" "LANG=")

failures=0
# expect NAME EXPECTED-STDERR ENV-SETTINGS...: runs drawcalc without any display but those given.
expect() {
  local name=$1 expected=$2 locale status output
  shift 2
  for locale in "${locales[@]}"; do
    status=0
    output=$(env "${locale_unset[@]}" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
      -u XDG_SESSION_TYPE XDG_RUNTIME_DIR="$runtime_dir" "$locale" "$@" \
      timeout 20 "$drawcalc" 2>&1 >/dev/null) || status=$?
    if [[ $status -ne 1 || $output != "$expected" ]]; then
      printf 'FAIL %s (%s): exit code %s, standard error:\n%s\n' "$name" "$locale" "$status" \
        "$output" >&2
      failures=$((failures + 1))
    else
      echo "PASS $name ($locale)"
    fi
  done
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
expect "both Wayland and X tried, neither there" \
  'drawcalc: cannot open a display: Failed to create wl_display (No such file or directory)' \
  QT_QPA_PLATFORM='wayland;xcb' WAYLAND_DISPLAY=no-such-socket DISPLAY=:$absent
expect "a window system that is not installed" \
  'drawcalc: cannot open a display: Could not find the Qt platform plugin "no-such-system" in ""' \
  QT_QPA_PLATFORM=no-such-system

# When a later platform of the list starts, Qt's held-back complaints about the first are printed
# as Qt prints them, and the program runs until it is ended.
for locale in "${locales[@]}"; do
  status=0
  output=$(env "${locale_unset[@]}" -u DISPLAY XDG_RUNTIME_DIR="$runtime_dir" "$locale" \
    QT_QPA_PLATFORM='wayland;offscreen' WAYLAND_DISPLAY=no-such-socket \
    timeout 3 "$drawcalc" 2>&1 >/dev/null) || status=$?
  if [[ $status -ne 124 || $output != *'qt.qpa.plugin: Could not load the Qt platform plugin "wayland"'* ]]; then
    printf 'FAIL fallback platform (%s): exit code %s, standard error:\n%s\n' "$locale" "$status" \
      "$output" >&2
    failures=$((failures + 1))
  else
    echo "PASS fallback platform ($locale)"
  fi
done
((failures == 0))

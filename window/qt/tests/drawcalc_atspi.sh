#!/usr/bin/env bash
# drawcalc as a screen reader meets it: a real X server (Xvfb), a private D-Bus session with the
# accessibility bus, and drawcalc_atspi.py as the bus's client; then the window is closed as a
# window manager would and must end with exit code 0 (under the sanitizers: no leak either).
# Usage: drawcalc_atspi.sh DRAWCALC CLOSE_WINDOW
set -euo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/x_server.sh"

if [[ ${1:-} != --in-session ]]; then
  for tool in Xvfb dbus-run-session dbus-send; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup.sh test)" >&2; exit 1; }
  done
  # Debian's Python with Debian's pyatspi, whatever python3 comes first on the PATH.
  /usr/bin/python3 -c 'import pyatspi' \
    || { echo "FAIL: python3-pyatspi is not installed (scripts/setup.sh test)" >&2; exit 1; }
  # A runtime folder of the test's own, for the buses' sockets too; the session removes it.
  XDG_RUNTIME_DIR=$(mktemp -d)
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
  in_private_x_server dbus-run-session -- "$0" --in-session "$(realpath "$1")" "$(realpath "$2")"
fi
drawcalc=$2
close_window=$3

pid=
cleanup() {
  if [[ -n $pid ]]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT

# Qt joins the accessibility bus only if it runs when the program starts; asking for its
# address starts it.
dbus-send --session --print-reply=literal --reply-timeout=20000 --dest=org.a11y.Bus \
  /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null

QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$drawcalc" &
pid=$!
timeout 60 /usr/bin/python3 "$here/drawcalc_atspi.py"

window=$(window_titled 'Vell EV calculator')
"$close_window" "$window"
status=0
timeout 20 tail --pid="$pid" -f /dev/null || status=$?
[[ $status -eq 0 ]] || { echo "FAIL: the window did not close" >&2; exit 1; }
wait "$pid" || status=$?
pid=
[[ $status -eq 0 ]] || { echo "FAIL: exit code $status after a normal close" >&2; exit 1; }

#!/usr/bin/env bash
# drawcalc as a user meets it, in a real X server: type the example into the fields (the outs
# pasted as a 100,000-character number), press "Calculated" by clicking it and by Enter, copy both
# results back, close the window as a window manager would and expect exit code 0.
# Usage: drawcalc_e2e.sh DRAWCALC CLOSE_WINDOW
set -euo pipefail
source "$(dirname "$(realpath "$0")")/x_server.sh"

if [[ ${1:-} != --in-x-server ]]; then
  if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed"
    exit 77
  fi
  in_private_x_server "$0" --in-x-server "$@"
fi
drawcalc=$2
close_window=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Arguments are ignored, Qt's own options among them.
"$drawcalc" -qwindowtitle Other -qwindowgeometry 600x500+200+150 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=$(window_titled 'Vell EV calculator')
[[ -n $window ]] || fail "no window titled 'Vell EV calculator'"

geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
[[ $geometry == 375x342 ]] || fail "client area is $geometry, not 375x342"
position=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Position: \([0-9]*,[0-9]*\).*/\1/p')
[[ $position == 0,0 ]] || fail "window at $position, not 0,0"
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "no 32x32 window icon"

# Points inside controls, relative to the client area.
click() {
  xdotool mousemove --sync --window "$window" "$1" "$2" click 1
}
money_to_call=(260 74)
call_ev=(260 217)
fold_ev=(260 249)
button=(232 308)

# Xvfb has no window manager: the click gives the window the input focus.
click "${money_to_call[@]}"
xdotool type --delay 20 '10'
xdotool key Tab
xdotool type --delay 20 '100'
xdotool key Tab
xdotool type --delay 20 '6'
xdotool key Tab
# Far beyond the 32,767 characters at which a line edit cuts pasted text by default.
printf '%0100000d' 9 | xclip -i -selection clipboard
xdotool key ctrl+v
click "${button[@]}"

# Copies a result field's text and waits until the clipboard holds the expected text.
expect_copied() {
  local expected=$1 copied=''
  shift
  click "$@"
  xdotool key ctrl+a ctrl+c
  for _ in $(seq 50); do
    copied=$(xclip -o -selection clipboard 2>/dev/null || true)
    [[ $copied == "$expected" ]] && return 0
    sleep 0.1
  done
  fail "copied '$copied', expected '$expected'"
}
expect_copied '19.5652173913043' "${call_ev[@]}"
expect_copied '-8.04347826086957' "${fold_ev[@]}"

# Enter on the focused button calculates again: a new money to call, then Tab to the button.
click "${money_to_call[@]}"
xdotool key ctrl+a
xdotool type --delay 20 '20'
xdotool key Tab Tab Tab Tab Tab Tab Return
expect_copied '-16.0869565217391' "${fold_ev[@]}"

"$close_window" "$window"
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the window did not close"
status=0
wait "$pid" || status=$?
trap - EXIT
[[ $status -eq 0 ]] || fail "exit code $status after a normal close"
echo "PASS: typed and pasted, calculated by click and by Enter, copied the results, closed with exit code 0"

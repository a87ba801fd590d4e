#!/usr/bin/env bash
# drawcalc natively on Wayland: a headless weston of its own, drawcalc on the wayland platform with
# the protocol logged; the window must get its title and a drawn buffer, and the program must keep
# running until it is ended. Usage: drawcalc_wayland.sh DRAWCALC
set -euo pipefail
drawcalc=$1

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
command -v weston >/dev/null || fail "weston is not installed (scripts/setup.sh test)"

runtime_dir=$(mktemp -d)
chmod 700 "$runtime_dir"
export XDG_RUNTIME_DIR=$runtime_dir
socket=drawcalc-test
weston_pid=
pid=
cleanup() {
  for process in $pid $weston_pid; do
    kill "$process" 2>/dev/null || true
    wait "$process" 2>/dev/null || true
  done
  rm -rf "$runtime_dir"
}
trap cleanup EXIT

# The backend by its module's file name: weston 10 knows no other, weston 14 still takes it.
weston --backend=headless-backend.so --socket="$socket" </dev/null >"$runtime_dir/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
  [[ -S $runtime_dir/$socket ]] && break
  kill -0 "$weston_pid" 2>/dev/null || { cat "$runtime_dir/weston.log" >&2; fail "weston ended"; }
  sleep 0.1
done
[[ -S $runtime_dir/$socket ]] || fail "weston made no socket within 10 s"

# The client's protocol log names objects as wl_surface@7 (libwayland 1.21) or wl_surface#7 (1.23).
title='set_title("Vell EV calculator")'
drawn='wl_surface[@#][0-9]+\.attach\(wl_buffer[@#][0-9]+'
log=$runtime_dir/drawcalc.log
: >"$log"
env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=client \
  "$drawcalc" 2>"$log" &
pid=$!
for _ in $(seq 200); do
  grep -qF "$title" "$log" && grep -qE "$drawn" "$log" && break
  kill -0 "$pid" 2>/dev/null || { tail -n 20 "$log" >&2; fail "drawcalc ended before its window was shown"; }
  sleep 0.1
done
grep -qF "$title" "$log" || fail "no window titled 'Vell EV calculator' within 20 s"
grep -qE "$drawn" "$log" || fail "the window was not drawn within 20 s"

# Running on: it ends only when it is ended, here by SIGTERM.
sleep 1
kill -0 "$pid" 2>/dev/null || fail "drawcalc ended by itself"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[[ $status -eq 143 ]] || fail "exit code $status, not 143 (ended by SIGTERM)"
echo "PASS: window 'Vell EV calculator' shown on weston, ran until SIGTERM"

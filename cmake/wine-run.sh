#!/usr/bin/env bash
# Runs Windows programs under Wine for the tests of a cross build.
#
#   wine-run.sh PREFIX PROGRAM [ARG...]             runs PROGRAM with the caller's standard
#                                                   input, output and errors
#   wine-run.sh --console PREFIX PROGRAM [ARG...]   the same in a console of its own (a
#                                                   pseudo-terminal), for tests of the console
#                                                   API; its standard input is the console
#   wine-run.sh --wait PREFIX PROGRAM [ARG...]      runs PROGRAM and waits until every program
#                                                   it started has ended (an uninstaller that
#                                                   goes on in a copy of itself); it stops what
#                                                   runs in the prefix first
#   wine-run.sh --new PREFIX                        a fresh, booted prefix for a test run
#   wine-run.sh --new-desktop PREFIX [DPI]          the same with an X server of its own
#                                                   (Xvfb), which its programs' windows use,
#                                                   and its desktop at DPI dots per inch
#                                                   (96 unless told)
#   wine-run.sh --end PREFIX                        stops the prefix's Wine (and X server)
#                                                   and deletes it
#
# Wine stays quiet (no debug channels, no Mono or Gecko prompt, nothing downloaded) and keeps
# to its prefix: a Start menu entry made in it gets no menu entry on the desktop of the
# machine's user (winemenubuilder is off). The prefix is made on first use, one caller at a
# time. Its wineserver and Wine's system processes are started here with their standard
# streams on /dev/null before any program runs: started by a program, they would inherit its
# output and hold open a pipe that a test reads until the server ends.
set -euo pipefail

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

mode=run
case "${1:-}" in
  --console | --wait | --new | --new-desktop | --end)
    mode=${1#--}
    shift
    ;;
esac
if (($# < 1)) || { [[ $mode == run || $mode == console || $mode == wait ]] && (($# < 2)); } \
  || { [[ $mode == new-desktop ]] && { (($# > 2)) || ! [[ ${2:-96} =~ ^[1-9][0-9]*$ ]]; }; }; then
  echo "usage: wine-run.sh [--console | --wait] PREFIX PROGRAM [ARG...] |" \
    "--new PREFIX | --new-desktop PREFIX [DPI] | --end PREFIX" >&2
  exit 2
fi
WINEPREFIX=$(realpath -m "$1")
export WINEPREFIX
desktop_dpi=96
if [[ $mode == new-desktop ]]; then
  desktop_dpi=${2:-96}
fi
shift

# A runtime folder of the prefix's own (mode 0700), as a login session has: Wine 10 tries its
# Wayland driver where it finds no X display (a console's desktop process), and without one
# the driver names its absence on the standard error that the program lends it. Nor does
# Wine reach the caller's compositor or sound server.
export XDG_RUNTIME_DIR=$WINEPREFIX/.runtime
unset WAYLAND_DISPLAY
make_runtime_folder() {
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 0700 "$XDG_RUNTIME_DIR"
}

stop_wine() {
  if [[ -d $WINEPREFIX ]]; then
    wineserver -k </dev/null >/dev/null 2>&1 || true # fails when none runs
    wineserver -w </dev/null >/dev/null 2>&1 || true
    if [[ -s $WINEPREFIX/.xvfb-pid ]]; then
      kill "$(cat "$WINEPREFIX/.xvfb-pid")" 2>/dev/null || true
    fi
  fi
}

# An X server for the prefix's windows, whatever display the caller has: at DPI $1, on the
# first free display, living until --end. Console programs run in a prefix without one.
start_x_server() {
  mkdir -p "$WINEPREFIX"
  setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi "$1" -nolisten tcp \
    3>"$WINEPREFIX/.display" </dev/null >/dev/null 2>&1 &
  echo $! >"$WINEPREFIX/.xvfb-pid"
  for _ in $(seq 100); do
    [[ -s $WINEPREFIX/.display ]] && return
    sleep 0.1
  done
  echo "wine-run.sh: Xvfb did not start" >&2
  exit 1
}

use_x_server() {
  if [[ -s $WINEPREFIX/.display ]]; then
    DISPLAY=:$(cat "$WINEPREFIX/.display")
    export DISPLAY
  fi
}

# Boots the prefix unless done, and keeps its server running for five minutes after its
# last program, so that the programs of one test run start quickly.
prepare_prefix() {
  mkdir -p "$WINEPREFIX"
  make_runtime_folder
  # The lock is not passed on (9>&-): Wine's processes would hold it for their lifetime.
  exec 9>"$WINEPREFIX/.lock"
  flock 9
  local started=false
  if wineserver -p300 9>&- </dev/null >/dev/null 2>&1; then
    started=true # otherwise one runs already, with the system processes started below
  fi
  if [[ ! -e $WINEPREFIX/.booted ]]; then
    if ! wineboot -i 9>&- </dev/null >/dev/null 2>&1; then
      echo "wine-run.sh: wineboot could not set up $WINEPREFIX" >&2
      exit 1
    fi
    # Wine's own fonts (Tahoma among them), which Debian's 64-bit Wine does not find by
    # itself; and window frames drawn by Wine, as an X server without a window manager
    # draws none.
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f 9>&- </dev/null \
      >/dev/null 2>&1
    touch "$WINEPREFIX/.booted"
    started=true
  fi
  if $started; then
    # Wine's system processes (services.exe and the like) live as long as the server, and
    # the program that starts them lends them its standard streams.
    wineboot 9>&- </dev/null >/dev/null 2>&1 || true
  fi
  exec 9>&-
}

case $mode in
  new)
    stop_wine
    rm -rf "$WINEPREFIX"
    prepare_prefix
    ;;
  new-desktop)
    stop_wine
    rm -rf "$WINEPREFIX"
    start_x_server "$desktop_dpi"
    use_x_server
    prepare_prefix
    if ((desktop_dpi != 96)); then
      # Wine 10 gives a program aware of each monitor's DPI the DPI that the desktop process
      # read when it started: the setting is made, then Wine started again with it.
      if ! wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
        /d "$desktop_dpi" /f </dev/null >/dev/null 2>&1; then
        echo "wine-run.sh: cannot set the desktop's DPI in $WINEPREFIX" >&2
        exit 1
      fi
      wineserver -k </dev/null >/dev/null 2>&1 || true
      wineserver -w </dev/null >/dev/null 2>&1 || true
      prepare_prefix
    fi
    ;;
  end)
    stop_wine
    rm -rf "$WINEPREFIX"
    ;;
  run)
    use_x_server
    prepare_prefix
    exec wine "$@"
    ;;
  wait)
    # A server without the five minutes' grace of prepare_prefix: it ends a few seconds after
    # the last program, and wineserver -w waits for that. The X server stays.
    use_x_server
    make_runtime_folder
    wineserver -k </dev/null >/dev/null 2>&1 || true # fails when none runs
    wineserver -w </dev/null >/dev/null 2>&1 || true
    status=0
    wine "$@" || status=$?
    wineserver -w </dev/null >/dev/null 2>&1
    exit "$status"
    ;;
  console)
    use_x_server
    prepare_prefix
    # A pseudo-terminal of its own, on which Wine makes a console, with nothing ever typed
    # at it (script(1) would type an end of input when its own input ends). The program's
    # output and errors go to files, clear of what the console draws, which is dropped.
    output=$(mktemp "$WINEPREFIX/console-output.XXXXXX")
    errors=$(mktemp "$WINEPREFIX/console-errors.XXXXXX")
    trap 'rm -f "$output" "$errors"' EXIT
    status=0
    /usr/bin/python3 -c '
import os, pty, sys
output, errors, *command = sys.argv[1:]
pid, terminal = pty.fork()
if pid == 0:
    os.dup2(os.open(output, os.O_WRONLY), 1)
    os.dup2(os.open(errors, os.O_WRONLY), 2)
    os.execvp(command[0], command)
while True:
    try:
        if not os.read(terminal, 65536):
            break
    except OSError:  # EIO: nothing holds the terminal any more
        break
sys.exit(os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]))
' "$output" "$errors" wine "$@" </dev/null || status=$?
    cat "$output"
    cat "$errors" >&2
    exit "$status"
    ;;
esac

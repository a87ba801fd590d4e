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
#   wine-run.sh --end PREFIX                        stops the prefix's Wine and deletes it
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
  --console | --wait | --new | --end)
    mode=${1#--}
    shift
    ;;
esac
if (($# < 1)) || { [[ $mode != new && $mode != end ]] && (($# < 2)); }; then
  echo "usage: wine-run.sh [--console | --wait] PREFIX PROGRAM [ARG...] | --new PREFIX | --end PREFIX" >&2
  exit 2
fi
WINEPREFIX=$(realpath -m "$1")
export WINEPREFIX
shift

stop_wine() {
  if [[ -d $WINEPREFIX ]]; then
    wineserver -k </dev/null >/dev/null 2>&1 || true # fails when none runs
    wineserver -w </dev/null >/dev/null 2>&1 || true
  fi
}

# Boots the prefix unless done, and keeps its server running for five minutes after its
# last program, so that the programs of one test run start quickly.
prepare_prefix() {
  mkdir -p "$WINEPREFIX"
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
  end)
    stop_wine
    rm -rf "$WINEPREFIX"
    ;;
  run)
    prepare_prefix
    exec wine "$@"
    ;;
  wait)
    # A server without the five minutes' grace of prepare_prefix: it ends a few seconds after
    # the last program, and wineserver -w waits for that.
    wineserver -k </dev/null >/dev/null 2>&1 || true # fails when none runs
    wineserver -w </dev/null >/dev/null 2>&1 || true
    status=0
    wine "$@" || status=$?
    wineserver -w </dev/null >/dev/null 2>&1
    exit "$status"
    ;;
  console)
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

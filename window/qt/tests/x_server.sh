# Sourced by the scripts that show drawcalc in a real X server: the tests, the screenshot and
# the start-up benchmark. Not run on its own.

# in_private_x_server COMMAND...: runs COMMAND in an Xvfb of its own, with one 800x600 screen of
# 24 bits at 96 dpi (the pictures' size), then ends the shell with COMMAND's exit code. Xvfb
# takes the first free display itself (-displayfd): a display chosen beforehand, as xvfb-run -a
# does, can be taken by another test's server in between, whose cookie then refuses the client.
in_private_x_server() {
  local log display xvfb waited
  log=$(mktemp)
  # Made here, not by the background job's redirection, which may come after the first read.
  : >"$log.display"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 800x600x24 -dpi 96 3>"$log.display" 2>"$log" &
  xvfb=$!
  # shellcheck disable=SC2064 # the server and files of this call
  trap "kill $xvfb 2>/dev/null; wait $xvfb; rm -f '$log' '$log.display'" EXIT
  # Xvfb writes its display number once it accepts clients.
  for ((waited = 0; waited < 200; waited++)); do
    display=$(cat "$log.display")
    [[ -z $display ]] || break
    if ! kill -0 "$xvfb" 2>/dev/null; then
      echo "$(basename "$0"): Xvfb did not start: $(tail -n 1 "$log")" >&2
      exit 1
    fi
    sleep 0.1
  done
  if [[ -z $display ]]; then
    echo "$(basename "$0"): Xvfb gave no display in 20 s" >&2
    exit 1
  fi
  local status=0
  DISPLAY=:$display "$@" || status=$?
  exit "$status"
}

# window_titled TITLE: prints the id of the first visible window named exactly TITLE, waiting
# up to 20 s for it to be mapped; prints nothing when none comes.
window_titled() {
  timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1 || true
}

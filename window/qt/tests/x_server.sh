# Sourced by the scripts that show drawcalc in a real X server: the tests, the screenshot and
# the start-up benchmark. Not run on its own.

# in_private_x_server COMMAND...: replaces the shell by COMMAND in an Xvfb of its own, on the
# first free display, with one 800x600 screen of 24 bits at 96 dpi (the pictures' size).
in_private_x_server() {
  exec xvfb-run -a -s '-screen 0 800x600x24 -dpi 96' "$@"
}

# window_titled TITLE: prints the id of the first visible window named exactly TITLE, waiting
# up to 20 s for it to be mapped; prints nothing when none comes.
window_titled() {
  timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1 || true
}

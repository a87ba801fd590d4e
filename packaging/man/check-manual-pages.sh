#!/usr/bin/env bash
# Renders each manual page as man does for a reader and fails on any warning: man exits
# with 0 even when groff warns, so its standard error must stay empty.
#   check-manual-pages.sh MAN PAGE...
set -euo pipefail

man=$1
shift
status=0
for page in "$@"; do
  warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 "$man" --warnings -l "$page" 2>&1 >/dev/null) || {
    echo "$page: man failed" >&2
    status=1
  }
  if [[ -n $warnings ]]; then
    printf '%s:\n%s\n' "$page" "$warnings" >&2
    status=1
  fi
done
exit $status

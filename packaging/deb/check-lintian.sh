#!/usr/bin/env bash
# Runs Debian's package checker on the built package, pedantic and with the informational
# and experimental tags shown, and fails on any error or warning. Each tag that stays has its
# reason written beside the setting that causes it.
set -euo pipefail
source "$(dirname "$0")/built-package.sh"

deb=$(built_package "$1")
if ! command -v lintian >/dev/null; then
  echo "check-lintian: lintian is not installed (scripts/setup.sh test installs it)" >&2
  exit 1
fi

status=0
report=$(lintian --pedantic --display-info --display-experimental --color never \
  --fail-on error,warning "$deb" 2>&1) || status=$?
# lintian objects to running as root, as CI does; that says nothing about the package.
report=$(grep -v '^running with root privileges is not recommended!$' <<<"$report" || true)
echo "lintian --pedantic on ${deb##*/}:"
echo "${report:-(no tags)}"
if ((status != 0)); then
  echo "check-lintian: lintian reports an error or a warning, or failed (exit $status)" >&2
  exit 1
fi

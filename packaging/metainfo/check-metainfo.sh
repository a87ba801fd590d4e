#!/usr/bin/env bash
# Validates AppStream metainfo files as strictly as the validator can, offline. The validator
# exits with 0 when it only has pedantic remarks or information, so every remark fails here.
#   check-metainfo.sh APPSTREAMCLI FILE...
set -euo pipefail

appstreamcli=$1
shift
status=0
for file in "$@"; do
  if ! report=$("$appstreamcli" validate --no-net --pedantic --no-color "$file" 2>&1); then
    status=1
  fi
  # Each remark is a line such as "P: id:12: tag-name details".
  if [[ $status -ne 0 ]] || grep -qE '^[A-Z]: ' <<<"$report"; then
    printf '%s:\n%s\n' "$file" "$report" >&2
    status=1
  fi
done
exit $status

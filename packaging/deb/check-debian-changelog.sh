#!/usr/bin/env bash
# Checks the script that turns CHANGELOG.md into the Debian changelog: each entry dated as
# `date -R` writes the day (weekday included: Debian's tools reject a wrong one), releases of
# one day a second apart, oldest first, items kept as written, and a refusal when the newest
# entry is not the project's version or a line is not an item.
#   check-debian-changelog.sh <cmake> <debian-changelog.cmake>
set -euo pipefail

cmake=$1
script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

make_changelog() { # version of the newest entry, then its file
  "$cmake" -DCHANGELOG="$2" -DPACKAGE=pokercalcs -DVERSION="$1" -DMAINTAINER='M <m@example.org>' \
    -DOUTPUT="$work/changelog.gz" -P "$script"
}

# Days around the year's start and the leap day, where a weekday formula slips first, and
# three releases of one day (the newest first, as in the file).
days=(2026-12-15 2026-12-15 2026-12-15 2024-02-29 2024-03-01 2023-01-01 2000-02-29 2100-03-01
  1999-12-31)
same_day_times=("00:00:02" "00:00:01")
{
  echo "# Changelog"
  echo
  echo "Text before the first entry."
  for i in "${!days[@]}"; do
    # Brackets, semicolons and backslashes are list syntax to CMake, and text here.
    printf '\n## 1.%s.0 - %s\n\n- `item` of %s: the [ key; a \\ slash,\n  continued].\n' \
      "$i" "${days[i]}" "${days[i]}"
  done
} >"$work/CHANGELOG.md"
make_changelog 1.0.0 "$work/CHANGELOG.md"
zcat "$work/changelog.gz" >"$work/changelog"

expected=$(for i in "${!days[@]}"; do
  echo "pokercalcs (1.$i.0) unstable; urgency=medium"
  echo
  echo "  * item of ${days[i]}: the [ key; a \\ slash,"
  echo "    continued]."
  echo
  echo " -- M <m@example.org>  $(LC_ALL=C date -u -R -d "${days[i]} ${same_day_times[i]:-}")"
  ((i == ${#days[@]} - 1)) || echo
done)
if ! diff <(echo "$expected") "$work/changelog"; then
  echo "check-debian-changelog: the changelog differs from the expected one (above)" >&2
  status=1
fi

refused() { # what is wrong, version, file
  if make_changelog "$2" "$3" 2>"$work/error"; then
    echo "check-debian-changelog: accepted $1" >&2
    status=1
  else
    echo "refused $1: $(tr -s '\n ' ' ' <"$work/error")"
  fi
}
refused "a version that is not the newest entry's" 1.1.0 "$work/CHANGELOG.md"
printf '## 1.0.0 - 2026-12-15\n\nA sentence that is not an item.\n' >"$work/prose.md"
refused "a line that is not an item" 1.0.0 "$work/prose.md"
exit $status

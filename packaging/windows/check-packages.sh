#!/usr/bin/env bash
# Checks the Windows release that cpack wrote into a folder: a 64-bit installer, and a zip that
# holds in one folder exactly the programs, the licence and the README, the two texts with
# Windows' line ends.
#   check-packages.sh PACKAGE_FOLDER VERSION PROGRAM...
set -euo pipefail

folder=$1
version=$2
shift 2
name=pokercalcs-$version-win64
installer=$folder/$name.exe
zip=$folder/$name.zip

fail() {
  echo "check-packages: $*" >&2
  exit 1
}

for package in "$installer" "$zip"; do
  [[ -f $package ]] || fail "no $package"
done
# A 32-bit installer would not start on a Windows without 32-bit support.
[[ $(file -b "$installer") == "PE32+ executable (GUI) x86-64"* ]] ||
  fail "the installer is not a 64-bit Windows program: $(file -b "$installer")"

expected=$(printf "$name/%s\n" LICENSE.txt README.txt "${@/%/.exe}" | sort)
entries=$(unzip -Z1 "$zip" | sort)
[[ $entries == "$expected" ]] ||
  fail "the zip holds [${entries//$'\n'/, }], expected [${expected//$'\n'/, }]"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
for text in LICENSE.txt README.txt; do
  # Every line ends in CR LF, the last one too.
  if grep -qv $'\r$' "$work/$name/$text" || [[ $(tail -c 2 "$work/$name/$text" | od -An -tx1) != " 0d 0a" ]]; then
    fail "$text has lines that do not end in CR LF"
  fi
done
grep -qF "pokercalcs $version" "$work/$name/README.txt" || fail "README.txt does not name $version"
grep -qF "MIT License" "$work/$name/LICENSE.txt" || fail "LICENSE.txt is not the MIT licence"
for program in "$@"; do
  [[ $(file -b "$work/$name/$program.exe") == "PE32+ executable "*" x86-64"* ]] ||
    fail "$program.exe is not a 64-bit Windows program: $(file -b "$work/$name/$program.exe")"
done
echo "$name.exe and $name.zip hold ${*/%/.exe}, LICENSE.txt and README.txt"

#!/usr/bin/env bash
# Checks the Windows release that cpack wrote into a folder: a 64-bit installer with its
# version resource, DPI awareness and icon, and a zip that holds in one folder exactly the
# programs, the licence and the README, the two texts with Windows' line ends.
#   check-packages.sh WINDRES PACKAGE_FOLDER VERSION PROGRAM...
# WINDRES is MinGW-w64's resource compiler, which also lists a program's resources.
set -euo pipefail

windres=$1
folder=$2
version=$3
shift 3
name=pokercalcs-$version-win64
installer=$folder/$name.exe
zip=$folder/$name.zip

fail() {
  echo "check-packages: $*" >&2
  exit 1
}

# Whether FILE is a 64-bit Windows program for the subsystem SUBSYSTEM (a pattern), as file(1)
# names it: "PE32+ executable (GUI) x86-64 ..., for MS Windows" in file 5.44 (Debian 12),
# "PE32+ executable for MS Windows 5.02 (GUI), x86-64 ..." in file 5.46 (Debian 13).
is_windows_x64_program() {
  local pattern="^PE32\+ executable (for MS Windows [0-9.]+ )?\(($2)\),? x86-64"
  [[ $(file -b "$1") =~ $pattern ]]
}

for package in "$installer" "$zip"; do
  [[ -f $package ]] || fail "no $package"
done
# A 32-bit installer would not start on a Windows without 32-bit support.
is_windows_x64_program "$installer" GUI ||
  fail "the installer is not a 64-bit Windows program: $(file -b "$installer")"

# What Explorer shows for the installer, and what Windows reads before it starts it.
resources=$("$windres" -J coff -O rc -i "$installer") || fail "cannot read the installer's resources"
for value in '"ProductName", "pokercalcs"' "\"ProductVersion\", \"$version\"" \
  "\"FileVersion\", \"$version\"" '"CompanyName", "The pokercalcs developers"' \
  "\"FileDescription\", \"pokercalcs $version installer\""; do
  grep -qF "VALUE $value" <<<"$resources" || fail "the installer's version resource lacks $value"
done
grep -qF "PRODUCTVERSION ${version//./, }, 0" <<<"$resources" ||
  fail "the installer's version numbers are not $version"
# Without it Windows stretches the pages' bitmap at 150 % and more, and they look blurred.
grep -qaE "<dpiAware[^>]*>true</dpiAware>" "$installer" || fail "the installer's manifest is not DPI-aware"
# The icon group's sizes, as the group lists them ("\000" is 256).
for size in '\020\020' '\040\040' '\060\060' '\000\000'; do
  grep -qF "\"$size\\000\\000\", 1, 32," <<<"$resources" ||
    fail "the installer's icon has no 32-bit image of ${size} (octal) pixels"
done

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
  is_windows_x64_program "$work/$name/$program.exe" 'GUI|console' ||
    fail "$program.exe is not a 64-bit Windows program: $(file -b "$work/$name/$program.exe")"
done
echo "$name.exe and $name.zip hold ${*/%/.exe}, LICENSE.txt and README.txt"

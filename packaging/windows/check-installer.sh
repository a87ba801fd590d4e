#!/usr/bin/env bash
# Installs the Windows release as a user would, silently, into a fresh Wine prefix: checks the
# installed files, the Start menu entries and the uninstall entry, runs the installed programs,
# then uninstalls silently and fails if anything the installer made is left.
#   check-installer.sh WINE_RUN PREFIX INSTALLER VERSION [drawcalc [DRIVER]]
# With drawcalc, the window is expected as well; with the DRIVER (the window's Windows test
# program) too, its calculation tests run against the installed drawcalc.exe.
set -euo pipefail

wine_run=$1
prefix=$2
installer=$3
version=$4
drawcalc=${5:-}
driver=${6:-}

fail() {
  echo "check-installer: $*" >&2
  exit 1
}

# The names in a folder, one a line.
names_in() {
  find "$1" -mindepth 1 -maxdepth 1 -printf '%f\n' 2>/dev/null | sort
}

# The same list found as expected, one item a line.
expect_list() {
  local what=$1 actual=$2
  shift 2
  if [[ $actual != "$(printf '%s\n' "$@" | sort)" ]]; then
    fail "$what: found [${actual//$'\n'/, }], expected [$(printf '%s, ' "$@")]"
  fi
}

# The window needs an X server of the prefix's own.
"$wine_run" "--new${driver:+-desktop}" "$prefix"
trap '"$wine_run" --end "$prefix"' EXIT
prefix=$(realpath "$prefix")
work=$prefix/check-installer
mkdir "$work"

windows_dir='C:\Program Files\pokercalcs'
install_dir="$prefix/drive_c/Program Files/pokercalcs"
start_menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/pokercalcs"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\pokercalcs'

# Each Start menu entry and the program it starts.
entries=("stealcalc:stealcalc.exe" "Uninstall:Uninstall.exe")
files=(LICENSE.txt README.txt Uninstall.exe stealcalc.exe)
icon=stealcalc.exe
if [[ $drawcalc == drawcalc ]]; then
  entries+=("Vell EV calculator:drawcalc.exe")
  files+=(drawcalc.exe)
  icon=drawcalc.exe
fi

"$wine_run" "$prefix" "$installer" /S </dev/null >"$work/install.txt" 2>&1 ||
  fail "the silent install ended with exit code $?: $(cat "$work/install.txt")"

expect_list "installed files" "$(names_in "$install_dir")" "${files[@]}"
links=()
for entry in "${entries[@]}"; do
  links+=("${entry%%:*}.lnk")
done
expect_list "Start menu entries" "$(names_in "$start_menu")" "${links[@]}"
for entry in "${entries[@]}"; do
  if ! grep -aqF "$windows_dir\\${entry#*:}" "$start_menu/${entry%%:*}.lnk"; then
    fail "the Start menu entry ${entry%%:*} does not start $windows_dir\\${entry#*:}"
  fi
done

"$wine_run" "$prefix" reg query "$uninstall_key" </dev/null >"$work/uninstall-entry.txt" 2>&1 ||
  fail "no uninstall entry $uninstall_key"
for value in \
  "DisplayName    REG_SZ    pokercalcs" \
  "DisplayVersion    REG_SZ    $version" \
  "Publisher    REG_SZ    The pokercalcs developers" \
  "DisplayIcon    REG_SZ    $windows_dir\\$icon" \
  "UninstallString    REG_SZ    \"$windows_dir\\Uninstall.exe\"" \
  "QuietUninstallString    REG_SZ    \"$windows_dir\\Uninstall.exe\" /S" \
  "NoModify    REG_DWORD    0x1" "NoRepair    REG_DWORD    0x1"; do
  if ! tr -d '\r' <"$work/uninstall-entry.txt" | grep -qxF "    $value"; then
    fail "the uninstall entry lacks \"$value\"; it holds:"$'\n'"$(cat "$work/uninstall-entry.txt")"
  fi
done

# Settings > Apps shows a size only when it is a number (in KB).
tr -d '\r' <"$work/uninstall-entry.txt" | grep -qE '^    EstimatedSize    REG_DWORD    0x[0-9a-f]*[1-9a-f]' ||
  fail "the uninstall entry has no EstimatedSize as a number: $(cat "$work/uninstall-entry.txt")"

printf '10 3 7\n' | "$wine_run" "$prefix" "$windows_dir\\stealcalc.exe" >"$work/stealcalc.txt" ||
  fail "the installed stealcalc.exe ended with exit code $?"
for line in "Breakeven after 7 of 10 attempts" "Plus EV after 8 of 10 attempts" \
  "Necessary fold equity: 80%"; do
  grep -qxF "$line"$'\r' "$work/stealcalc.txt" ||
    fail "the installed stealcalc.exe did not answer 10 3 7 with \"$line\": $(cat "$work/stealcalc.txt")"
done

if [[ -n $driver ]]; then
  if ! DRAWCALC_EXE="$windows_dir\\drawcalc.exe" "$wine_run" "$prefix" "$driver" \
    --gtest_filter='*Calculat*' </dev/null >"$work/drawcalc.txt" 2>&1; then
    cat "$work/drawcalc.txt" >&2
    fail "the calculation tests failed against the installed drawcalc.exe"
  fi
fi

# The uninstaller goes on in a copy of itself in the temporary folder.
"$wine_run" --wait "$prefix" "$windows_dir\\Uninstall.exe" /S </dev/null >"$work/uninstall.txt" 2>&1 ||
  fail "the silent uninstall ended with exit code $?"
left=$(find "$prefix/drive_c" -iname '*pokercalcs*')
[[ -z $left ]] || fail "left after the uninstall: ${left//$'\n'/, }"
# With the server ended, the registry is on disk in full.
left=$(grep -i -h pokercalcs "$prefix/system.reg" "$prefix/user.reg" || true)
[[ -z $left ]] || fail "the registry still names pokercalcs after the uninstall: ${left//$'\n'/, }"
echo "installed, ran and uninstalled ${files[*]}"

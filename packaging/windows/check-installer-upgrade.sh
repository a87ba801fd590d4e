#!/usr/bin/env bash
# An older release of this project, made here by cpack with an older version number and date,
# installed silently into a fresh Wine prefix, in a folder of the user's choice; then, with its drawcalc.exe running, the
# installer under test and the uninstaller must end with a non-zero code and change nothing;
# once it is closed the installer upgrades every file and the entry in that folder, and run
# again it repairs.
#   check-installer-upgrade.sh WINE_RUN PREFIX CPACK CPACK_CONFIG INSTALLER VERSION EPOCH
# EPOCH is the release's time (SOURCE_DATE_EPOCH), by which its installer dates every file.
set -euo pipefail

wine_run=$1
prefix=$2
cpack=$3
cpack_config=$4
installer=$5
version=$6
epoch=$7

fail() {
  echo "check-installer-upgrade: $*" >&2
  exit 1
}

# drawcalc.exe needs an X server of the prefix's own.
"$wine_run" --new-desktop "$prefix"
drawcalc=
stop_drawcalc() {
  if [[ -n $drawcalc ]]; then
    kill "$drawcalc" 2>/dev/null || true
    wait "$drawcalc" 2>/dev/null || true
    drawcalc=
  fi
}
trap 'stop_drawcalc; "$wine_run" --end "$prefix"' EXIT
prefix=$(realpath "$prefix")
work=$prefix/check-upgrade
mkdir "$work"

# Without spaces, so that _?= takes it as it is (Wine would quote it).
windows_dir='C:\pokercalcs'
install_dir=$prefix/drive_c/pokercalcs
start_menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/pokercalcs"
uninstall_keys='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
released_files=(LICENSE.txt README.txt drawcalc.exe stealcalc.exe)
links=(stealcalc.lnk "Vell EV calculator.lnk" Uninstall.lnk)

old_version=0.9.0
old_epoch=$((epoch - 86400))
if ! SOURCE_DATE_EPOCH=$old_epoch "$cpack" --config "$cpack_config" -G NSIS \
  -D CPACK_PACKAGE_VERSION=$old_version -D CPACK_PACKAGE_FILE_NAME=pokercalcs-$old_version-win64 \
  -D CPACK_PACKAGE_DIRECTORY="$work/old" >"$work/cpack.txt" 2>&1; then
  fail "cpack could not make the $old_version installer: $(cat "$work/cpack.txt")"
fi
old_installer=$work/old/pokercalcs-$old_version-win64.exe

# The installer dates every file but the uninstaller, which it writes, by its release, to two
# seconds (an odd second comes out as the even one before it).
expect_release() {
  local wanted=$1 when=$2 file age
  for file in "${released_files[@]}"; do
    [[ -f $install_dir/$file ]] || fail "$when: $file is missing"
    age=$((wanted - $(stat -c %Y "$install_dir/$file")))
    ((age >= 0 && age < 2)) ||
      fail "$when: $file is not the one of the release dated $(date -u -d "@$wanted")"
  done
  [[ -f $install_dir/Uninstall.exe ]] || fail "$when: Uninstall.exe is missing"
}

# One uninstall entry, of the version given.
expect_entry() {
  local wanted=$1 when=$2 entries
  entries=$("$wine_run" "$prefix" reg query "$uninstall_keys" </dev/null 2>/dev/null | tr -d '\r')
  [[ $(grep -ci pokercalcs <<<"$entries") == 1 ]] ||
    fail "$when: not one uninstall entry: ${entries//$'\n'/, }"
  "$wine_run" "$prefix" reg query "$uninstall_keys\\pokercalcs" /v DisplayVersion </dev/null \
    2>/dev/null | tr -d '\r' | grep -qx "    DisplayVersion    REG_SZ    $wanted" ||
    fail "$when: the uninstall entry is not the one of $wanted"
}

expect_start_menu() {
  local link
  for link in "${links[@]}"; do
    [[ -f $start_menu/$link ]] || fail "$1: the Start menu entry $link is missing"
  done
}

# Runs a silent installer or uninstaller; its exit code goes to $status.
run_silently() {
  local log=$1
  shift
  status=0
  "$wine_run" "$prefix" "$@" </dev/null >"$work/$log" 2>&1 || status=$?
}

run_silently install-old.txt "$old_installer" /S "/D=$windows_dir"
((status == 0)) || fail "the $old_version installer ended with exit code $status"
expect_release "$old_epoch" "after the $old_version install"
expect_entry "$old_version" "after the $old_version install"

# drawcalc.exe runs once Wine holds its file open for the program.
"$wine_run" "$prefix" "$windows_dir\\drawcalc.exe" </dev/null >/dev/null 2>&1 &
drawcalc=$!
running=false
for _ in $(seq 300); do
  if { find /proc/[0-9]*/fd -lname "$install_dir/drawcalc.exe" 2>/dev/null || true; } |
    grep -q .; then
    running=true
    break
  fi
  sleep 0.1
done
$running || fail "drawcalc.exe did not start"

run_silently install-running.txt "$installer" /S
((status != 0)) || fail "the silent install over a running drawcalc.exe ended with exit code 0"
expect_release "$old_epoch" "after the install over a running drawcalc.exe"
expect_entry "$old_version" "after the install over a running drawcalc.exe"

# In place (_?=), the uninstaller's exit code is the caller's to see.
run_silently uninstall-running.txt "$windows_dir\\Uninstall.exe" /S "_?=$windows_dir"
((status != 0)) || fail "the silent uninstall with drawcalc.exe running ended with exit code 0"
expect_release "$old_epoch" "after the uninstall with drawcalc.exe running"
expect_entry "$old_version" "after the uninstall with drawcalc.exe running"
expect_start_menu "after the uninstall with drawcalc.exe running"

stop_drawcalc
# The folder is the one the older release was installed in.
run_silently upgrade.txt "$installer" /S
((status == 0)) || fail "the upgrade from $old_version ended with exit code $status"
expect_release "$epoch" "after the upgrade from $old_version"
expect_entry "$version" "after the upgrade from $old_version"
expect_start_menu "after the upgrade from $old_version"

# The same release again puts back what was lost.
rm "$install_dir/stealcalc.exe" "$start_menu/stealcalc.lnk"
run_silently repair.txt "$installer" /S
((status == 0)) || fail "installing $version again ended with exit code $status"
expect_release "$epoch" "after installing $version again"
expect_entry "$version" "after installing $version again"
expect_start_menu "after installing $version again"
echo "a running drawcalc.exe stopped the install and the uninstall; $old_version upgraded to $version, and repaired"

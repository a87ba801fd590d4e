#!/usr/bin/env bash
# An older release of this project, made here by cpack with an older version number and date,
# installed silently into a fresh Wine prefix, in a folder of the user's choice; then, with
# its drawcalc.exe running, the installer under test and the uninstaller must end with a
# non-zero code and change nothing; with a file held open past that check, the installer must
# put back what it replaced and end with exit code 2. Once nothing is held, the installer
# upgrades every file and the entry in that folder, and run again it repairs, but not when
# told to install into another folder or into one that cannot be made; last, with a file
# held, the uninstaller removes the rest, leaves that file to the next restart, keeps the
# entry until then and ends with exit code 3010, and until the restart the installer changes
# nothing.
#   check-installer-upgrade.sh WINE_RUN PREFIX CPACK CPACK_CONFIG INSTALLER VERSION EPOCH HOLD_FILE
# EPOCH is the release's time (SOURCE_DATE_EPOCH), by which its installer dates every file;
# HOLD_FILE is the Windows program that holds a file open without sharing until it is killed.
set -euo pipefail

wine_run=$1
prefix=$2
cpack=$3
cpack_config=$4
installer=$5
version=$6
epoch=$7
hold_file=$8

fail() {
  echo "check-installer-upgrade: $*" >&2
  exit 1
}

# drawcalc.exe needs an X server of the prefix's own.
"$wine_run" --new-desktop "$prefix"
# The programs started in the background: drawcalc.exe, and the holder of a file.
drawcalc=
holder=
# stop VARIABLE: ends the program whose process id VARIABLE holds, if any, and empties it.
stop() {
  local -n program=$1
  if [[ -n $program ]]; then
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    program=
  fi
}
trap 'stop drawcalc; stop holder; "$wine_run" --end "$prefix"' EXIT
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

# entry_value NAME: the line of the value NAME of the uninstall entry, if there is one.
entry_value() {
  "$wine_run" "$prefix" reg query "$uninstall_keys\\pokercalcs" /v "$1" </dev/null 2>/dev/null |
    tr -d '\r'
}

# One uninstall entry, of the version given.
expect_entry() {
  local wanted=$1 when=$2 entries
  entries=$("$wine_run" "$prefix" reg query "$uninstall_keys" </dev/null 2>/dev/null | tr -d '\r')
  [[ $(grep -ci pokercalcs <<<"$entries") == 1 ]] ||
    fail "$when: not one uninstall entry: ${entries//$'\n'/, }"
  entry_value DisplayVersion | grep -qx "    DisplayVersion    REG_SZ    $wanted" ||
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

# Runs a command line in cmd, as a script on Windows would; its exit code goes to $status in
# full (Wine gives a Unix parent only its low 8 bits: 3010 would come out as 194).
run_in_cmd() {
  local log=$1
  "$wine_run" "$prefix" cmd /v:on /c "$2 & echo exit code !errorlevel!" </dev/null \
    >"$work/$log" 2>&1 || true
  status=$(tr -d '\r' <"$work/$log" | sed -n 's/^exit code //p')
}

# hold_installed_file NAME: a program started after the installer's check holds the installed
# file NAME open without sharing, so that it can be neither written nor deleted.
hold_installed_file() {
  # Emptied here: the background job's redirection may come after the first read, which would
  # then see the last call's "held".
  : >"$work/hold.txt"
  "$wine_run" "$prefix" "$hold_file" "$windows_dir\\$1" </dev/null >"$work/hold.txt" 2>&1 &
  holder=$!
  for _ in $(seq 300); do
    grep -q '^held' "$work/hold.txt" && return
    kill -0 "$holder" 2>/dev/null || fail "$1 could not be held: $(cat "$work/hold.txt")"
    sleep 0.1
  done
  fail "$1 was not held in 30 s"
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

stop drawcalc
# README.txt comes after other files, which the installer has replaced by then.
hold_installed_file README.txt
run_silently install-held.txt "$installer" /S
stop holder
((status == 2)) || fail "the install with README.txt held ended with exit code $status, not 2"
expect_release "$old_epoch" "after the install with README.txt held"
expect_entry "$old_version" "after the install with README.txt held"
expect_start_menu "after the install with README.txt held"

# The folder is the one the older release was installed in.
run_silently upgrade.txt "$installer" /S
((status == 0)) || fail "the upgrade from $old_version ended with exit code $status"
expect_release "$epoch" "after the upgrade from $old_version"
expect_entry "$version" "after the upgrade from $old_version"
expect_start_menu "after the upgrade from $old_version"

rm "$install_dir/stealcalc.exe" "$start_menu/stealcalc.lnk"
# Beside this installation, into another folder, or into one that cannot be made (NSIS would
# take this installation's folder instead), the install ends with exit code 2 and changes
# nothing: the lost files stay lost.
touch "$prefix/drive_c/blocker"
for folder in 'C:\elsewhere' 'C:\blocker' 'C:\blocker\pokercalcs'; do
  run_silently refused.txt "$installer" /S "/D=$folder"
  ((status == 2)) || fail "the install into $folder ended with exit code $status, not 2"
  [[ ! -e $install_dir/stealcalc.exe && ! -e $start_menu/stealcalc.lnk ]] ||
    fail "the install into $folder changed the installation in $windows_dir"
  [[ ! -e $prefix/drive_c/elsewhere ]] || fail "the install into $folder left C:\\elsewhere"
  expect_entry "$version" "after the install into $folder"
done

# The same release again puts back what was lost.
run_silently repair.txt "$installer" /S
((status == 0)) || fail "installing $version again ended with exit code $status"
expect_release "$epoch" "after installing $version again"
expect_entry "$version" "after installing $version again"
expect_start_menu "after installing $version again"

hold_installed_file README.txt
# As the Windows notes (docs/windows.md) tell a script to run it: start /wait gives its code.
run_in_cmd uninstall-held.txt "start \"\" /wait \"$windows_dir\\Uninstall.exe\" /S _?=$windows_dir"
stop holder
[[ $status == 3010 ]] ||
  fail "the uninstall with README.txt held ended with exit code ${status:-unknown}, not 3010"
for file in "${released_files[@]}"; do
  if [[ $file == README.txt ]]; then
    [[ -f $install_dir/$file ]] || fail "the uninstall removed the held README.txt"
  elif [[ -e $install_dir/$file ]]; then
    fail "the uninstall with README.txt held left $file"
  fi
done
pending=$("$wine_run" "$prefix" reg query \
  'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations \
  </dev/null 2>/dev/null | tr -d '\r')
[[ ${pending,,} == *'pokercalcs\readme.txt'* ]] ||
  fail "README.txt is not deleted at the next restart: ${pending:-no pending operations}"
entry_value DisplayName | grep -q 'removed at the next restart' ||
  fail "the uninstall entry is gone before the restart"
# Windows lists no entry without a command to remove it.
entry_value UninstallString | grep -qi 'reg.exe" delete' ||
  fail "the entry kept until the restart has no UninstallString, so Windows does not list it"

# Until the restart, an install would have its files deleted then: it changes nothing.
run_silently install-before-restart.txt "$installer" /S
((status == 2)) || fail "the install before the restart ended with exit code $status, not 2"
[[ ! -e $install_dir/stealcalc.exe ]] || fail "the install before the restart wrote files"
entry_value DisplayName | grep -q 'removed at the next restart' ||
  fail "the install before the restart replaced the entry kept until the restart"
echo "a running drawcalc.exe stopped the install and the uninstall; a file held halfway" \
  "rolled the install back and left the uninstall to the restart; $old_version upgraded to" \
  "$version, and repaired; installs into another folder, an unusable one or before the" \
  "restart changed nothing"

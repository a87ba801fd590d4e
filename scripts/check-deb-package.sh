#!/usr/bin/env bash
# Checks the built Debian package: its files and its declared dependencies.
set -euo pipefail

package_dir=$1
shopt -s nullglob
packages=("$package_dir"/pokercalcs_*.deb)
if ((${#packages[@]} != 1)); then
  echo "expected one package in $package_dir, found ${#packages[@]}" >&2
  exit 1
fi
deb=${packages[0]}
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"

status=0
for file in usr/bin/stealcalc usr/bin/drawcalc; do
  if [[ ! -x $unpacked/$file ]]; then
    echo "missing program: /$file" >&2
    status=1
  fi
done
for file in usr/share/applications/drawcalc.desktop usr/share/icons/hicolor/32x32/apps/drawcalc.png; do
  if [[ ! -f $unpacked/$file ]]; then
    echo "missing file: /$file" >&2
    status=1
  fi
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libc6 libstdc++6 libqt6widgets6 qt6-qpa-plugins fonts-liberation; do
  if [[ $depends != *"$needed"* ]]; then
    echo "not declared: $needed" >&2
    status=1
  fi
done
desktop-file-validate "$unpacked/usr/share/applications/drawcalc.desktop" || status=1
exit $status

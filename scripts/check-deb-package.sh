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
for file in usr/share/applications/drawcalc.desktop \
  usr/share/man/man1/stealcalc.1.gz usr/share/man/man1/drawcalc.1.gz \
  usr/share/metainfo/io.github.pokercalcs.drawcalc.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/drawcalc.svg; do
  if [[ ! -f $unpacked/$file ]]; then
    echo "missing file: /$file" >&2
    status=1
  fi
done
# Each PNG icon must be as large as the folder that it is in says.
for size in 16 24 32 48 64 128 256; do
  icon=usr/share/icons/hicolor/${size}x${size}/apps/drawcalc.png
  if [[ ! -f $unpacked/$icon ]]; then
    echo "missing file: /$icon" >&2
    status=1
  elif [[ $(file -b "$unpacked/$icon") != "PNG image data, $size x $size, 8-bit/color RGBA"* ]]; then
    echo "not a $size x $size RGBA PNG: /$icon: $(file -b "$unpacked/$icon")" >&2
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

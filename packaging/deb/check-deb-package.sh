#!/usr/bin/env bash
# Checks the built Debian package: its files and its declared dependencies.
set -euo pipefail
source "$(dirname "$0")/built-package.sh"

deb=$(built_package "$1")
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
  usr/share/icons/hicolor/scalable/apps/drawcalc.svg \
  usr/share/doc/pokercalcs/copyright usr/share/doc/pokercalcs/changelog.gz; do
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

# Hardened programs that find their libraries without a RUNPATH.
for program in stealcalc drawcalc; do
  file=$unpacked/usr/bin/$program
  [[ -f $file ]] || continue
  dynamic=$(readelf -d "$file")
  headers=$(readelf -lW "$file")
  if grep -qE '\((RPATH|RUNPATH)\)' <<<"$dynamic"; then
    echo "$program has a library search path: $(grep -E 'R(UN)?PATH' <<<"$dynamic")" >&2
    status=1
  fi
  grep -q 'BIND_NOW' <<<"$dynamic" || { echo "$program is not linked with -z now" >&2; status=1; }
  grep -q 'GNU_RELRO' <<<"$headers" || { echo "$program has no read-only relocations" >&2; status=1; }
  grep -q 'Type: *DYN' <<<"$(readelf -h "$file")" || { echo "$program is not position-independent" >&2; status=1; }
  grep -q '__stack_chk_fail' <<<"$(readelf --dyn-syms -W "$file")" ||
    { echo "$program has no stack protector" >&2; status=1; }
done

# The Debian changelog names the package's version, and its gzip header no file name or time.
version=$(dpkg-deb -f "$deb" Version)
changelog=$unpacked/usr/share/doc/pokercalcs/changelog.gz
if [[ -f $changelog ]]; then
  first_line=$(zcat "$changelog" | head -n 1)
  if [[ $first_line != "pokercalcs ($version) "* ]]; then
    echo "changelog.gz starts with \"$first_line\", not version $version" >&2
    status=1
  fi
  header=$(od -A n -t x1 -j 3 -N 5 "$changelog" | tr -d ' ')
  if [[ $header != 0000000000 ]]; then
    echo "changelog.gz carries a file name or a time in its header (flags and time: $header)" >&2
    status=1
  fi
fi
copyright=$unpacked/usr/share/doc/pokercalcs/copyright
if [[ -f $copyright ]] &&
  [[ $(head -n 1 "$copyright") != 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ]]; then
  echo "the copyright file is not in the machine-readable format" >&2
  status=1
fi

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

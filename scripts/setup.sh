#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Quick when everything is there: apt-get runs only for what is missing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  # the Debian package
  dpkg-dev file
  # console tests and benchmarks
  libgtest-dev libbenchmark-dev
  # the window
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  fonts-liberation fonts-dejavu-core
  # the window's end-to-end test, screenshot and desktop entry check
  xvfb xauth xdotool xclip imagemagick desktop-file-utils
  libx11-dev x11-utils locales
  # drawcalc natively on Wayland, and its screen-reader test (AT-SPI in a private D-Bus session)
  qt6-wayland weston at-spi2-core python3-pyatspi dbus-daemon dbus-bin
  # the fuzzers and the static checks
  clang libclang-rt-14-dev clang-tidy clang-format
  # manual pages, AppStream metadata and icon sizes: their build and checks
  man-db groff-base appstream librsvg2-bin
  # the package checker, and the report on two package builds that differ
  lintian diffoscope-minimal
  # stealcalc's memory benchmark
  time
  # the Windows build and its tests under Wine (GoogleTest built from googletest's sources)
  g++-mingw-w64-x86-64-posix wine wine64 googletest
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"

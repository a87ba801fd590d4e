#!/usr/bin/env bash
# Installs the Debian packages that a purpose needs, and none that they only recommend; the
# names are the same on Debian 13 and 12:
#   scripts/setup.sh stealcalc   building and running the console calculator (./run stealcalc)
#   scripts/setup.sh drawcalc    that, and building and running the window (./run drawcalc)
#   scripts/setup.sh web         the WebAssembly build, its tests under node, and the browser
#                                edition's site (./run web); its browser tests need `test`
#   scripts/setup.sh test        both programs, and everything the tests use (./test), the
#                                Windows and WebAssembly builds' included
#   scripts/setup.sh tools       all that, and what the scripts run by hand use
#   scripts/setup.sh fresh-root  what scripts/in-fresh-debian.sh makes a fresh root with
# Several purposes may be given. Quick when everything is there: apt-get runs only for what
# is missing.
set -euo pipefail

# Every build: CMake and Ninja.
build=(cmake ninja-build)
# stealcalc: those, the compiler, and dpkg-buildflags for the hardening flags of the release
# build.
stealcalc=("${build[@]}" g++ dpkg-dev)

# drawcalc: Qt 6 Widgets with its X11 and Wayland platform plugins, the fonts the form's fonts
# come out as (Arial as Liberation Sans, the rest as DejaVu Sans), and rsvg-convert, which
# draws the window's icon from the SVG at build time.
drawcalc=(qt6-base-dev qt6-qpa-plugins qt6-wayland fonts-liberation fonts-dejavu-core
  librsvg2-bin)

# The tests, besides both programs' builds.
test=(
  # GoogleTest for both programs' unit tests, and the benchmarks that the ci build compiles
  libgtest-dev libbenchmark-dev
  # the window in Xvfb, driven by xdotool and xclip and looked at with xprop; Xlib for the
  # test's window closer
  xvfb xdotool xclip x11-utils libx11-dev
  # the desktop entry's check, and the locale definitions the calculation's tests compile a
  # German one from
  desktop-file-utils locales
  # the window on a headless Wayland compositor, and through the accessibility bus in a private
  # D-Bus session
  weston at-spi2-core python3-pyatspi dbus-daemon dbus-bin
  # the fuzzers (clang's libFuzzer and sanitizers) and the static checks
  clang libclang-rt-dev clang-tidy clang-format
  # the manual pages' and the AppStream metadata's checks
  man-db appstream
  # the Debian package: its contents (file), lintian, and the reproducibility check, which
  # clones a git checkout and shows diffoscope's report when two builds differ
  file lintian git diffoscope-minimal
)

# The Windows build and its tests under Wine: MinGW-w64, 64-bit Wine with its own fonts
# (Tahoma; Wine only recommends them), GoogleTest's sources (built for Windows), and Python,
# whose pty module gives the console tests a terminal and which writes the window's icon;
# NSIS, whose makensis cpack runs for the installer, and unzip for the check of the zip.
windows=(g++-mingw-w64-x86-64-posix wine wine64 fonts-wine googletest python3 nsis unzip)

# The WebAssembly build and its tests under node: Debian's emscripten (its libraries come
# prebuilt in the package), the acorn module that its optimising link runs, and GoogleTest's
# sources (built for WebAssembly).
web=(emscripten node-acorn googletest)

# The browser edition's site (./run web): rsvg-convert for the icons, and the certificate
# authorities with which CMake fetches the pinned npm (node, which runs it, comes with
# emscripten).
site=(librsvg2-bin ca-certificates)
# Its tests: the two browsers they drive headless, WebKit (Safari's engine) through WebKitGTK's
# WebDriver and its MiniBrowser, which runs in Xvfb, and the fonts the pages ask for.
browsers=(chromium firefox-esr webkit2gtk-driver xvfb fonts-liberation fonts-dejavu-core)

# A fresh Debian root of either release, for CI's second run and the set-up's figures.
fresh_root=(debootstrap)
# The scripts run by hand, besides what the tests have: the screenshot's capture (ImageMagick's
# import) and the memory benchmark's /usr/bin/time.
tools=(imagemagick time "${fresh_root[@]}")

usage() {
  echo "usage: scripts/setup.sh stealcalc|drawcalc|web|test|tools|fresh-root ..." >&2
  exit 2
}
(($# > 0)) || usage
packages=()
for purpose in "$@"; do
  case "$purpose" in
    stealcalc) packages+=("${stealcalc[@]}") ;;
    drawcalc) packages+=("${stealcalc[@]}" "${drawcalc[@]}") ;;
    # No host compiler: the web preset builds with emscripten alone.
    web) packages+=("${build[@]}" "${web[@]}" "${site[@]}") ;;
    test)
      packages+=("${stealcalc[@]}" "${drawcalc[@]}" "${test[@]}" "${windows[@]}" "${web[@]}")
      packages+=("${site[@]}" "${browsers[@]}")
      ;;
    tools)
      packages+=("${stealcalc[@]}" "${drawcalc[@]}" "${test[@]}" "${windows[@]}" "${web[@]}"
        "${tools[@]}")
      packages+=("${site[@]}" "${browsers[@]}")
      ;;
    fresh-root) packages+=("${fresh_root[@]}") ;;
    *) usage ;;
  esac
done

missing=()
declare -A seen=()
for package in "${packages[@]}"; do
  [[ -z ${seen[$package]:-} ]] || continue
  seen[$package]=1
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
# Another install running at the same time holds the package database's lock: wait for it.
wait_for_lock=(-o DPkg::Lock::Timeout=900)
"${as_root[@]}" apt-get "${wait_for_lock[@]}" update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get "${wait_for_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Static checks over the sources; any finding fails.
#
#   check-style.sh format             clang-format: every C++ file as .clang-format lays it out
#   check-style.sh tidy BUILD_DIR     clang-tidy on the programs' sources, with the compile
#                                     commands of BUILD_DIR (tests are left out: they take
#                                     minutes to analyse and Qt Test wants member slots; the
#                                     browser's files need emscripten's headers)
#   check-style.sh tidy-windows BUILD_DIR
#                                     the same on the Windows files (*_windows.cpp and the
#                                     Win32 window), with the compile commands of a MinGW-w64
#                                     build
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  format)
    find console window fuzz numbers -name '*.cpp' -o -name '*.h' | sort \
      | xargs clang-format --dry-run --Werror
    ;;
  tidy)
    build_dir=${2:?usage: check-style.sh tidy BUILD_DIR}
    find console/src window numbers -name '*.cpp' -not -path '*/tests/*' -not -path '*/benchmarks/*' \
      -not -name '*_windows.cpp' -not -path 'window/win32/*' \
      -not -name '*_web.cpp' -not -path 'window/web/*' | sort \
      | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build_dir" --quiet
    ;;
  tidy-windows)
    build_dir=${2:?usage: check-style.sh tidy-windows BUILD_DIR}
    # clang finds MinGW's C runtime headers by itself but not its C++ library's.
    cxx_headers=$(find /usr/lib/gcc/x86_64-w64-mingw32 -maxdepth 3 -path '*-posix/include/c++' \
      | sort | tail -n 1)
    [[ -n $cxx_headers ]] || { echo "check-style.sh: no MinGW-w64 C++ headers" >&2; exit 1; }
    find console/src window \( -name '*_windows.cpp' -o -path 'window/win32/*.cpp' \) \
      -not -path '*/tests/*' | sort \
      | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build_dir" --quiet \
        --extra-arg=-isystem"$cxx_headers" --extra-arg=-isystem"$cxx_headers/x86_64-w64-mingw32"
    ;;
  *)
    echo "usage: $0 format | tidy BUILD_DIR | tidy-windows BUILD_DIR" >&2
    exit 2
    ;;
esac

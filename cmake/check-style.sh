#!/usr/bin/env bash
# Static checks over the sources; any finding fails.
#
#   check-style.sh format             clang-format: every C++ file as .clang-format lays it out
#   check-style.sh tidy BUILD_DIR     clang-tidy on the programs' sources, with the compile
#                                     commands of BUILD_DIR (tests are left out: they take
#                                     minutes to analyse and Qt Test wants member slots)
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  format)
    find console window fuzz -name '*.cpp' -o -name '*.h' | sort \
      | xargs clang-format --dry-run --Werror
    ;;
  tidy)
    build_dir=${2:?usage: check-style.sh tidy BUILD_DIR}
    find console/src window -name '*.cpp' -not -path '*/tests/*' -not -path '*/benchmarks/*' \
      -not -name '*_windows.cpp' | sort \
      | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build_dir" --quiet
    ;;
  *)
    echo "usage: $0 format | tidy BUILD_DIR" >&2
    exit 2
    ;;
esac

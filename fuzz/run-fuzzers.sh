#!/usr/bin/env bash
# Runs one libFuzzer target; CTest calls this for every fuzzer (ctest --preset fuzz).
#
#   run-fuzzers.sh regress FUZZER CORPUS_DIR
#       Runs every input checked in under CORPUS_DIR once: old crashes stay fixed.
#   run-fuzzers.sh fuzz FUZZER CORPUS_DIR ARTIFACT_DIR [SECONDS]
#       Fuzzes for SECONDS (default 30), starting from CORPUS_DIR. New inputs go to a
#       fresh temporary directory, never into the checked-in corpus; a crashing input
#       is written to ARTIFACT_DIR and the run fails.
#
# When a run fails, copy the crashing input from ARTIFACT_DIR into
# fuzz/corpus/<fuzzer>/ under a name that says what it caught, so that the regress
# run checks it from then on.
set -euo pipefail

usage() {
  echo "usage: $0 regress FUZZER CORPUS_DIR" >&2
  echo "       $0 fuzz FUZZER CORPUS_DIR ARTIFACT_DIR [SECONDS]" >&2
  exit 2
}

[[ $# -ge 3 ]] || usage
mode=$1 fuzzer=$2 corpus=$3
[[ -x $fuzzer ]] || { echo "$0: no fuzzer at $fuzzer" >&2; exit 2; }
[[ -d $corpus ]] || { echo "$0: no corpus directory $corpus" >&2; exit 2; }

case "$mode" in
  regress)
    [[ $# -eq 3 ]] || usage
    shopt -s nullglob
    seeds=("$corpus"/*)
    [[ ${#seeds[@]} -gt 0 ]] || { echo "$0: $corpus is empty" >&2; exit 2; }
    # Given files rather than a directory, libFuzzer runs each once and stops.
    exec "$fuzzer" "${seeds[@]}"
    ;;
  fuzz)
    [[ $# -ge 4 && $# -le 5 ]] || usage
    artifacts=$4 seconds=${5:-30}
    mkdir -p "$artifacts"
    work=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-corpus.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    # The first directory receives the new inputs; the checked-in one is only read.
    "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "$work" "$corpus"
    ;;
  *)
    usage
    ;;
esac

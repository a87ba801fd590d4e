#!/usr/bin/env bash
# stealcalc in batch use: CYCLES lines of "10 3 7" from a file into a file, against cat
# copying the same output in the same run. A benchmark to run by hand, not a test; the
# goal is at most 10 times the time of cat. Prints the median of RUNS pairs.
#
#   console/benchmarks/batch_throughput.sh [STEALCALC [CYCLES [RUNS]]]
set -euo pipefail
cd "$(dirname "$0")/../.."

stealcalc=${1:-build/default/console/src/stealcalc}
cycles=${2:-1000000}
runs=${3:-5}
goal=10
[[ -x $stealcalc ]] || { echo "$0: no program at $stealcalc (build the default preset)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v n="$cycles" 'BEGIN { for (i = 0; i < n; i++) print "10 3 7" }' >"$work/input"
printf '10 3 7\n' | "$stealcalc" >"$work/one-cycle"
expected_bytes=$(($(wc -c <"$work/one-cycle") * cycles))

# Seconds that a command takes, from bash's clock with microseconds.
seconds() {
  local start=$EPOCHREALTIME
  "$@"
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }'
}
run_stealcalc() { "$stealcalc" <"$work/input" >"$work/output"; }
run_cat() { cat "$work/output" >"$work/copy"; }

run_stealcalc && run_cat # warm-up, not counted
stealcalc_times=()
cat_times=()
ratios=()
for ((run = 1; run <= runs; run++)); do
  stealcalc_times+=("$(seconds run_stealcalc)")
  bytes=$(wc -c <"$work/output")
  ((bytes == expected_bytes)) \
    || { echo "$0: stealcalc wrote $bytes bytes, not $expected_bytes" >&2; exit 1; }
  cat_times+=("$(seconds run_cat)")
  ratios+=("$(awk -v s="${stealcalc_times[-1]}" -v c="${cat_times[-1]}" \
    'BEGIN { printf "%.1f", s / c }')")
done

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio=$(median "${ratios[@]}")
echo "$cycles cycles of \"10 3 7\", $((expected_bytes / 1000000)) MB written; median of $runs runs:"
echo "  stealcalc $(median "${stealcalc_times[@]}") s, cat $(median "${cat_times[@]}") s," \
  "ratio ${ratio}x (goal at most ${goal}x; each run's ratio: ${ratios[*]})"
awk -v r="$ratio" -v g="$goal" 'BEGIN { exit !(r <= g) }'

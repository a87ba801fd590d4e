#!/usr/bin/env bash
# Peak memory of stealcalc while it reads one number of 400 MB of digits: a benchmark
# to run by hand, not a test. Memory must not follow the input (at most 16 MiB).
#
#   console/benchmarks/long_number_memory.sh [STEALCALC [MEGABYTES]]
set -euo pipefail
cd "$(dirname "$0")/../.."

stealcalc=${1:-build/default/console/src/stealcalc}
megabytes=${2:-400}
limit_kib=$((16 * 1024))
[[ -x $stealcalc ]] || { echo "$0: no program at $stealcalc (build the default preset)" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "$0: needs /usr/bin/time (Debian package time)" >&2; exit 2; }

# The digits overflow a double, so the calculation is empty and the run ends with the input.
peak_kib=$(head -c "${megabytes}M" /dev/zero | tr '\0' 1 \
  | /usr/bin/time -f %M "$stealcalc" 2>&1 >/dev/null)
echo "$megabytes MB of digits: peak resident memory $peak_kib KiB (limit $limit_kib KiB)"
((peak_kib <= limit_kib))

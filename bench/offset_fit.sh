#!/usr/bin/env bash
# Benchmark of menu key T: the trial fit of a 600 mm offset dish with 20
# additional points (3600 console lines), console output to a file.
# Reports the CPU time (user + system) of one run, averaged over RUNS runs.
# Usage: bench/offset_fit.sh [path/to/quelmir] [runs]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../build/quelmir}
runs=${2:-50}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Points of the 600 mm worked-example dish (depth, distance from the bottom
# edge), every 600/21 mm along the large axis.
points="10.3 28.6 19.3 57.1 27.0 85.7 33.5 114.3 38.9 142.9 43.2 171.4 46.4 200.0
48.7 228.6 49.9 257.1 50.2 285.7 49.6 314.3 48.1 342.9 45.8 371.4 42.7 400.0
38.7 428.6 34.0 457.1 28.6 485.7 22.5 514.3 15.7 542.9 8.2 571.4"
printf '\nT\n10368\n600\n500\n50\n300\n20\n%s\nc\nq\n' "$points" >"$tmp/session.in"

"$bin" <"$tmp/session.in" >"$tmp/out.txt" 2>&1
lines=$(grep -c ' Curve fitting, error = ' "$tmp/out.txt" || true)
if [ "$lines" != 3600 ]; then
  echo "unexpected output: $lines fit lines, not 3600" >&2
  exit 1
fi

TIMEFORMAT='%3U %3S'
cpu=$( { time (for ((i = 0; i < runs; i++)); do
  "$bin" <"$tmp/session.in" >"$tmp/out.txt" 2>&1
done) ; } 2>&1 )
read -r user sys <<<"$cpu"
awk -v u="$user" -v s="$sys" -v n="$runs" 'BEGIN {
  printf "offset fit, 600 mm dish, 20 additional points: %.1f ms CPU per run (%d runs)\n",
         (u + s) * 1000 / n, n }'
grep 'Average surface error' "$tmp/out.txt" | sed 's/^/  /'

#!/usr/bin/env bash
# Runs `quelmir simulate` on the 20 dB WR-90 horn for 10368 MHz with
# --verbose and prints where the time went and the whole run's time
# against the engine's own stepping (the target: at most 1.25 times).
# Needs openEMS. Not a test: figures for the README. The cache is a
# fresh one, so the model always runs. A normal-mesh run takes two to
# five minutes on four threads.
#
#   bench/simulate_bench.sh [path/to/quelmir] [quick|normal|fine] [threads]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-$here/../build/quelmir}")
mesh=${2:-normal}
threads=${3:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '\nh\n10368\n22.86 10.16\n20\nn\ny\nWR-90 horn\nhorn20.PS\nc\nq\n' | "$bin" >/dev/null
start=$(date +%s.%N)
XDG_CACHE_HOME="$work/cache" "$bin" simulate horn20.PS --mesh "$mesh" --threads "$threads" --fd 1.2 --verbose >summary.txt 2>err.txt
end=$(date +%s.%N)
grep -E '^(Directivity|Aperture|E-plane phase|H-plane phase)' summary.txt || true
grep -E 'openEMS done|in all' err.txt | sed 's/^quelmir simulate: //'
echo "wall time of the command: $(echo "$end - $start" | bc -l | xargs printf '%.1f') s ($mesh mesh, $threads threads)"

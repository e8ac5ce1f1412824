#!/usr/bin/env bash
# Runs one scripted session through every menu option and reports, side by
# side, the program's wall time, CPU time and peak memory against `cat`
# writing the same transcript, and against its floor: `cat` writing the
# transcript and `tar` the same files, every byte the session writes. With
# valgrind, the instructions of each as callgrind counts them, and the
# session's against the floor's. Not a test: figures for the README.
#
#   bench/session_bench.sh [path/to/quelmir] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-$here/../build/quelmir}")
runs=${2:-50}
script=$here/every_option.in
[ -x /usr/bin/time ] || { echo "needs GNU time: apt-get install -y time" >&2; exit 2; }

# In memory (tmpfs) where there is one, so that the figures are the
# programs' own and not the cost of creating files on a disk.
[ -d /dev/shm ] && default_dir=/dev/shm || default_dir=/tmp
work=$(mktemp -d -p "${BENCH_DIR:-$default_dir}")
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir session floor
(cd session && "$bin" <"$script" >../transcript 2>&1)
lines=$(wc -l <transcript)
bytes=$(wc -c <transcript)
tar -cf files.tar -C session .

# One timed shell runs the command `runs` times: wall and CPU per run, and
# the peak resident memory of the largest single run.
measure() {
    /usr/bin/time -o t -f '%e %U %S %M' sh -c "for i in \$(seq $runs); do $1 >/dev/null 2>&1; done"
    read -r e u s m <t
    printf '%8.2f ms %8.2f ms %8d KiB' \
        "$(echo "$e * 1000 / $runs" | bc -l)" "$(echo "($u + $s) * 1000 / $runs" | bc -l)" "$m"
}

echo "transcript: $lines lines, $bytes bytes; $runs runs each"
printf '%-10s %11s %11s %12s\n' "" "wall/run" "cpu/run" "peak memory"
printf '%-10s %s\n' quelmir "$(measure "(cd session && '$bin' <'$script')")"
printf '%-10s %s\n' cat "$(measure "cat transcript")"
printf '%-10s %s\n' "cat+tar" "$(measure "cat transcript >copy && tar -xf files.tar -C floor")"

if command -v valgrind >/dev/null; then
    instructions() {
        valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null \
            | sed -n 's/.*Collected : *//p'
    }
    q=$(cd session && instructions "$bin" <"$script")
    c=$(instructions cat transcript)
    t=$(instructions tar -xf files.tar -C floor)
    printf 'instructions: quelmir %.2f M, cat+tar %.2f M (cat %.2f M, tar %.2f M): %.1f times the floor\n' \
        "$(echo "$q / 10^6" | bc -l)" "$(echo "($c + $t) / 10^6" | bc -l)" "$(echo "$c / 10^6" | bc -l)" \
        "$(echo "$t / 10^6" | bc -l)" "$(echo "$q / ($c + $t)" | bc -l)"
fi

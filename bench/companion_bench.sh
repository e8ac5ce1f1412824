#!/usr/bin/env bash
# What the companions of the templates cost: the session through every
# menu option (six templates) with their PDFs, against the same session
# in a folder where a directory stands in the way of each PDF (each
# template is drawn and written, its sheets planned, and no PDF is made);
# and one template whose sheets fill a grid of about 5000, the most that
# is cut into sheets.
# Not a test: figures for the README.
#
#   bench/companion_bench.sh [path/to/quelmir] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-$here/../build/quelmir}")
runs=${2:-50}
[ -x /usr/bin/time ] || { echo "needs GNU time: apt-get install -y time" >&2; exit 2; }
[ -d /dev/shm ] && default_dir=/dev/shm || default_dir=/tmp
work=$(mktemp -d -p "${BENCH_DIR:-$default_dir}")
trap 'rm -rf "$work"' EXIT
cd "$work"
script=$here/every_option.in
mkdir with without
for name in $(grep '\.PS$' "$script"); do mkdir "without/${name%.PS}.pdf"; done
export PAPERSIZE=a4

cpu() {
    /usr/bin/time -o t -f '%U %S' sh -c "for i in \$(seq $runs); do $1 >/dev/null 2>&1; done"
    read -r u s <t
    echo "($u + $s) * 1000 / $runs" | bc -l
}
# Five rounds, each timing both in turn, so that a busy machine weighs on
# both alike.
a=0 b=0
for round in 1 2 3 4 5; do
    a=$(echo "$a + $(cpu "(cd '$work/with' && '$bin' <'$script')") / 5" | bc -l)
    b=$(echo "$b + $(cpu "(cd '$work/without' && '$bin' <'$script')") / 5" | bc -l)
done
printf 'every option, 5 x %d runs: %.2f ms CPU a run with the companions, %.2f ms without: %+.1f %%\n' \
    "$runs" "$a" "$b" "$(echo "($a / $b - 1) * 100" | bc -l)"

# A 10000 MHz cone of 8000 mm aperture and 10 m length: its flat pattern
# is 10.8 x 18.2 m, a grid of 58 x 79 = 4582 sheets of which a few hundred
# carry ink.
printf '\nc 10000\n20 8000\nL 10000\ny\nlarge\nlarge.PS\nc\nq\n' >large.in
/usr/bin/time -o t -f '%e %U %S' "$bin" <large.in >large.out 2>&1
read -r e u s <t
grep -a 'The template' large.out | sed 's/^ *//'
printf 'that run: %.2f s wall, %.2f s CPU, PDF %d bytes\n' "$e" "$(echo "$u + $s" | bc -l)" "$(wc -c <large.pdf)"

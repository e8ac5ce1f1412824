#!/usr/bin/env bash
# The CPU time of `quelmir feed` over a sweep of dishes: centre-fed dishes
# at six frequencies from 1296 to 24048 MHz, 300 to 2400 mm across, f/D
# 0.25 to 3, and five offset dishes at four frequencies. Each dish is run
# once after one run to warm the caches; prints the median and the worst
# of those the command accepts, the worst's dish, and the worst against
# the target of 0.3 s. Not a test: figures for the README.
#
#   bench/feed_bench.sh [path/to/quelmir]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-$here/../build/quelmir}")
[ -x /usr/bin/time ] || { echo "needs GNU time: apt-get install -y time" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

dishes() {
    for f in 1296 2320 3400 5760 10368 24048; do
        for d in 300 600 1200 2400; do
            for fd in 0.25 0.35 0.5 0.7 1 1.5 2 3; do
                echo "--freq $f --diameter $d --fd $fd"
            done
        done
    done
    for f in 5760 10368 12000 24048; do
        echo "--freq $f --focal 480 --width 730 --height 800"
        echo "--freq $f --focal 360 --width 540 --clearance 30"
        echo "--freq $f --focal 300 --width 600 --height 650"
        echo "--freq $f --focal 900 --width 1200 --clearance 100"
        echo "--freq $f --focal 250 --width 450 --height 500"
    done
}

"$bin" feed --freq 10368 --diameter 900 --fd 0.38 >/dev/null
refused=0
: >times
while read -r dish; do
    # shellcheck disable=SC2086
    if /usr/bin/time -o t -f '%U %S' "$bin" feed $dish >/dev/null 2>&1; then
        read -r u s <t
        echo "$(echo "$u + $s" | bc -l) $dish" >>times
    else
        refused=$((refused + 1))
    fi
done < <(dishes)
sort -n times >sorted
n=$(wc -l <sorted)
median=$(sed -n "$(( (n + 1) / 2 ))p" sorted | cut -d' ' -f1)
worst=$(tail -1 sorted)
printf 'feed over %d dishes (%d refused): median %.2f s CPU, worst %.2f s (%s), %.2f of the 0.3 s target\n' \
    "$n" "$refused" "$median" "${worst%% *}" "${worst#* }" "$(echo "${worst%% *} / 0.3" | bc -l)"

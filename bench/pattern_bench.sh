#!/usr/bin/env bash
# Times `quelmir pattern` with a dish's efficiencies and the f/D sweep on
# three feeds (the 20 dB WR-90 horn at 10368 MHz, the 10 GHz cone of the
# worked example, a W2IMU-size dual-mode mouth), and a 48 mm cone on an
# 80 x 73 cm offset TV dish, and the largest mouth pattern takes (a 35 x 35
# wavelength horn, 49.5 across its diagonal, the slowest), and reports wall
# and CPU time per run, beside `quelmir --version` for the start-up alone,
# and the slowest against the target of 100 ms of CPU a run. Not a test:
# figures for the README.
#
#   bench/pattern_bench.sh [path/to/quelmir] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-$here/../build/quelmir}")
runs=${2:-50}
[ -x /usr/bin/time ] || { echo "needs GNU time: apt-get install -y time" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

measure() {
    /usr/bin/time -o t -f '%e %U %S' sh -c "for i in \$(seq $runs); do $1 >/dev/null 2>&1; done"
    read -r e u s <t
    cpu=$(echo "($u + $s) * 1000 / $runs" | bc -l)
    printf '%8.2f ms %8.2f ms' "$(echo "$e * 1000 / $runs" | bc -l)" "$cpu"
    echo "$cpu" >>"$work/cpu"
}

horn="pattern --freq 10368 --guide-h 22.86 --guide-e 10.16 --mouth-h 135.2 --mouth-e 100.1 --length 150.4 --fd 0.45 --diameter 600 -o plot.ps"
cone="pattern --freq 10000 --guide-dia 20 --mouth-dia 100 --length 150 --fd 0.45 -o plot.ps"
dual="pattern --freq 10000 --guide-dia 23 --mouth-dia 40 --length 12.8 --dual-mode --fd 0.45 -o plot.ps"
largest="pattern --freq 10368 --guide-h 22.86 --guide-e 10.16 --mouth-h 1012 --mouth-e 1012 --length 2891.5 --fd 0.45 --diameter 600 -o plot.ps"
offset="pattern --freq 10368 --guide-dia 20 --mouth-dia 48 --length 45 --focal 480 --width 730 --height 800"

echo "$runs runs each"
printf '%-22s %11s %11s\n' "" "wall/run" "cpu/run"
printf '%-22s %s\n' "20 dB pyramidal horn" "$(measure "'$bin' $horn")"
printf '%-22s %s\n' "conical horn" "$(measure "'$bin' $cone")"
printf '%-22s %s\n' "dual-mode horn" "$(measure "'$bin' $dual")"
printf '%-22s %s\n' "cone on an offset dish" "$(measure "'$bin' $offset")"
printf '%-22s %s\n' "largest mouth" "$(measure "'$bin' $largest")"
worst=$(sort -n "$work/cpu" | tail -1)
printf '%-22s %s\n' "--version (start-up)" "$(measure "'$bin' --version")"
printf 'slowest: %.2f ms CPU a run, %.2f of the 100 ms target\n' "$worst" "$(echo "$worst / 100" | bc -l)"

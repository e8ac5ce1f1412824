#!/usr/bin/env bash
# One full-wave run through openEMS itself: the 20 dB WR-90 horn for
# 10368 MHz at --mesh quick, whose directivity must come out within 0.5 dB
# of the aperture model's. It takes a minute or two of every core, so it
# runs only where QUELMIR_OPENEMS_TEST=1 asks for it (CI's own step) and is
# skipped (77) elsewhere; in CI a missing openEMS fails it, since CI's
# set-up installs it.
set -euo pipefail
quelmir=$1
if [ "${QUELMIR_OPENEMS_TEST:-}" != 1 ]; then
  echo "the openEMS run is for QUELMIR_OPENEMS_TEST=1: skipped"
  exit 77
fi
if ! /usr/bin/python3 -c 'import openEMS, CSXCAD, h5py' 2>/dev/null; then
  if [ "${CI:-}" = true ]; then
    echo "openEMS is not installed: apt-get install openems python3-openems"
    exit 1
  fi
  echo "openEMS is not installed: skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '\nh\n10368\n22.86 10.16\n20\nn\ny\nWR-90 horn\nhorn20.PS\nc\nq\n' | "$quelmir" >/dev/null
start=$(date +%s)
XDG_CACHE_HOME="$work/cache" "$quelmir" simulate horn20.PS --mesh quick --verbose >summary.txt 2>err.txt || { cat err.txt; exit 1; }
seconds=$(($(date +%s) - start))
read -r full model < <(awk '/^Directivity, dBi/ { print $3, $4 }' summary.txt)
if ! awk -v f="$full" -v m="$model" 'BEGIN { d = f - m; if (d < 0) d = -d; exit !(d <= 0.5) }'; then
  cat summary.txt
  echo "full wave $full dBi, aperture model $model dBi: more than 0.5 dB apart"
  exit 1
fi
echo "full wave $full dBi, aperture model $model dBi, in $seconds s"
sed -n 's/^quelmir simulate: \(.* in all, .*\)/\1/p' err.txt

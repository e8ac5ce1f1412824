#!/usr/bin/env bash
# Runs one scripted session: pipes BASE.in into the program in an empty
# folder and compares the merged console and error output with BASE.out,
# the exit status with BASE.status (0 when absent), and the files written
# with BASE.files/. A file the script did not ask for is a failure.
#
# A session whose output differs on one system by design (the printing
# notes name that system's commands) has BASE.SYSTEM.out and
# BASE.SYSTEM.files/ beside it, used when SYSTEM is given third.
#
# With QUELMIR_UPDATE_SESSIONS=1 in the environment it rewrites BASE.out,
# BASE.status and BASE.files/ from what the program does now instead, and
# passes: review the change with git diff before committing it.
set -u
bin=$(realpath "$1")
base=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
expected=$base
if [ -n "${3:-}" ] && [ -e "$base.$3.out" ]; then
  expected=$base.$3
fi
# File names may hold blanks; one a line.
IFS=$'\n'
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/work"
# The PDF beside a template is on the user's paper: A4 here, whatever the machine says.
(cd "$tmp/work" && PAPERSIZE=a4 timeout 20 "$bin" <"$base.in" >"$tmp/out" 2>&1)
rc=$?

if [ "${QUELMIR_UPDATE_SESSIONS:-0}" = 1 ]; then
  [ -f "$tmp/out" ] || { echo "no output from $base.in"; exit 1; }
  cp "$tmp/out" "$expected.out"
  if [ "$rc" = 0 ]; then rm -f "$base.status"; else echo "$rc" >"$base.status"; fi
  rm -rf "$expected.files"
  if [ -n "$(cd "$tmp/work" && find . -type f)" ]; then
    cp -r "$tmp/work" "$expected.files"
  fi
  echo "updated $expected.out (exit status $rc)"
  exit 0
fi

want_rc=0
[ -f "$base.status" ] && want_rc=$(cat "$base.status")
fail=0
if ! diff -u "$expected.out" "$tmp/out"; then
  echo "console output differs from $expected.out"
  fail=1
fi
if [ "$rc" != "$want_rc" ]; then
  echo "exit status $rc, expected $want_rc"
  fail=1
fi
want_files=""
if [ -d "$expected.files" ]; then
  want_files=$(cd "$expected.files" && find . -type f | sort)
  for f in $want_files; do
    if ! diff -u "$expected.files/$f" "$tmp/work/$f"; then
      echo "file $f differs"
      fail=1
    fi
  done
fi
got_files=$(cd "$tmp/work" && find . -type f | sort)
if [ "$got_files" != "$want_files" ]; then
  echo "files written: [$got_files], expected: [$want_files]"
  fail=1
fi
exit $fail

#!/usr/bin/env bash
# Windows file names at the Windows program's prompts: a template named
# into a folder with a backslash, and one named by drive letter and full
# path, must write the same files as the scripted session they come from,
# in the folder named; and a template without an extension in a folder
# whose name has a dot gets its companion beside it (the dot is no
# extension of the file). Windows drops the dots that end a name: the
# companions and the plot's format go by the name as stored. A name past
# the path limit is refused with a line, and leaves nothing behind.
#   windows_names.sh PROGRAM SESSIONS_FOLDER
set -u
# The PDFs on the sessions' paper, whatever the system's settings say.
export PAPERSIZE=a4
run=$(realpath "$1")
sessions=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0

# The Windows name of a folder here: under wine, or in a POSIX shell on
# Windows itself.
windows_name() {
  if command -v winepath >/dev/null 2>&1; then
    winepath -w "$1" 2>/dev/null
  else
    cygpath -w "$1"
  fi
}

# SESSION NAME [FOLDER]: runs SESSION.in with its template's file name
# replaced by NAME, and compares what lands in FOLDER (out.d unless
# given) with SESSION.files/.
try() {
  local session=$1 name=$2 folder=${3:-out.d} work="$tmp/$1"
  mkdir -p "$work/$folder"
  local file
  file=$(cd "$sessions/$session.files" && ls *.PS | grep -v -- -tiles | head -1)
  local escaped=${name//\\/\\\\}
  sed "s|^$file\$|$escaped|" "$sessions/$session.in" >"$work/in"
  (cd "$work" && "$run" <in >out 2>&1)
  local want got
  want=$(cd "$sessions/$session.files" && find . -type f | sort)
  got=$(cd "$work/$folder" && find . -type f | sort)
  if [ "$got" != "$want" ]; then
    echo "$session as $name: wrote [$got] in out.d, expected [$want]"
    (cd "$work" && find . -type f ! -name in ! -name out)
    fail=1
    return
  fi
  for f in $want; do
    cmp -s "$sessions/$session.files/$f" "$work/$folder/$f" || { echo "$session as $name: $f differs"; fail=1; }
  done
}

try dish_depth_600 'out.d\dish600.PS'

work="$tmp/no_extension"
mkdir -p "$work/out.d"
sed 's|^dish600.PS$|out.d\\dish600|' "$sessions/dish_depth_600.in" >"$work/in"
(cd "$work" && "$run" <in >out 2>&1)
written=$(cd "$work" && find . -type f ! -name in ! -name out | sort)
if ! cmp -s "$sessions/dish_depth_600.files/dish600.PS" "$work/out.d/dish600" \
   || [ "$(echo "$written" | grep -vc '^./out.d/dish600')" != 0 ] \
   || [ "$(echo "$written" | wc -l)" != "$(cd "$sessions/dish_depth_600.files" && find . -type f | wc -l)" ]; then
  echo "out.d\dish600: wrote [$written]"
  fail=1
fi
mkdir -p "$tmp/horn_h_20db"
try horn_h_20db "$(windows_name "$tmp/horn_h_20db/out.d")\\horn20.PS"

# A path with blanks in double quotes, as a file manager copies it: the
# template lands in the folder with the blank, and nothing is written
# under the path's first word.
mkdir -p "$tmp/conical_w/My Files"
try conical_w "\"$(windows_name "$tmp/conical_w")\\My Files\\imu.PS\"" "My Files"
if [ -n "$(cd "$tmp/conical_w" && find . -maxdepth 1 -type f ! -name in ! -name out)" ]; then
  echo "a quoted name with a blank wrote beside its folder: $(cd "$tmp/conical_w" && ls)"
  fail=1
fi

try horn_h_15db 'out.d\horn15.PS.'

work="$tmp/plot_dot"
mkdir -p "$work"
(cd "$work" && "$run" pattern --freq 10368 --guide-h 22.86 --guide-e 10.16 --mouth-h 135.2 --mouth-e 100.1 \
  --length 150.4 -o p2.pdf. >out 2>&1)
if [ "$(head -c 5 "$work/p2.pdf" 2>/dev/null)" != "%PDF-" ]; then
  echo "pattern -o p2.pdf.: p2.pdf is no PDF"
  fail=1
fi

# The folder's Windows name and a file name that, with it, runs past the
# 259 characters of a path.
work="$tmp/too_long"
mkdir -p "$work"
long=$(windows_name "$work")\\$(printf 'x%.0s' $(seq 1 200))\\$(printf 'y%.0s' $(seq 1 60)).PS
mkdir -p "$work/$(printf 'x%.0s' $(seq 1 200))"
sed "s|^horn15.PS\$|${long//\\/\\\\}|" "$sessions/horn_h_15db.in" >"$work/in"
(cd "$work" && "$run" <in >out 2>&1)
if [ -n "$(cd "$work" && find . -type f ! -name in ! -name out)" ] || ! grep -q 'Cannot open output file' "$work/out"; then
  echo "a name past the path limit: wrote [$(cd "$work" && find . -type f ! -name in ! -name out)]"
  grep -a ERROR "$work/out"
  fail=1
fi
exit $fail

#!/bin/sh
# With no display the game says so in one line, plays level 1 headless with a winning line, prints
# the report and writes a screenshot, naming the file.
set -eu
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TMPDIR="$dir" HOME="$dir/home" XDG_DATA_HOME="$dir/home/data" \
  "$game" > "$dir/out.txt" 2> "$dir/err.txt"
head -1 "$dir/out.txt" | grep -q "no display"
grep -q "^level 1: won" "$dir/out.txt"
shot=$(sed -n 's/^pitchdash: screenshot written to //p' "$dir/out.txt")
test -s "$shot"
case "$shot" in "$dir"/*) ;; *) echo "the screenshot went outside TMPDIR: $shot"; exit 1 ;; esac

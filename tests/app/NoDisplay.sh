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
# A display that cannot be reached is no display either, not a window nobody sees.
if [ ! -e /tmp/.X11-unix/X9999 ]; then
  env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:9999 TMPDIR="$dir" HOME="$dir/home" XDG_DATA_HOME="$dir/home/data" \
    timeout 120 "$game" > "$dir/out2.txt" 2> "$dir/err2.txt"
  head -1 "$dir/out2.txt" | grep -q "DISPLAY=:9999 cannot be reached"
  grep -q "^pitchdash: screenshot written to " "$dir/out2.txt"
fi

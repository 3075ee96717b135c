#!/bin/sh
# The game plays a level in its loop (offscreen) with real sound (SDL's disk driver) and every
# built-in resource it loads present: a missing one is an error here, not a warning.
set -eu
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
PD_STRICT_ASSETS=1 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/audio.raw" \
  env -u DISPLAY SDL_VIDEODRIVER=offscreen \
  "$game" --level 1 --taps 1,2.5 --frames 200 --size 90x160 --data-dir "$dir/data" > "$dir/log.txt" 2>&1 || {
  cat "$dir/log.txt"
  exit 1
}
if grep -qi "not found\|missing\|cannot load" "$dir/log.txt"; then cat "$dir/log.txt"; exit 1; fi
# Something was heard: the mix is not all zero bytes.
test "$(tr -d '\000' < "$dir/audio.raw" | head -c 4096 | wc -c)" -gt 0

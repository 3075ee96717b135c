#!/bin/sh
# Attempts played in the window (offscreen) are kept in the data folder's replays.jsonl, one line
# each, and replay headless to the same result; a screenshot run keeps none.
set -eu
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
data="$dir/data"
window() { env -u DISPLAY SDL_VIDEODRIVER=offscreen timeout 120 "$game" --size 180x320 --data-dir "$data" "$@"; }
window --level 1 --taps 0.783,1.85,3.6 --frames 500 > "$dir/won.log" 2>&1
window --level 12 --taps 0.3 --frames 400 > "$dir/miss.log" 2>&1
window --screenshot "$dir/shot.png" --level 1 --taps 0.783 --frames 60 > "$dir/shot.log" 2>&1
cat "$data/replays.jsonl"
test "$(wc -l < "$data/replays.jsonl")" -eq 2
sed -n 1p "$data/replays.jsonl" | grep -q '"level":1,.*"result":"won"'
sed -n 2p "$data/replays.jsonl" | grep -q '"level":12,.*"result":"missed_'
for n in 1 2; do
  recorded=$(sed -n "${n}p" "$data/replays.jsonl" | sed 's/.*"result":"\([a-z_]*\)".*/\1/')
  "$game" --headless --replay "$data/replays.jsonl" --attempt $n --report json > "$dir/replay$n.json"
  grep -q "\"result\": \"$recorded\"" "$dir/replay$n.json"
done
# A replay's playback, headless or in the window, is not an attempt of its own.
window --replay "$data/replays.jsonl" --attempt 1 --frames 300 > "$dir/playback.log" 2>&1
test "$(wc -l < "$data/replays.jsonl")" -eq 2

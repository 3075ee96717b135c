#!/bin/sh
# A level's play depends only on the seed, the level and the taps: a winning line found headless
# wins the same way, with the same score, when the game plays it in its window's loop (offscreen).
set -eu
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
line=1.100,2.083,2.700,4.750  # the solver's line for level 12, whose windows are narrow
"$game" --headless --level 12 --taps "$line" --report json > "$dir/report.json"
grep -q '"won": true' "$dir/report.json"
score=$(grep -m1 '"score":' "$dir/report.json" | tr -dc 0-9)
# The reward popup shows the score with the finish celebration's coins, and the report says so.
coins=$(grep -m1 '"celebration_coins":' "$dir/report.json" | tr -dc 0-9)
grep -q "\"popup_score\": $((score + coins))," "$dir/report.json"
env -u DISPLAY SDL_VIDEODRIVER=offscreen "$game" --screenshot "$dir/shot.png" --level 12 --taps "$line" \
  --frames 600 --size 180x320 --data-dir "$dir/window" > "$dir/window.log" 2>&1
"$game" --print-profile --data-dir "$dir/window" > "$dir/profile.json"
# The window's best score for level 12 is the headless one.
grep -A3 '"key": "lsc_11"' "$dir/profile.json" | grep -q "\"value\": $score\$"
# A line that misses headless misses in the window too: no score is kept.
"$game" --headless --level 12 --taps 0.3 --report json > "$dir/miss.json"
grep -q '"won": false' "$dir/miss.json"
env -u DISPLAY SDL_VIDEODRIVER=offscreen "$game" --screenshot "$dir/miss.png" --level 12 --taps 0.3 \
  --frames 200 --size 180x320 --data-dir "$dir/missed" > "$dir/miss.log" 2>&1
"$game" --print-profile --data-dir "$dir/missed" > "$dir/missed.json"
grep -A3 '"key": "lsc_11"' "$dir/missed.json" | grep -q '"value": 0$'

#!/bin/sh
# A headless level run keeps the player's progress: the profile it saved shows the reward.
set -eu
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$game" --headless --level 1 --taps 1.0,2.5 --report json --data-dir "$dir" > "$dir/report.json"
grep -q '"won": true' "$dir/report.json"
"$game" --print-profile --data-dir "$dir" > "$dir/profile.json"
grep -A3 '"key": "SoftCurrency"' "$dir/profile.json" | grep -q '"value": 100'
# No profile yet: a clear message and a failing exit code.
if "$game" --print-profile --data-dir "$dir/none" 2> "$dir/err.txt"; then exit 1; fi
grep -q "no profile" "$dir/err.txt"

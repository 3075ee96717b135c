#!/bin/sh
# A headless level run keeps the player's progress: the profile it saved shows the reward.
set -eu
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$game" --headless --level 1 --taps 1.0,2.5 --report json --data-dir "$dir" > "$dir/report.json"
grep -q '"won": true' "$dir/report.json"
"$game" --print-profile --data-dir "$dir" > "$dir/profile.json"
# The level's reward of 100, and the finish celebration's bonus of 5 a knocked-over figure that the
# reward popup pays when it opens.
coins=$(grep -A3 '"key": "SoftCurrency"' "$dir/profile.json" | sed -n 's/.*"value": \([0-9]*\).*/\1/p')
[ "$coins" -ge 100 ] && [ $(( (coins - 100) % 5 )) -eq 0 ]
# No profile yet: a clear message and a failing exit code.
if "$game" --print-profile --data-dir "$dir/none" 2> "$dir/err.txt"; then exit 1; fi
grep -q "no profile" "$dir/err.txt"

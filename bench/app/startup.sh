#!/usr/bin/env bash
# Start-up of the game window, offscreen (no display needed): milliseconds after exec to the window,
# the first frame (the preloader's picture), the main scene's first frame and the first frame of
# play, as medians of N runs (default 7). Usage: bench/app/startup.sh [GAME] [WxH]
set -euo pipefail
game=${1:-build/release/app/pitchdash}
size=${2:-1080x1920}
runs=${N:-7}
out=$(mktemp)
trap 'rm -f "$out"; rm -rf "$out.d"' EXIT
for _ in $(seq "$runs"); do
  rm -rf "$out.d"
  PD_LAUNCH_TIME_NS=$(date +%s%N) SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$game" --frames 30 --size "$size" --data-dir "$out.d" 2>&1 | grep '^startup:' >> "$out"
done
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
field() { sed -n "s/.*$1 \([0-9.]*\) ms.*/\1/p" "$out" | median; }
echo "medians of $runs runs at $size: window $(field window) ms, first frame $(field 'first frame') ms," \
  "main scene $(field 'main scene') ms, first frame of play $(field 'of play') ms"

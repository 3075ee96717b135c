#!/usr/bin/env bash
# Start-up of the game window, offscreen (no display needed): milliseconds after exec to the window,
# its first picture (the loading screen's colour), the first frame (the preloader's picture), the menu's first frame (runs that open on the menu) and
# the first frame of play (runs that go straight into level 1), as medians of N runs of each (default 7).
# Usage: bench/app/startup.sh [GAME] [WxH]
set -euo pipefail
game=${1:-build/release/app/pitchdash}
size=${2:-1080x1920}
runs=${N:-7}
menu=$(mktemp)
play=$(mktemp)
trap 'rm -f "$menu" "$play"; rm -rf "$menu.d"' EXIT
run() {
  rm -rf "$menu.d"
  PD_LAUNCH_TIME_NS=$(date +%s%N) SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$game" --frames 30 --size "$size" --data-dir "$menu.d" "$@" 2>&1 | grep '^startup:'
}
# Alternated, so that a change in the machine's load falls on both alike.
for _ in $(seq "$runs"); do
  run --screen menu >> "$menu"
  run >> "$play"
done
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
field() { sed -n "s/.*$2 \([0-9.]*\) ms.*/\1/p" "$1" | median; }
echo "medians of $runs runs at $size: window $(field "$menu" window) ms, its colour $(field "$menu" 'its colour') ms," \
  "first frame $(field "$menu" 'first frame') ms," \
  "menu $(field "$menu" 'main scene') ms, first frame of play $(field "$play" 'of play') ms"

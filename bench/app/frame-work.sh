#!/usr/bin/env bash
# CPU work of one frame of the game, offscreen (no display, no pacing): the CPU seconds (all threads,
# the software rasteriser's included) of a run of 30+F frames minus those of a run of 30 frames,
# divided by F (default 300), in the main menu and in level 1; medians of N runs (default 3). Several
# builds are compared in one run, interleaved so that the machine's load hits them alike:
#   bench/app/frame-work.sh [WxH] GAME [GAME...]
set -euo pipefail
size=${1:-720x1280}
shift || true
[ $# -gt 0 ] || set -- build/release/app/pitchdash
frames=${F:-300}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cpu() {  # game, frames, args...: user + system seconds of one screenshot run
  local game=$1 n=$2
  shift 2
  /usr/bin/time -f "%U %S" -o "$out/time" env SDL_AUDIODRIVER=dummy \
    "$game" --screenshot "$out/shot.png" --frames "$n" --size "$size" "$@" > /dev/null 2>&1
  awk '{print $1 + $2}' "$out/time"
}
per_frame() {  # game, args...: CPU milliseconds per frame
  local short long
  short=$(cpu "$1" 30 "${@:2}")
  long=$(cpu "$1" $((30 + frames)) "${@:2}")
  awk -v s="$short" -v l="$long" -v f="$frames" 'BEGIN {printf "%.1f\n", (l - s) * 1000 / f}'
}

MENU_ARGS=(--screen menu)
LEVEL_ARGS=(--level 1)
source "$(dirname "$0")/interleave.sh"
interleave per_frame "CPU ms per frame" "$@"

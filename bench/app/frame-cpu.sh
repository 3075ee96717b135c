#!/usr/bin/env bash
# CPU use of the game window under Xvfb, in the main menu and idling in a level: cores busy over
# MEASURE seconds (default 6) after SETTLE seconds (default 4), median of N runs (default 3). Give
# several builds to compare them in one run, interleaved so that the machine's load hits them alike:
#   bench/app/frame-cpu.sh [WxH] GAME [GAME...]
# A build whose folder is not the source tree needs its assets installed beside it
# (cmake --install BUILD --prefix DIR, then give DIR/bin/pitchdash).
set -euo pipefail
size=${1:-720x1280}
shift || true
[ $# -gt 0 ] || set -- build/release/app/pitchdash
settle=${SETTLE:-4}
measure=${MEASURE:-6}
hz=$(getconf CLK_TCK)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cores() {  # game, extra args...
  local game=$1
  shift
  local dir
  dir=$(mktemp -d "$out/data.XXXX")
  xvfb-run -a -s "-screen 0 1080x1920x24" env SDL_AUDIODRIVER=dummy \
    "$game" --size "$size" --data-dir "$dir" "$@" > /dev/null 2>&1 &
  local runner=$!
  sleep "$settle"
  local pid
  pid=$(pgrep -n -f -- "--data-dir $dir") || { wait "$runner" || true; echo nan; return; }
  local a b
  a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$measure"
  b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  kill "$pid"
  wait "$runner" || true
  awk -v a="$a" -v b="$b" -v hz="$hz" -v s="$measure" 'BEGIN {printf "%.2f\n", (b - a) / hz / s}'
}

MENU_ARGS=()
LEVEL_ARGS=(--level 1)
source "$(dirname "$0")/interleave.sh"
interleave cores "cores busy" "$@"

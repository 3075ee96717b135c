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
runs=${N:-3}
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

for _ in $(seq "$runs"); do
  i=0
  for game in "$@"; do
    cores "$game" >> "$out/menu.$i"
    cores "$game" --level 1 >> "$out/level.$i"
    i=$((i + 1))
  done
done
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
i=0
for game in "$@"; do
  echo "$game at $size, medians of $runs runs: main menu $(median < "$out/menu.$i") cores," \
    "idle in a level $(median < "$out/level.$i") cores (runs: menu $(paste -sd' ' "$out/menu.$i"); level $(paste -sd' ' "$out/level.$i"))"
  i=$((i + 1))
done

#!/usr/bin/env bash
# CPU use of the game window left alone under Xvfb, on the main menu and in a level: cores busy
# over 8 seconds, after 4 s to settle. Usage: bench/app/idle-cpu.sh [GAME] [WxH]
set -euo pipefail
game=${1:-build/release/app/pitchdash}
size=${2:-720x1280}

measure() {
  local label=$1
  shift
  local dir pid a b
  dir=$(mktemp -d)
  xvfb-run -a -s "-screen 0 1080x1920x24" env SDL_AUDIODRIVER=dummy \
    "$game" --size "$size" --data-dir "$dir" "$@" > /dev/null 2>&1 &
  sleep 4
  pid=$(pgrep -n -f -- "--data-dir $dir")
  a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep 8
  b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  kill "$pid"
  wait || true
  rm -rf "$dir"
  awk -v l="$label" -v a="$a" -v b="$b" -v hz="$(getconf CLK_TCK)" \
    'BEGIN {printf "idle %s: %.2f cores\n", l, (b - a) / hz / 8}'
}

measure "on the main menu"
measure "in a level" --level 3

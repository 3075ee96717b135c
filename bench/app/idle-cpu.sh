#!/usr/bin/env bash
# CPU use of the game window idling in a level under Xvfb: cores busy over 8 seconds, after 4 s to
# settle. Usage: bench/app/idle-cpu.sh [GAME] [WxH]
set -euo pipefail
game=${1:-build/release/app/pitchdash}
size=${2:-720x1280}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
xvfb-run -a -s "-screen 0 1080x1920x24" env SDL_AUDIODRIVER=dummy \
  "$game" --size "$size" --data-dir "$dir" > /dev/null 2>&1 &
sleep 4
pid=$(pgrep -n -f -- "--data-dir $dir")
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
a=$(ticks)
sleep 8
b=$(ticks)
kill "$pid"
wait || true
awk -v a="$a" -v b="$b" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "idle in a level: %.2f cores\n", (b - a) / hz / 8}'

#!/bin/sh
# Runs that ask for the impossible end at once with the reason, and never touch the player's profile.
set -eu
game="$1"
levels="$2"
dir=$(mktemp -d)
trap 'chmod -R u+w "$dir"; rm -rf "$dir"' EXIT
export HOME="$dir/home" XDG_DATA_HOME="$dir/home/data" XDG_CONFIG_HOME="$dir/home/config"
export SDL_VIDEODRIVER=offscreen
fails() {  # fails CODE FRAGMENT COMMAND...: the command exits with CODE and says FRAGMENT on stderr
  code=$1 fragment=$2
  shift 2
  rc=0
  "$@" > "$dir/out.txt" 2> "$dir/err.txt" || rc=$?
  if [ "$rc" -ne "$code" ] || ! grep -q "$fragment" "$dir/err.txt"; then
    echo "expected exit $code and '$fragment' from: $*; got $rc:"; cat "$dir/err.txt"; exit 1
  fi
}
# A tap long after any level's end: the run ends with the level's clock.
timeout 60 "$game" --headless --level 1 --taps 1e10 > "$dir/out.txt" 2> "$dir/err.txt"
grep -q "after the level has ended" "$dir/err.txt"
# No such level, in the window or a screenshot, as headless.
fails 2 "there is no level 999" "$game" --level 999 --frames 1
fails 2 "there is no level 999" "$game" --level 999 --screenshot "$dir/shot.png"
fails 2 "there is no level 999" "$game" --headless --level 999
# A screenshot that cannot be written is refused before anything is rendered, with the reason.
fails 1 "No such file or directory" "$game" --screenshot "$dir/no/such/folder/shot.png" --frames 5
fails 1 "is a folder" "$game" --screenshot "$dir" --frames 5
# A profile that cannot be saved: said plainly, and the headless runner fails.
mkdir -p "$dir/locked/Persistence" && chmod a-w "$dir/locked/Persistence"
if [ "$(id -u)" -ne 0 ]; then
  fails 1 "progress is not being saved" "$game" --headless --level 1 --taps 1,2.5 --data-dir "$dir/locked"
  fails 1 "progress is not being saved" "$game" --screenshot "$dir/s.png" --frames 5 --data-dir "$dir/locked"
fi
# A data dir that is a file cannot be written by anyone, root included.
touch "$dir/file"
fails 1 "progress is not being saved" "$game" --headless --level 1 --taps 1,2.5 --data-dir "$dir/file"
fails 1 "progress is not being saved" "$game" --screenshot "$dir/s.png" --frames 5 --data-dir "$dir/file"
# Screenshots and headless runs leave the player's own profile alone.
"$game" --headless --level 1 --taps 1,2.5 > /dev/null
"$game" --screenshot "$dir/shot.png" --frames 30 --level 1 --taps 1 --size 90x160 > /dev/null 2>&1
test -f "$dir/shot.png"
if [ -e "$dir/home/data/pitchdash/Persistence" ]; then echo "the player's profile was written"; exit 1; fi
# The levels tool lists every command, solve included.
rc=0
"$levels" > "$dir/out.txt" 2> "$dir/usage.txt" || rc=$?
[ "$rc" -eq 2 ] && grep -q "pitchdash-levels solve" "$dir/usage.txt"
# The help says how to get a window.
"$game" --help | grep -q "display"

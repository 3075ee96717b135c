#!/bin/sh
# `cmake --install` lays the game out with its assets, and the installed copy plays with its sounds,
# using nothing from the source or build tree.
set -eu
build="$1"
here=$(dirname "$0")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > "$prefix/install.log"
test -x "$prefix/bin/pitchdash" && test -x "$prefix/bin/pitchdash-levels"
test -f "$prefix/share/pitchdash/assets/content/game.json"
test -f "$prefix/share/pitchdash/assets/sounds/music.wav"
sh "$here/GameLoadsItsAssets.sh" "$prefix/bin/pitchdash"
"$prefix/bin/pitchdash-levels" validate > /dev/null

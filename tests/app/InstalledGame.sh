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
# The banners of our other games: their lists and the pictures and clips made at build time.
test -f "$prefix/share/pitchdash/assets/promo/interstitial_ads.json"
test -f "$prefix/share/pitchdash/assets/promo/keeper_clash.mp4"
test -f "$prefix/share/pitchdash/assets/promo/stand_corner_kings.png"
sh "$here/GameLoadsItsAssets.sh" "$prefix/bin/pitchdash"
"$prefix/bin/pitchdash-levels" validate > /dev/null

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
# The banners' clips decode in a module the game loads from beside itself.
test -f "$prefix/bin/pitchdash-video.so"
test -f "$prefix/share/pitchdash/assets/content/game.json"
test -f "$prefix/share/pitchdash/assets/sounds/music.wav"
# The banners of our other games: their lists and the pictures and clips made at build time.
test -f "$prefix/share/pitchdash/assets/promo/interstitial_ads.json"
test -f "$prefix/share/pitchdash/assets/promo/keeper_clash.mp4"
test -f "$prefix/share/pitchdash/assets/promo/stand_corner_kings.png"
sh "$here/GameLoadsItsAssets.sh" "$prefix/bin/pitchdash"
"$prefix/bin/pitchdash-levels" validate > /dev/null
# The menu's banner opens its clip through the installed module; without the module the game still
# runs, says once that no clips will play, and the banner shows what it shows for a broken clip.
menu() {
  SDL_AUDIODRIVER=dummy env -u DISPLAY SDL_VIDEODRIVER=offscreen \
    "$prefix/bin/pitchdash" --frames 40 --size 90x160 --data-dir "$prefix/data-$1" > "$prefix/menu-$1.log" 2>&1 || {
    cat "$prefix/menu-$1.log"
    exit 1
  }
}
menu module
if grep -qE "no clips will play|Video: [A-Za-z0-9_]+: " "$prefix/menu-module.log"; then
  cat "$prefix/menu-module.log"
  exit 1
fi
rm "$prefix/bin/pitchdash-video.so"
menu none
test "$(grep -c "no clips will play" "$prefix/menu-none.log")" -eq 1 || {
  cat "$prefix/menu-none.log"
  exit 1
}

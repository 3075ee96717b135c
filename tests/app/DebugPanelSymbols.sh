#!/bin/sh
# The debug panel (Dear ImGui) is in development builds and nowhere in release builds:
#   DebugPanelSymbols.sh GAME yes|no
set -eu
game=$1
want=$2
count=$(nm -C "$game" | grep -c 'ImGui' || true)
echo "$game: $count ImGui symbols"
if [ "$want" = yes ] && [ "$count" -eq 0 ]; then
    echo "a development build without the debug panel" >&2
    exit 1
fi
if [ "$want" = no ] && [ "$count" -ne 0 ]; then
    nm -C "$game" | grep 'ImGui' | head -5 >&2
    echo "a release build that carries Dear ImGui" >&2
    exit 1
fi

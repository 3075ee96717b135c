# Sourced by the frame benchmarks. interleave SAMPLE UNIT GAME...: calls SAMPLE GAME ARGS... for
# the main menu (MENU_ARGS) and level 1 (LEVEL_ARGS) of each build, N times (default 3), the builds
# interleaved so that the machine's load hits them alike, and prints each build's medians.
interleave() {
  local sample=$1 unit=$2
  shift 2
  local runs=${N:-3} dir i game
  dir=$(mktemp -d)
  for _ in $(seq "$runs"); do
    i=0
    for game in "$@"; do
      "$sample" "$game" "${MENU_ARGS[@]}" >> "$dir/menu.$i"
      "$sample" "$game" "${LEVEL_ARGS[@]}" >> "$dir/level.$i"
      i=$((i + 1))
    done
  done
  median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
  i=0
  for game in "$@"; do
    echo "$game at $size, $unit, medians of $runs runs: main menu $(median < "$dir/menu.$i")," \
      "level $(median < "$dir/level.$i") (runs: menu $(paste -sd' ' "$dir/menu.$i");" \
      "level $(paste -sd' ' "$dir/level.$i"))"
    i=$((i + 1))
  done
  rm -rf "$dir"
}

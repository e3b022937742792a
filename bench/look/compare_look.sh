#!/usr/bin/env bash
# Whether two builds draw the game alike: the headless autoplay's pictures
# (the start and the end of every stage, as the storyboard takes them) from
# each, compared pairwise: the share of pixels that differ by more than
# TOLERANCE (default 24 of 255) in some channel.
#   bash bench/look/compare_look.sh OLD_GAME_BINARY NEW_GAME_BINARY [TOLERANCE]
set -euo pipefail
old="$1" new="$2" tolerance="${3:-24}"
here="$(cd "$(dirname "$0")" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
c++ -std=c++20 -O2 -I/usr/include/stb "$here/picture_diff.cpp" -o "$scratch/picture_diff"
for side in old new; do
  mkdir -p "$scratch/$side"
  game="$old"; [ "$side" = new ] && game="$new"
  "$game" --headless --autoplay --trace /dev/null -- --shots "$scratch/$side" >/dev/null
done
pairs=()
for a in "$scratch"/old/*.png; do pairs+=("$a" "$scratch/new/$(basename "$a")"); done
"$scratch/picture_diff" "$tolerance" "${pairs[@]}" | sed "s|$scratch/old/||" | sort -rn

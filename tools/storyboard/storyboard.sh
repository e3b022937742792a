#!/usr/bin/env bash
# The storyboard: plays the headless autoplay with a picture at the start and
# the end of every stage of every room and of the menus, then lays them out
# as one contact sheet per room (and one for the menus) in docs/.
# Usage: tools/storyboard/storyboard.sh [BUILD_DIR]   (default build; the
# game must be built there first, e.g. by scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
game="$build/roomclean"
[ -x "$game" ] || { echo "storyboard: no $game; build the game first" >&2; exit 1; }

shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT
"$game" --headless --autoplay --trace "$shots/trace.jsonl" -- --shots "$shots"

sheet="$build/contact_sheet"
c++ -std=c++20 -O2 -I. -I/usr/include/stb tools/storyboard/contact_sheet.cpp -o "$sheet"

mkdir -p docs
"$sheet" docs/storyboard-menus.png "the menus" "$shots"/menus-*.png
"$sheet" docs/storyboard-washroom.png "the washroom" "$shots"/WashRoomView-*.png
"$sheet" docs/storyboard-playground.png "the playground" "$shots"/PlayGround-*.png
"$sheet" docs/storyboard-classroom.png "the classroom" "$shots"/ClassRoomView-*.png
"$sheet" docs/storyboard-bedroom.png "the bedroom" "$shots"/BedRoomview-*.png
echo "storyboard: docs/storyboard-{menus,washroom,playground,classroom,bedroom}.png"

#!/usr/bin/env bash
# The storyboard: plays the headless autoplay with a picture at the start and
# the end of every stage of every room and of the menus, then lays them out
# as one contact sheet per room (and one for the menus) in docs/; and takes
# the README's screenshots (docs/screenshots/).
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
# One sheet per room the game lists: number, class, open or locked, short name.
sheets=(docs/storyboard-menus.png)
while read -r _ class _ name; do
    "$sheet" "docs/storyboard-$name.png" "the $name" "$shots/$class"-*.png
    sheets+=("docs/storyboard-$name.png")
done < <("$game" --list-rooms)
# The README's pictures: the title as the sponge wipes it, the room
# selection, and the playground as it opens (after the reward video).
mkdir -p docs/screenshots
"$game" --headless --trace /dev/null --script - <<'SCRIPT'
wait 2.4
screenshot docs/screenshots/title.png
down 539 427
up 539 427
wait 1
screenshot docs/screenshots/room-selection.png
down 749 545
up 749 545
wait 0.3
down 645 294
up 645 294
reward
wait 0.3
down 749 545
up 749 545
wait 2.1
screenshot docs/screenshots/playground.png
SCRIPT
echo "storyboard: ${sheets[*]}, docs/screenshots/"

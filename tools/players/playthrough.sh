#!/bin/sh
# A room's scripted playthrough, as tests/scripts/<room>/full.txt keeps it,
# made by the game's own player: from the title through the room selection
# into room NUMBER (watching the reward video if the room waits for one),
# every stage cleaned, until the star shower, with a section comment before
# each part ("# == reach ==", "# == stage 1 ==", ..., "# == end =="), and a
# dump of the clean room at the end.
#
#   bash tools/players/playthrough.sh NUMBER [PROGRAM] > tests/scripts/NAME/full.txt
#
# NUMBER is the room's number in the list (roomclean --list-rooms); PROGRAM
# is build/roomclean unless given.
set -eu
number=${1:?usage: playthrough.sh NUMBER [PROGRAM] > tests/scripts/NAME/full.txt}
game=${2:-build/roomclean}
[ -x "$game" ] || { echo "playthrough.sh: no $game; build the game first" >&2; exit 2; }
recording=$(mktemp "${TMPDIR:-/tmp}/roomclean-playthrough-XXXXXX")
trap 'rm -f "$recording"' EXIT

"$game" --headless --autoplay --trace /dev/null --record "$recording" -- --rooms "$number"
# The recording goes on out of the room and back to the title: cut there.
echo "# Room $number, played by the game's own player (tools/players/playthrough.sh)."
sed -e '1d' -e '/^# == leave ==$/,$d' "$recording"
printf 'dump\nflags\n'

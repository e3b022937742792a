#!/usr/bin/env bash
# Plays the window at 1920 x 1080 under a virtual X server (its screen at
# least that big): the washroom's bin called in, then the first junk item
# dragged from the pixel FROM to the pixel TO, until the item is binned.
# Before that it writes what the desktop knows of the window: its title,
# class and icon.
# Usage: drag_to_an_edge.sh GAME_BINARY OUT_DIR FROM_X FROM_Y TO_X TO_Y
#   (pixels of the window, rows from the top)
# Leaves in OUT_DIR: trace.jsonl, record.txt, window.txt, game.log and
# status (the game's exit code).
set -euo pipefail
. "$(dirname "$0")/common.sh"
game="$(realpath "$1")"
out="$2"
from=("$3" "$4")
to=("$5" "$6")
mkdir -p "$out"
cd "$out"
rm -f trace.jsonl record.txt window.txt status
export SDL_AUDIODRIVER=dummy
export XDG_DATA_HOME="$PWD/data"

"$game" --frame-size 1920x1080 --trace trace.jsonl --record record.txt >game.log 2>&1 &
pid=$!
trap 'kill -TERM "$pid" 2>/dev/null || true' EXIT

window="$(game_window)"
# The icon alone is many kilobytes: keep the file whole and read its head, so
# that no pipe closes on xprop mid-write (a SIGPIPE would end this script).
xprop -id "$window" WM_NAME _NET_WM_NAME WM_CLASS _NET_WM_ICON >window.full
head -c 2000 window.full >window.txt
# The canvas's design point (x, y) at the pixel nearest to it.
click() { xdotool mousemove --window "$window" "$(($1 * 15 / 8))" "$(((768 - $2) * 45 / 32))" click 1; }

await '"to":"Mainscreen"' 60
until_seen '"to":"LevelScreen"' -- click 539 427
until_seen '"to":"WashRoomView"' -- click 291 524
# The panel's icon, once the panel has slid in, calls the bin in.
until_seen '"file":"btnClick.mp3"' -- click 963 428
# Held, the item goes to just above TO, then onto it, and is let go; the
# bin's sound comes once it has fallen in.
drag() {
  xdotool mousemove --window "$window" "${from[@]}" mousedown 1 \
    mousemove --window "$window" "${to[0]}" "$((to[1] - 40))" mousemove --window "$window" "${to[@]}" mouseup 1
}
until_seen '"file":"dust.mp3"' -- drag

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
trap - EXIT
echo "$status" >status

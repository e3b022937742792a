#!/usr/bin/env bash
# Plays the desktop window under a virtual X server, with sound going to a
# file: title -> room selection -> a locked room, whose stand-in reward
# video holds back the back key while it plays and then opens the rooms ->
# the washroom icon, whose first entry shows no advert; F12 saves what the
# window shows; hiding and showing the window sends the game to the
# background and back.
# Usage: smoke.sh GAME_BINARY OUT_DIR   (run it under xvfb-run)
# Leaves in OUT_DIR: trace.jsonl, audio.raw, game.log, screenshot-*.png and
# status (the game's exit code).
set -euo pipefail
. "$(dirname "$0")/common.sh"
game="$(realpath "$1")"
out="$2"
mkdir -p "$out"
cd "$out"
rm -f trace.jsonl audio.raw status screenshot-*.png

export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE="$PWD/audio.raw"
export XDG_DATA_HOME="$PWD/data"

"$game" --trace trace.jsonl >game.log 2>&1 &
pid=$!
trap 'kill -TERM "$pid" 2>/dev/null || true' EXIT

window="$(game_window)"
# The window is 1024 x 768, so a design point (x, y) is the pixel (x, 768 - y).
click() { xdotool mousemove --window "$window" "$1" "$((768 - $2))" click 1; }
key() { xdotool key --window "$window" "$1"; }

await '"to":"Mainscreen"' 60
# The play button; the room selection fades in.
until_seen '"to":"LevelScreen"' -- click 539 427
# Room 2 is locked: the watch-video pop-up opens (clicks in the fade are dropped).
until_seen 'levelButtonClick' -- click 749 545
# Watch: the stand-in reward video plays. Before the pop-up has grown, the
# click lands on the locked bedroom's icon and only opens the pop-up again.
until_seen '"method":"ApplovinInterstitial"' -- click 645 294
key F12
await 'saved screenshot-1.png' 30
key Escape      # the video takes it; the room selection must not hear it
await '"key":"AllowApplovin","value":true' 60
# Room 1: the washroom; no advert on the first room entry.
until_seen '"to":"WashRoomView"' -- click 291 524
# The room opens its exit pop-up on the back key once its fade has ended;
# the picture comes first, so it shows the room (or its fade) and no card.
key F12
await 'saved screenshot-2.png' 30
until_seen '"key":"rectads","value":true' -- key Escape

xdotool windowunmap --sync "$window"
await '"ev":"stopAnimation"' 30
xdotool windowmap --sync "$window"
await '"ev":"startAnimation"' 30

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
trap - EXIT
echo "$status" >status

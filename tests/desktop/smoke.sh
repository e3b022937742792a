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

# Waits up to $2 seconds for the trace to hold $3 (default 1) lines
# matching the pattern $1.
await() {
  for _ in $(seq 1 $(($2 * 10))); do
    [ "$(grep -c -E -- "$1" trace.jsonl 2>/dev/null)" -ge "${3:-1}" ] && return 0
    sleep 0.1
  done
  echo "smoke: fewer than ${3:-1} lines like '$1' in the trace after $2 s" >&2
  return 1
}

window="$(timeout 20 xdotool search --sync --name '^Brimwell$' | head -n 1)"
# The window is 1024 x 768, so a design point (x, y) is the pixel (x, 768 - y).
click() { xdotool mousemove --window "$window" "$1" "$((768 - $2))" click 1; }
key() { xdotool key --window "$window" "$1"; }

await '"to":"Mainscreen"' 20
sleep 1
click 539 427   # the play button
await '"to":"LevelScreen"' 10
sleep 1.5       # the fade ends and the screen takes touches
click 749 545   # room 2 is locked: the watch-video pop-up opens
sleep 1
click 645 294   # watch: the stand-in reward video plays
await '"method":"ApplovinInterstitial"' 5
sleep 0.5
key F12
await 'saved screenshot-1.png' 5
key Escape      # the video takes it; the room selection must not hear it
await '"key":"AllowApplovin","value":true' 10
sleep 0.5
click 291 524   # room 1: the washroom; no advert on the first room entry
await '"to":"WashRoomView"' 10
sleep 1         # past the fade
key F12
await 'saved screenshot-2.png' 5
key Escape      # the room opens its exit pop-up at once
await '"key":"rectads","value":true' 5

xdotool windowunmap --sync "$window"
await '"ev":"stopAnimation"' 5
xdotool windowmap --sync "$window"
await '"ev":"startAnimation"' 5
sleep 0.5

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
trap - EXIT
echo "$status" >status

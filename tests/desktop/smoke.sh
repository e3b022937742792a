#!/usr/bin/env bash
# Plays the desktop window under a virtual X server: title -> room selection
# -> the washroom icon, with sound going to a file.
# Usage: smoke.sh GAME_BINARY OUT_DIR   (run it under xvfb-run)
# Leaves in OUT_DIR: trace.jsonl, audio.raw, game.log, status (the exit code).
set -euo pipefail
game="$1"
out="$2"
mkdir -p "$out"
rm -f "$out/trace.jsonl" "$out/audio.raw" "$out/status"

export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE="$out/audio.raw"
export XDG_DATA_HOME="$out/data"

"$game" --trace "$out/trace.jsonl" --no-ads >"$out/game.log" 2>&1 &
pid=$!
trap 'kill -TERM "$pid" 2>/dev/null || true' EXIT

# Waits up to $2 seconds for the trace to mention $1.
await() {
  for _ in $(seq 1 $(($2 * 10))); do
    grep -q -- "$1" "$out/trace.jsonl" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "smoke: no '$1' in the trace after $2 s" >&2
  return 1
}

window="$(timeout 20 xdotool search --sync --name '^Brimwell$' | head -n 1)"
# The window is 1024 x 768, so a design point (x, y) is the pixel (x, 768 - y).
click() { xdotool mousemove --window "$window" "$1" "$((768 - $2))" click 1; }

await '"to":"Mainscreen"' 20
sleep 1
click 539 427   # the play button
await '"to":"LevelScreen"' 10
sleep 1.5       # the fade ends and the screen takes touches
click 291 524   # room 1: the washroom
await '"to":"WashRoomView"' 10
sleep 2         # let the sounds reach the audio file

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
trap - EXIT
echo "$status" >"$out/status"

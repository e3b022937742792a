#!/usr/bin/env bash
# Presses the mouse on the title, drags it out of the window and, with the
# button still down, hides the window and shows it again; then moves and
# lifts the mouse. The window
# writes its input as a script (--record), which shows what the game heard.
# Run it under xvfb-run.
# Usage: background_ends_touches.sh GAME_BINARY OUT_DIR
# Leaves in OUT_DIR: record.txt, trace.jsonl, game.log and status.
set -euo pipefail
game="$(realpath "$1")"
out="$2"
mkdir -p "$out"
cd "$out"
rm -f record.txt trace.jsonl status screenshot-*.png
export SDL_AUDIODRIVER=dummy
export XDG_DATA_HOME="$PWD/data"

"$game" --no-ads --record record.txt --trace trace.jsonl >game.log 2>&1 &
pid=$!
trap 'kill -TERM "$pid" 2>/dev/null || true' EXIT

# Nothing here trusts a sleep: each step waits for what the game wrote.
await() {
  for _ in $(seq 1 $(($3 * 10))); do
    grep -q -E -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "background_ends_touches: nothing like '$2' in $1 after $3 s" >&2
  return 1
}

await trace.jsonl '"to":"Mainscreen"' 60
window="$(timeout 60 xdotool search --sync --name '^Room Clean$' | head -n 1)"
xdotool mousemove --window "$window" 100 100
xdotool mousedown 1
await record.txt '^down ' 30
# Held down, the mouse leaves the window for the far corner of the screen.
xdotool mousemove 1279 1023
await record.txt '^move ' 30
xdotool windowunmap --sync "$window"
await trace.jsonl '"ev":"stopAnimation"' 30
xdotool windowmap --sync "$window"
await trace.jsonl '"ev":"startAnimation"' 30
xdotool mousemove --window "$window" 300 300
xdotool mouseup 1
# A screenshot's line in the trace comes after the game has handled the
# motion and the release above (the window takes its events in order).
xdotool key --window "$window" F12
await trace.jsonl 'saved screenshot-1.png' 30

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
trap - EXIT
echo "$status" >status

#!/usr/bin/env bash
# Opens the window on a machine without a sound device (no sound server in
# reach either) and closes it once the title is up. Run it under xvfb-run.
# Usage: no_sound_device.sh GAME_BINARY OUT_DIR
# Leaves in OUT_DIR: trace.jsonl and game.log (standard output and error).
set -euo pipefail
game="$(realpath "$1")"
out="$2"
mkdir -p "$out/runtime"
cd "$out"
rm -f trace.jsonl game.log
unset SDL_AUDIODRIVER PULSE_SERVER
export XDG_RUNTIME_DIR="$PWD/runtime"
export XDG_DATA_HOME="$PWD/data"

"$game" --trace trace.jsonl >game.log 2>&1 &
pid=$!
trap 'kill -TERM "$pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 300); do
  grep -q '"to":"Mainscreen"' trace.jsonl 2>/dev/null && break
  sleep 0.1
done
kill -TERM "$pid"
wait "$pid" || true
trap - EXIT

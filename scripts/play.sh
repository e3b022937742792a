#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Where
# there is no display it says so and plays a tour through the harness instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=build bash scripts/build.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/roomclean "$@"
fi
echo "No display here: playing a tour of every screen through the headless harness instead."
mkdir -p out
build/roomclean --headless --script tools/tour.txt --trace out/tour-trace.jsonl "$@"
echo "Screenshots of each screen and the trace are in $(pwd)/out/"

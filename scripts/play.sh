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
echo "No display here: playing the tour through the headless harness instead."
mkdir -p out
build/roomclean --headless --script tools/tour.txt --trace out/tour-trace.jsonl "$@"
echo "Trace written to out/tour-trace.jsonl; screenshots (where the renderer is built) in out/"

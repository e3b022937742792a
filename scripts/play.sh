#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Where
# there is no display it says so and lets the game play itself through the
# harness instead (--autoplay: every room, a picture of every stage).
# Only what playing needs is installed and built: no tests, no benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh play
if [ -f build/CMakeCache.txt ]; then
  # Built before (by this command or the tests'): only the game, brought up to date.
  cmake --build build --target roomclean -j"$(nproc)"
else
  BUILD_DIR=build BUILD_TYPE=Play bash scripts/build.sh -DROOMCLEAN_TESTS=OFF -DROOMCLEAN_BENCH=OFF
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/roomclean "$@"
fi
echo "No display here: the game plays itself through every room in the headless harness instead."
mkdir -p out
build/roomclean --headless --autoplay --trace out/autoplay-trace.jsonl "$@" -- --shots out
echo "A picture of the start and the end of every stage, and the trace, are in $(pwd)/out/"

#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Where
# there is no display the game itself says so and plays itself through the
# harness instead (every room, a picture of every stage in out/).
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
exec build/roomclean "$@"

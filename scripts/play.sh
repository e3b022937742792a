#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Where
# there is no display the game itself says so and plays itself through the
# harness instead (every room, a picture of every stage in out/).
# Only what playing needs is installed and built: no tests, no benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-game.sh
exec build/roomclean "$@"

#!/usr/bin/env bash
# Installs what is missing and builds the game alone into build/: no tests,
# no benchmarks, in a build type that compiles quickly (Play). A build folder
# made before (by this or the tests' command) is only brought up to date.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh play
if [ -f build/CMakeCache.txt ]; then
  cmake --build build --target roomclean -j"${JOBS:-$(nproc)}"
else
  BUILD_DIR=build BUILD_TYPE=Play bash scripts/build.sh -DROOMCLEAN_TESTS=OFF -DROOMCLEAN_BENCH=OFF
fi

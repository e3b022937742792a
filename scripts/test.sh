#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal
# build, once under the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh all
jobs="$(nproc)"

# Everything, also where the play command built the game alone before.
BUILD_DIR=build bash scripts/build.sh -DROOMCLEAN_TESTS=ON -DROOMCLEAN_BENCH=ON
(cd build && ctest --output-on-failure -j"$jobs")

if [ "${SKIP_SANITIZERS:-}" != "1" ]; then
  BUILD_DIR=build-asan BUILD_TYPE=Debug bash scripts/build.sh -DROOMCLEAN_SANITIZE=ON -DROOMCLEAN_TESTS=ON -DROOMCLEAN_BENCH=OFF
  (cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs")
fi

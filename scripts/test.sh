#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal
# build (with the browser build beside it, whose traces the suite compares,
# and the browser tests in Chromium, WebKitGTK and Firefox ESR), once under
# the address and undefined-behaviour sanitizers. SKIP_BROWSER=1 leaves the
# browser out (and installs neither emscripten nor the browsers).
set -euo pipefail
cd "$(dirname "$0")/.."
browser=true
[ "${SKIP_BROWSER:-}" = "1" ] && browser=false
if $browser; then bash scripts/install-deps.sh test web-test; else bash scripts/install-deps.sh test; fi
jobs="${JOBS:-$(nproc)}"

# Everything, also where the play command built the game alone before.
BUILD_DIR=build bash scripts/build.sh -DROOMCLEAN_TESTS=ON -DROOMCLEAN_BENCH=ON
if $browser; then bash scripts/web.sh build; fi
(cd build && ctest --output-on-failure -j"$jobs")
if $browser; then bash scripts/web.sh test; fi

if [ "${SKIP_SANITIZERS:-}" != "1" ]; then
  BUILD_DIR=build-asan BUILD_TYPE=Debug bash scripts/build.sh -DROOMCLEAN_SANITIZE=ON -DROOMCLEAN_TESTS=ON -DROOMCLEAN_BENCH=OFF
  (cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs")
fi

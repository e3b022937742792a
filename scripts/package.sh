#!/usr/bin/env bash
# Builds the game for release and packs it as a Debian package with CPack,
# its dependencies taken from the shared libraries it links (dpkg-shlibdeps):
# out/roomclean_<version>_<arch>.deb. Install it with `sudo apt install
# ./out/roomclean_*.deb`; it puts the game in the application menu.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh package
build="${BUILD_DIR:-build-package}"
BUILD_DIR="$build" BUILD_TYPE="${BUILD_TYPE:-Release}" bash scripts/build.sh \
  -DROOMCLEAN_TESTS=OFF -DROOMCLEAN_BENCH=OFF -DROOMCLEAN_SANITIZE=OFF
cpack --config "$build/CPackConfig.cmake" -B "$build/package" >/dev/null
mkdir -p out
for deb in "$build"/package/roomclean_*.deb; do
  cp "$deb" out/
  echo "out/$(basename "$deb")"
done

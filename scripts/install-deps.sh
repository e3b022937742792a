#!/usr/bin/env bash
# Installs what is missing, from Debian's archive (apt-get as root, or
# through sudo):
#   install-deps.sh play   what building and playing the game needs
#   install-deps.sh package  that, and what packing the .deb needs (scripts/package.sh)
#   install-deps.sh web    what the browser build and its tests need (scripts/web.sh)
#   install-deps.sh        all of it, and what the tests and benchmarks need
set -euo pipefail

# Building and playing: a compiler, CMake and the libraries the game links.
play_packages=(
  g++ cmake make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libpugixml-dev libstb-dev
)
# Packing the .deb: CPack finds its dependencies with dpkg-shlibdeps and file;
# help2man makes the manual page from --help; lintian checks the package.
package_packages=(dpkg-dev file help2man lintian)
# On top, for the tests and the benchmarks. A new test's package goes here.
test_packages=(
  libgtest-dev libbenchmark-dev
  xvfb xdotool x11-utils
  openjdk-17-jdk-headless
  desktop-file-utils appstream
)

# The browser build: Debian's emscripten, its chromium for the browser tests,
# stb's headers, and dpkg-source to unpack pugixml's source package; npm
# for the tests' pinned packages where node came without it.
web_packages=(emscripten chromium libstb-dev dpkg-dev ca-certificates)
command -v npm >/dev/null || web_packages+=(npm)

case "${1:-all}" in
  play) packages=("${play_packages[@]}") ;;
  package) packages=("${play_packages[@]}" "${package_packages[@]}") ;;
  web) packages=("${web_packages[@]}") ;;
  all) packages=("${play_packages[@]}" "${package_packages[@]}" "${test_packages[@]}" "${web_packages[@]}") ;;
  *)
    echo "usage: $0 [play|package|web|all]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"

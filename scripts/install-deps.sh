#!/usr/bin/env bash
# Installs what is missing, from Debian's archive (apt-get as root, or
# through sudo), for what is about to run:
#   install-deps.sh play      building and playing the game
#   install-deps.sh package   that, and packing the .deb (scripts/package.sh)
#   install-deps.sh test      that, and the native tests and benchmarks
#   install-deps.sh web       the browser build (scripts/web.sh build)
#   install-deps.sh web-test  that, and the browsers its tests drive (scripts/web.sh test)
#   install-deps.sh [all]     all of it
# Several may be named at once. Another apt running beside (an update in
# the background) is waited for, up to APT_LOCK_TIMEOUT seconds (600).
set -euo pipefail

# Building and playing: a compiler, CMake and the libraries the game links.
play_packages=(
  g++ cmake make pkg-config
  libsdl2-dev libsdl2-mixer-dev
  libpugixml-dev libstb-dev libspng-dev
)
# Packing the .deb: CPack finds its dependencies with dpkg-shlibdeps and file;
# help2man makes the manual page from --help; lintian checks the package.
package_packages=(dpkg-dev file help2man lintian)
# On top, for the native tests and the benchmarks. A new test's package goes here.
test_packages=(
  libgtest-dev libbenchmark-dev libsdl2-image-dev
  xvfb xdotool x11-utils
  openjdk-17-jdk-headless
  desktop-file-utils appstream
)

# The browser build: Debian's emscripten, stb's headers, dpkg-source to
# unpack pugixml's source package; npm for the tests' pinned packages where
# node came without it.
web_packages=(emscripten libstb-dev dpkg-dev ca-certificates)
command -v npm >/dev/null || web_packages+=(npm)
# The browsers the browser tests drive: Chromium, WebKitGTK's MiniBrowser
# through its WebDriver, Firefox ESR over WebDriver BiDi; both of the last
# two draw in a real window (an Xvfb, with Mesa's software GL), Firefox
# plays its sound into a PulseAudio null sink.
browser_packages=(
  chromium
  webkit2gtk-driver libgl1-mesa-dri
  firefox-esr pulseaudio
  xvfb
)

packages=()
[ $# -eq 0 ] && set -- all
for list in "$@"; do
  case "$list" in
    play) packages+=("${play_packages[@]}") ;;
    package) packages+=("${play_packages[@]}" "${package_packages[@]}") ;;
    test) packages+=("${play_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
    web) packages+=("${web_packages[@]}") ;;
    web-test) packages+=("${web_packages[@]}" "${browser_packages[@]}") ;;
    all) packages+=("${play_packages[@]}" "${package_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" "${browser_packages[@]}") ;;
    *)
      echo "usage: $0 [play|package|test|web|web-test|all]..." >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
# Once each, in the order first named.
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | awk '!seen[$0]++')

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
lock_timeout="${APT_LOCK_TIMEOUT:-600}"
deadline=$((SECONDS + lock_timeout))

# apt-get, again while another apt holds one of its locks (it then exits
# 100 at once, or for install after DPkg::Lock::Timeout), until the deadline.
apt_get() {
  local said status
  said="$(mktemp)"
  while :; do
    status=0
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout="$lock_timeout" "$@" 2>"$said" || status=$?
    cat "$said" >&2
    if [ $status -eq 0 ] || ! grep -qE 'Could not get lock|Unable to (acquire|lock)' "$said"; then
      rm -f "$said"
      return $status
    fi
    if [ $SECONDS -ge $deadline ]; then
      echo "install-deps.sh: another apt still holds its lock after ${lock_timeout} s (APT_LOCK_TIMEOUT)" >&2
      rm -f "$said"
      return $status
    fi
    echo "install-deps.sh: waiting for another apt to finish..." >&2
    sleep 5
  done
}

echo "Installing: ${missing[*]}"
apt_get update -q
apt_get install -y -q --no-install-recommends "${missing[@]}"

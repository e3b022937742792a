#!/usr/bin/env bash
# Installs what building, testing and playing the game needs, if missing.
# Debian packages only; runs apt-get as root (or through sudo).
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libpugixml-dev libstb-dev
  libgtest-dev libbenchmark-dev
  xvfb xdotool
  openjdk-17-jdk-headless
  dpkg-dev file desktop-file-utils appstream
)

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

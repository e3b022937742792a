#!/usr/bin/env bash
# Our engine against Godot 3 (headless server build) and a hand-written
# LuaJIT loop on LÖVE, on the same tween workload, side by side.
#   bash bench/peer/run.sh [FRAMES]
# Installs godot3-server and love from Debian when missing; builds our side
# into build/ first.
set -euo pipefail
cd "$(dirname "$0")/../.."
frames="${1:-600}"
need=()
command -v godot3-server >/dev/null || need+=(godot3-server)
command -v love >/dev/null || need+=(love)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${need[@]}"
fi
BUILD_DIR=build bash scripts/build.sh >/dev/null
peer="$(pwd)/bench/peer"
# Godot writes its logs into the folder it starts in: keep them out of ours.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

printf "%8s %14s %14s %14s %10s %10s\n" N "ours ns/frame" "godot ns/frame" "love ns/frame" "godot/ours" "love/ours"
for n in 100 1000 10000; do
  # The best of three runs each, to keep a noisy neighbour out of the figure.
  best() { sort -n | head -1; }
  ours=$(for i in 1 2 3; do build/tween_workload "$n" "$frames" 2>/dev/null; done | best)
  godot=$(for i in 1 2 3; do (cd "$scratch" && godot3-server --no-window --fixed-fps 60 -s "$peer/godot_workload.gd" "n=$n" "frames=$frames" 2>/dev/null) | sed -n 's/^RESULT //p'; done | best)
  lua=$(for i in 1 2 3; do love "$peer/love" "n=$n" "frames=$frames" 2>/dev/null | sed -n 's/^RESULT //p'; done | best)
  awk -v n="$n" -v o="$ours" -v g="$godot" -v l="$lua" \
    'BEGIN { printf "%8d %14d %14d %14d %10.1f %10.1f\n", n, o, g, l, g / o, l / o }'
done

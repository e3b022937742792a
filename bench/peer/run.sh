#!/usr/bin/env bash
# Our engine against Godot 3 (headless server build) and a hand-written
# LuaJIT loop on LÖVE, on the same tween workload, side by side in one run,
# beside the floor: the same tweens over a flat array (bench/tween_floor.h),
# the bound of what any engine can do with them.
#   bash bench/peer/run.sh [FRAMES]
# Builds our side in build-peer/ (PEER_BUILD_DIR; a Release build of the
# engine and the workload alone, with what building the game needs:
# bash scripts/install-deps.sh play). Installs godot3-server and love from
# Debian when missing; a peer that cannot be had is left out, and said so.
set -euo pipefail
cd "$(dirname "$0")/../.."
frames="${1:-600}"
build="${PEER_BUILD_DIR:-build-peer}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DROOMCLEAN_TESTS=OFF -DROOMCLEAN_BENCH=ON &&
  cmake --build "$build" -j"${JOBS:-$(nproc)}" --target tween_workload; } >"$scratch/build.log" 2>&1; then
  cat "$scratch/build.log" >&2
  echo "$0: could not build our side (the workload) in $build; building needs the play packages:" \
    "bash scripts/install-deps.sh play" >&2
  exit 1
fi
ours_bin="$build/tween_workload"

need=()
command -v godot3-server >/dev/null || need+=(godot3-server)
command -v love >/dev/null || need+=(love)
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing from Debian: ${need[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  { $sudo apt-get -o DPkg::Lock::Timeout=300 update -q &&
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=300 install -y -q --no-install-recommends "${need[@]}"; } \
    >"$scratch/apt.log" 2>&1 || true
fi
have_godot=1 have_love=1
command -v godot3-server >/dev/null || { have_godot=0; echo "godot3-server could not be installed: its columns are left out" >&2; }
command -v love >/dev/null || { have_love=0; echo "love could not be installed: its columns are left out" >&2; }
peer="$(pwd)/bench/peer"

# The best of three runs each, to keep a noisy neighbour out of the figure.
best() { sort -n | head -1; }
godot_run() {
  # Godot writes its logs into the folder it starts in: keep them out of ours.
  (cd "$scratch" && godot3-server --no-window --fixed-fps 60 -s "$peer/godot_workload.gd" "n=$1" "frames=$frames" 2>/dev/null) |
    sed -n 's/^RESULT //p'
}
love_run() { love "$peer/love" "n=$1" "frames=$frames" 2>/dev/null | sed -n 's/^RESULT //p'; }

printf "%6s %12s %12s %12s %12s %11s %11s %11s %10s %10s\n" N "floor ns" "ours ns" "godot ns" "love ns" \
  "ours/floor" "godot/floor" "love/floor" "godot/ours" "love/ours"
for n in 100 1000 10000; do
  floor=$(for i in 1 2 3; do "$ours_bin" "$n" "$frames" floor 2>/dev/null; done | best)
  ours=$(for i in 1 2 3; do "$ours_bin" "$n" "$frames" 2>/dev/null; done | best)
  godot="" lua=""
  [ "$have_godot" = 1 ] && godot=$(for i in 1 2 3; do godot_run "$n"; done | best)
  [ "$have_love" = 1 ] && lua=$(for i in 1 2 3; do love_run "$n"; done | best)
  awk -v n="$n" -v f="$floor" -v o="$ours" -v g="$godot" -v l="$lua" '
    function cell(v) { return v == "" ? "-" : v }
    function ratio(a, b) { return (a == "" || b == "" || b == 0) ? "-" : sprintf("%.1f", a / b) }
    BEGIN { printf "%6d %12s %12s %12s %12s %11s %11s %11s %10s %10s\n", n, f, o, cell(g), cell(l),
            ratio(o, f), ratio(g, f), ratio(l, f), ratio(g, o), ratio(l, o) }'
done

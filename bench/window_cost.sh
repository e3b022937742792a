#!/usr/bin/env bash
# What the desktop window costs the processor and memory, for one or more
# builds of the game side by side (e.g. yesterday's and today's), each under
# a virtual X server of its own, at the same time, so that a busy machine
# weighs on all of them alike.
#
#   bash bench/window_cost.sh [-s SECONDS] [-a] GAME_BINARY...
#
# For each binary and each window size (1024x768, 1920x1080): the washroom
# left untouched (its tool icon pulses), CPU in % of one core over SECONDS
# (default 60) from /proc/PID/stat, the main thread apart from the others
# (sound), and the peak resident memory so far. With -a also the autoplay
# through all four rooms in the window at both sizes: CPU over the whole run
# and the peak resident memory (about three and a half minutes).
# Targets: the idle washroom under 1 % of a core at 1024x768 and 2 % at
# 1920x1080; the autoplay under 4 % at 1920x1080, its peak under 80 MB.
# Sound goes to SDL's dummy driver. Needs Xvfb and xdotool
# (scripts/install-deps.sh installs them).
set -euo pipefail
seconds=60
autoplay=0
while getopts "s:a" opt; do
  case "$opt" in
    s) seconds="$OPTARG" ;;
    a) autoplay=1 ;;
    *) echo "usage: $0 [-s SECONDS] [-a] GAME_BINARY..." >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-s SECONDS] [-a] GAME_BINARY..." >&2; exit 2; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$0: needs $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

ticks=$(getconf CLK_TCK)

# Starts Xvfb on a free display number (no socket, no lock); sets
# $display and $xvfb (its process).
start_xvfb() {  # SIZE
  local n
  for n in $(seq 90 139); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "$1x24" -nolisten tcp 2>/dev/null &
    xvfb=$!
    for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
    # Another run may have taken the number in the meantime: then this Xvfb exits.
    sleep 0.2
    if kill -0 "$xvfb" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
      display=":$n"
      return 0
    fi
  done
  return 1
}

# CPU ticks (user + system) of a process, or of one thread.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "$1"; }
peak_kb() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }

# Plays into the washroom and leaves it alone. Prints one line of figures.
idle_run() {  # BINARY WxH LABEL
  local game="$1" size="$2" label="$3" w="${2%x*}" h="${2#*x}"
  local dir="$scratch/$label-$size"
  mkdir -p "$dir"
  display="" xvfb=""
  start_xvfb "$((w + 64))x$((h + 64))" || { echo "$label $size: no display"; return; }
  trap 'kill "$xvfb" "$pid" 2>/dev/null || true' EXIT
  (cd "$dir" && DISPLAY="$display" SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$dir/data" \
    exec "$game" --no-ads --frame-size "$size" --settings "$dir/settings" --trace trace.jsonl \
    >"$dir/log" 2>&1) &
  pid=$!
  local window=""
  for _ in $(seq 1 200); do
    window="$(DISPLAY="$display" xdotool search --onlyvisible --name '.' 2>/dev/null | head -n 1)" || true
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "$label $size: no window"; return; }
  await() {
    for _ in $(seq 1 200); do
      grep -q -- "$1" "$dir/trace.jsonl" 2>/dev/null && return 0
      sleep 0.1
    done
    return 1
  }
  # A design point (x, y), origin bottom-left, on the stretched canvas.
  click() {
    DISPLAY="$display" xdotool mousemove --window "$window" "$(($1 * w / 1024))" "$(((768 - $2) * h / 768))" click 1
  }
  await '"to":"Mainscreen"' && sleep 1.5
  click 539 427
  await '"to":"LevelScreen"' && sleep 2
  click 291 524
  if ! await '"to":"WashRoomView"'; then
    echo "$label $size: did not reach the washroom"
    kill "$pid"
    return
  fi
  sleep 4  # the fade, the panel sliding in
  local before main_before threads_before
  before=$(cpu_ticks "/proc/$pid/stat")
  main_before=$(cpu_ticks "/proc/$pid/task/$pid/stat")
  sleep "$seconds"
  local after main_after peak
  after=$(cpu_ticks "/proc/$pid/stat")
  main_after=$(cpu_ticks "/proc/$pid/task/$pid/stat")
  peak=$(peak_kb "$pid")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v l="$label" -v s="$size" -v all=$((after - before)) -v main=$((main_after - main_before)) \
    -v t="$ticks" -v secs="$seconds" -v kb="$peak" \
    'BEGIN { printf "%-12s %-10s idle washroom: %6.2f %% of a core (main thread %6.2f %%, others %5.2f %%), peak %6.1f MB\n",
             l, s, 100 * all / t / secs, 100 * main / t / secs, 100 * (all - main) / t / secs, kb / 1024 }'
}

# The autoplay through all four rooms; the process reports its own end.
autoplay_run() {  # BINARY WxH LABEL
  local game="$1" size="$2" label="$3" dir="$scratch/$3-$2-autoplay" w="${2%x*}" h="${2#*x}"
  mkdir -p "$dir"
  display="" xvfb=""
  start_xvfb "$((w + 64))x$((h + 64))" || { echo "$label $size: no display"; return; }
  trap 'kill "$xvfb" 2>/dev/null || true' EXIT
  DISPLAY="$display" SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$dir/data" \
    /usr/bin/time -f "%e %U %S %M %x" -o "$dir/time" \
    "$game" --autoplay --no-ads --frame-size "$size" --settings "$dir/settings" --trace "$dir/trace.jsonl" \
    >"$dir/log" 2>&1 || true
  read -r wall user sys kb status <"$dir/time" || true
  awk -v l="$label" -v z="$size" -v w="$wall" -v u="$user" -v s="$sys" -v kb="$kb" -v st="$status" \
    'BEGIN { printf "%-12s %-10s autoplay, four rooms: %6.2f %% of a core over %.0f s, peak %6.1f MB (exit %s)\n",
             l, z, 100 * (u + s) / w, w, kb / 1024, st }'
}

labels=()
for game in "$@"; do
  [ -x "$game" ] || { echo "$0: $game is not a program" >&2; exit 2; }
  labels+=("$(basename "$(dirname "$(dirname "$(realpath "$game")")")")")
done

echo "Idle washroom, ${seconds} s each; every build and size at once (targets: under 1 % of a core at 1024x768, 2 % at 1920x1080)"
results=()
i=0
for game in "$@"; do
  for size in 1024x768 1920x1080; do
    (idle_run "$(realpath "$game")" "$size" "${labels[$i]}") >"$scratch/idle-$i-$size.txt" &
    results+=("$scratch/idle-$i-$size.txt")
    sleep 1  # one Xvfb at a time claims its display
  done
  i=$((i + 1))
done
wait
cat "${results[@]}"

if [ "$autoplay" = 1 ]; then
  echo "Autoplay in the window, every build and size at once (targets: under 4 % of a core at 1920x1080, peak under 80 MB)"
  results=()
  i=0
  for game in "$@"; do
    for size in 1024x768 1920x1080; do
      (autoplay_run "$(realpath "$game")" "$size" "${labels[$i]}") >"$scratch/autoplay-$i-$size.txt" &
      results+=("$scratch/autoplay-$i-$size.txt")
      sleep 1
    done
    i=$((i + 1))
  done
  wait
  cat "${results[@]}"
fi

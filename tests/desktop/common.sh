# What the window's scripts share (source it from the folder the game
# writes trace.jsonl into): waiting on the trace, and finding the window.
#
# A busy machine can hold the window's frames back for seconds, so nothing
# here trusts a sleep: every step waits for what the game wrote, and an
# action that the game may have dropped (a click during a fade, before a
# pop-up has grown) is repeated until its effect shows. Each repeat only
# happens when the earlier try left no trace at all, so no step acts twice.

count() { grep -c -E -- "$1" trace.jsonl 2>/dev/null || true; }

# Waits up to $2 seconds for the trace to hold $3 (default 1) lines
# matching the pattern $1.
await() {
  for _ in $(seq 1 $(($2 * 10))); do
    [ "$(count "$1")" -ge "${3:-1}" ] && return 0
    sleep 0.1
  done
  echo "$(basename "$0"): fewer than ${3:-1} lines like '$1' in the trace after $2 s" >&2
  return 1
}

# Repeats the command after "--" until one more line matching $1 is in the
# trace, giving each try 3 s, for at most 60 s in all.
until_seen() {
  local pattern="$1" want
  shift 2
  want=$(($(count "$pattern") + 1))
  for _ in $(seq 1 20); do
    "$@"
    await "$pattern" 3 "$want" 2>/dev/null && return 0
  done
  echo "$(basename "$0"): no line like '$pattern' in the trace after 60 s of: $*" >&2
  return 1
}

# The game's window, by its title.
game_window() { timeout 60 xdotool search --sync --name '^Room Clean$' | head -n 1; }

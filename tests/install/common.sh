# Shared by the install tests: a scratch folder removed at exit, failing
# with a message, and playing an installed game through every room.
id=com.brimwellstudio.roomclean
scratch=$(mktemp -d "${TMPDIR:-/tmp}/roomclean-install-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# plays_every_room PROGRAM [RUNNER...]: the headless autoplay of every
# room, with the resources the program found by itself (no asset missing).
plays_every_room() {
    local game=$1 trace
    shift
    trace=$(mktemp "$scratch/trace-XXXXXX")
    "$@" "$game" --headless --autoplay --trace "$trace" || fail "$game: the autoplay did not finish every room"
    if grep -q '"tag":"assets"' "$trace"; then
        grep '"tag":"assets"' "$trace" | head -5 >&2
        fail "$game: resources missing"
    fi
}

# opens_its_window PROGRAM [RUNNER...]: without --headless the program hands
# the window to its window program (libexec/roomclean/ when installed), which,
# finding no display here, plays every room in the harness instead, in a
# folder of its own, with the resources found by the program.
opens_its_window() {
    local game=$1 dir
    shift
    dir=$(mktemp -d "$scratch/window-XXXXXX")
    (cd "$dir" && "$@" env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" >"$dir/log" 2>&1) || {
        cat "$dir/log" >&2
        fail "$game: no window program played"
    }
    grep -q "No display here" "$dir/log" || fail "$game: $(head -3 "$dir/log")"
    if grep -q '"tag":"assets"' "$dir/out/autoplay-trace.jsonl"; then
        fail "$game: the window program missed resources"
    fi
}

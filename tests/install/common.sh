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

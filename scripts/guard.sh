#!/usr/bin/env bash
# The behaviour guard for changes that must not change what the game does:
# captures the traces of a build and compares two captures byte for byte.
#
#   bash scripts/guard.sh capture BUILD_DIR OUT_DIR   # OUT_DIR is created anew
#   bash scripts/guard.sh compare OUT_A OUT_B         # exit 1 when they differ
#
# A capture holds the headless autoplay at several seeds and frame sizes
# (trace, recording, status, standard error), every script under
# tests/scripts/ at two seeds, the random player's scripts and reports of a
# few seeds, and every headless run of the test suite (ROOMCLEAN_TRACE_LOG).
set -euo pipefail
cd "$(dirname "$0")/.."

capture() {
    local build out
    build=$(cd "$1" && pwd)
    mkdir -p "$2"
    out=$(cd "$2" && pwd)
    rm -rf "${out:?}"/*
    mkdir -p "$out/autoplay" "$out/scripts" "$out/random" "$out/tests"
    local game="$build/roomclean"

    # name, then the options of one autoplay run
    local runs=(
        "seed1 --seed 1" "seed2 --seed 2" "seed3 --seed 3" "seed31 --seed 31"
        "phone --seed 4 --frame-size 1136x640" "tablet --seed 5 --frame-size 2048x1536"
        "nohost --seed 6 --no-host"
    )
    local run name
    for run in "${runs[@]}"; do
        name=${run%% *}
        # shellcheck disable=SC2086
        set +e
        "$game" --headless --autoplay ${run#* } --trace "$out/autoplay/$name.jsonl" \
            --record "$out/autoplay/$name.record.txt" 2>"$out/autoplay/$name.stderr"
        echo "status $?" >"$out/autoplay/$name.status"
        set -e
    done

    local script rel seed
    while IFS= read -r script; do
        rel=${script#tests/scripts/}
        rel=${rel%.txt}
        for seed in 1 2; do
            name="$out/scripts/${rel//\//-}-seed$seed"
            set +e
            "$game" --headless --seed "$seed" --script "$script" --trace "$name.jsonl" 2>"$name.stderr"
            echo "status $?" >"$name.status"
            set -e
        done
    done < <(find tests/scripts -name '*.txt' | sort)

    # The random player: its own report line and the script of what it did.
    ROOMCLEAN_RANDOM_SEEDS=1-6 ROOMCLEAN_RANDOM_SECONDS=90 ROOMCLEAN_RANDOM_OUT="$out/random" \
        ROOMCLEAN_RANDOM_KEEP=1 "$build/roomclean_tests" --gtest_filter=RandomPlay.DISABLED_Soak \
        --gtest_also_run_disabled_tests 2>/dev/null | grep -E '^(seed|finding) ' >"$out/random/reports.txt" || true
    sed -i "s#$out/random#OUT#g" "$out"/random/random-*.txt

    # Every headless run of the test suite, named after its test.
    (cd "$build" && ROOMCLEAN_TRACE_LOG="$out/tests" ctest -j"${JOBS:-8}" -E 'Desktop|Soak' >"$out/tests.log" 2>&1) ||
        echo "guard: some tests failed; see $out/tests.log" >&2
    rm "$out/tests.log"
    echo "guard: captured $(find "$out" -type f | wc -l) files in $out"
}

compare() {
    if diff -rq "$1" "$2"; then
        echo "guard: $1 and $2 are identical ($(find "$1" -type f | wc -l) files)"
    else
        echo "guard: the captures differ (diff -r $1 $2)" >&2
        return 1
    fi
}

case "${1:-}" in
    capture) capture "${2:?build folder}" "${3:?output folder}" ;;
    compare) compare "${2:?first capture}" "${3:?second capture}" ;;
    *)
        echo "usage: $0 capture BUILD_DIR OUT_DIR | compare OUT_A OUT_B" >&2
        exit 2
        ;;
esac

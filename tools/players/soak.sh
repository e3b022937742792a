#!/bin/sh
# The long soak of the random player: HOURS of simulated play, spread over
# seeds of SECONDS each, run JOBS at a time, under whatever build BUILD holds
# (use a sanitizer build: cmake -DROOMCLEAN_SANITIZE=ON).
#
#   tools/players/soak.sh HOURS [JOBS] [BUILD] [FIRST_SEED] [SECONDS]
#
# Writes one line per seed and a total, which tells the faults of the game
# (a broken invariant, a stray log line, a crash, sanitizer stop or hang
# inside the game's code) from those of the random player itself (a crash,
# stop or hang in its own code); the replay script of every seed with
# either is kept in the output folder (printed at the end):
#   BUILD/roomclean --headless --seed N --script OUT/random-N.txt
set -eu

hours=${1:?usage: soak.sh HOURS [JOBS] [BUILD] [FIRST_SEED] [SECONDS]}
jobs=${2:-$(nproc)}
build=${3:-build-asan}
first=${4:-1000}
per=${5:-600}

tests="$build/roomclean_tests"
[ -x "$tests" ] || { echo "soak.sh: no $tests; build it first" >&2; exit 2; }

out=$(mktemp -d "${TMPDIR:-/tmp}/roomclean-soak-XXXXXX")
seeds=$(awk -v h="$hours" -v s="$per" 'BEGIN { n = int(h * 3600 / s); if (n * s < h * 3600) n++; print n }')
per_job=$(( (seeds + jobs - 1) / jobs ))
echo "soak: $seeds seeds of $per simulated s from seed $first, $jobs jobs, output in $out"

job=0
while [ "$job" -lt "$jobs" ]; do
    a=$(( first + job * per_job ))
    b=$(( a + per_job - 1 ))
    last=$(( first + seeds - 1 ))
    [ "$b" -gt "$last" ] && b=$last
    if [ "$a" -le "$b" ]; then
        ROOMCLEAN_RANDOM_SEEDS="$a-$b" ROOMCLEAN_RANDOM_SECONDS="$per" ROOMCLEAN_RANDOM_OUT="$out" \
            "$tests" --gtest_filter=RandomPlay.DISABLED_Soak --gtest_also_run_disabled_tests \
            >"$out/job-$job.log" 2>&1 &
    fi
    job=$(( job + 1 ))
done
start=$(date +%s)
wait
end=$(date +%s)

cat "$out"/job-*.log | grep -E '^(seed [0-9]+ frames|finding|player fault) ' | sort -k2,2n
cat "$out"/job-*.log | awk -v wall=$(( end - start )) '
    /^seed [0-9]+ frames/ {
        n++; frames += $4; events += $6
        for (i = 1; i <= NF; i++) {
            if ($i == "findings") found += $(i + 1)
            if ($i == "player-faults") faults += $(i + 1)
        }
        for (i = 1; i <= NF; i++) if ($i ~ /^room[0-9]+$/) {
            r = substr($i, 5) + 0; rooms[r] = 1
            split($(i + 1), v, "/"); visits[r] += v[1]; done[r] += v[2]
        }
    }
    /ERROR: (Address|Leak)Sanitizer|runtime error:/ { sanitizer++ }
    END {
        printf "total: %d seeds, %.2f simulated hours, %d events, %d s wall\n", n, frames / 60 / 3600, events, wall
        printf "faults of the game: %d; faults of the random player itself: %d; sanitizer reports: %d\n",
            found, faults, sanitizer
        for (r = 1; r in rooms; r++) printf "room %d: %d visits, %d finished\n", r, visits[r], done[r]
    }'
echo "logs and replay scripts: $out"

#!/usr/bin/env bash
# A passing expectation with its pass line against its floor, before and
# after a change: the loop workload of make bench (1,000,000 passing
# EXPECT_EQ(TYPE_INT), less the same program with none) linked once with the
# library of BEFORE and once with AFTER's, and bench/pass_line_floor.cpp (the
# same line fwritten into the same buffered stream, less its empty loop). The
# three programs run in turn, report to /dev/null. Prints the instructions
# per assertion that callgrind counts (a figure the machine's load does not
# move), the medians of the times and the medians of each round's ratios.
#
#   bench/pass_line_cost.sh [BEFORE [AFTER]]
#
# BEFORE defaults to main; AFTER, a revision too, defaults to this working
# tree. ARGS are given to the loop programs, e.g. ARGS="-p 2" for a passing
# expectation of a parallel run (the floor stays the same line into
# standard output).
#
# Environment: CXX (g++), ROUNDS (15), JOBS (4), INSTRUCTIONS (1; 0 skips
# callgrind), ARGS (none).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/common.sh
source "$here/common.sh"
before=${1:-main}
after=${2:-}
read -r -a run_args <<<"${ARGS:-}"
rounds=${ROUNDS:-15}
work=$root/build-bench/pass_line_cost
mkdir -p "$work"
# shellcheck source=SCRIPTDIR/two_libraries.sh
source "$here/two_libraries.sh"

"$here/generate.sh" test_t main >"$work/main.cpp"
"$here/generate.sh" test_t loop >"$work/loop.cpp"
for count in 1000000 0; do
    for side in before after; do
        tree=$after_tree
        [ "$side" = before ] && tree=$work/before-tree
        "$cxx" -std=c++17 -O2 -I"$tree/include" -I"$here" -DCOUNT=$count \
            -o "$work/$side-$count" "$work/main.cpp" "$work/loop.cpp" \
            "$work/$side/src/libtest_t.a" -pthread &
    done
    "$cxx" -std=c++17 -O2 -DCOUNT=$count -o "$work/floor-$count" "$here/pass_line_floor.cpp" &
done
wait

programs=(before after floor)
# arguments_of PROGRAM: the arguments it runs with.
arguments_of() { [ "$1" = floor ] || echo "${run_args[@]}"; }
names=([0]="before ($before)" [1]="after (${after:-this tree})" [2]="floor")

if [ "${INSTRUCTIONS:-1}" = 1 ]; then
    # shellcheck disable=SC2046 # the arguments are words
    instructions() { callgrind_count "$1" $(arguments_of "$2"); }
    echo "| program | instructions per assertion |"
    echo "|---|---|"
    for i in "${!programs[@]}"; do
        p=${programs[$i]}
        awk -v name="${names[$i]}" -v a="$(instructions "$work/$p-1000000" "$p")" \
            -v b="$(instructions "$work/$p-0" "$p")" \
            'BEGIN { printf "| %s | %.2f |\n", name, (a - b) / 1000000 }'
    done
    echo
fi

say "Running ($rounds rounds, the three programs in turn)"
for round in $(seq "$rounds"); do
    for p in "${programs[@]}"; do
        # shellcheck disable=SC2046
        full=$("$work/timed" "$work/$p-1000000" $(arguments_of "$p") | awk '{ print $1 }')
        # shellcheck disable=SC2046
        none=$("$work/timed" "$work/$p-0" $(arguments_of "$p") | awk '{ print $1 }')
        # ns per assertion
        awk -v a="$full" -v b="$none" 'BEGIN { print (a - b) * 1000 }' >>"$results/$p"
    done
done

# ratios A B: each round's A / B.
ratios() { paste "$results/$1" "$results/$2" | awk '{ print $1 / $2 }'; }

echo "| program | ns per assertion (median of $rounds) | / floor (median of the rounds' ratios) |"
echo "|---|---|---|"
for i in "${!programs[@]}"; do
    p=${programs[$i]}
    printf '| %s | %.2f | %.3f |\n' "${names[$i]}" "$(median <"$results/$p")" \
        "$(ratios "$p" floor | median)"
done
echo
printf 'after / before, median of the rounds'"'"' ratios: %.3f\n' "$(ratios after before | median)"

#!/usr/bin/env bash
# The cost of the guard (the record of running tests and the flush
# discipline) on the two workloads where it could show: 10,000 empty tests and
# 1,000,000 passing expectations. Each is linked once with the library of
# BEFORE, a git revision without the guard, and once with this tree's, and
# the two programs run alternately, with the report to /dev/null and to a
# file (where every flush is a system call). Prints the medians and
# after / before; STATISTIC=min prints the fastest runs instead, which a
# busy machine disturbs less. INSTRUCTIONS=1 also counts the instructions
# that each program executes, with valgrind's callgrind: a figure that the
# machine's load does not move.
#
#   bench/flush_cost.sh [BEFORE [AFTER]]
#
# BEFORE defaults to c448083 (main just before the guard landed); AFTER, a
# revision too, defaults to this working tree.
#
# Environment: CXX (g++), ROUNDS (21), JOBS (4).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/common.sh
source "$here/common.sh"
before=${1:-c448083}
after=${2:-}
rounds=${ROUNDS:-21}
work=$root/build-bench/flush_cost
mkdir -p "$work"
# shellcheck source=SCRIPTDIR/two_libraries.sh
source "$here/two_libraries.sh"

# The workloads of make bench, built against each tree's own headers.
"$here/generate.sh" test_t main >"$work/main.cpp"
"$here/generate.sh" test_t loop >"$work/loop.cpp"
for part in $(seq 0 19); do "$here/generate.sh" test_t empty "$part"; done >"$work/empty.cpp"
for side in before after; do
    tree=$after_tree
    [ "$side" = before ] && tree=$work/before-tree
    includes=(-I"$tree/include" -I"$tree/src/test_t" -I"$tree/src/tools" -I"$here")
    library=$work/$side/src/libtest_t.a
    "$cxx" -std=c++17 -O2 "${includes[@]}" -o "$work/$side-empty" "$work/main.cpp" \
        "$work/empty.cpp" "$library" -pthread &
    "$cxx" -std=c++17 -O2 "${includes[@]}" -DCOUNT=1000000 -o "$work/$side-loop" \
        "$work/main.cpp" "$work/loop.cpp" "$library" -pthread &
    "$cxx" -std=c++17 -O2 "${includes[@]}" -DCOUNT=0 -o "$work/$side-loop0" \
        "$work/main.cpp" "$work/loop.cpp" "$library" -pthread &
    wait
done

if [ "${INSTRUCTIONS:-0}" = 1 ]; then
    echo "| workload | before | after | after / before |"
    echo "|---|---|---|---|"
    for side in before after; do
        for name in empty loop loop0; do
            declare "ir_${side}_$name=$(callgrind_count "$work/$side-$name")"
        done
    done
    awk -v b="$ir_before_empty" -v a="$ir_after_empty" 'BEGIN {
        printf "| 10,000 empty tests, instructions per test (start included) | %.0f | %.0f | %.3f |\n",
            b / 10000, a / 10000, a / b }'
    awk -v b="$ir_before_loop" -v b0="$ir_before_loop0" -v a="$ir_after_loop" \
        -v a0="$ir_after_loop0" 'BEGIN { pb = (b - b0) / 1000000; pa = (a - a0) / 1000000
        printf "| passing expectation, instructions | %.1f | %.1f | %.3f |\n", pb, pa, pa / pb }'
    echo
fi

say "Running ($rounds rounds, before and after alternately)"
for round in $(seq "$rounds"); do
    for side in before after; do
        for name in empty loop loop0; do
            for sink in null file; do
                output=/dev/null
                [ "$sink" = file ] && output=$results/report.txt
                "$work/timed" -o "$output" "$work/$side-$name" >>"$results/$side-$name-$sink"
            done
        done
    done
done

if [ "${STATISTIC:-median}" = min ]; then
    med() { awk '{ print $1 }' "$results/$1" | sort -g | head -1; }
else
    med() { awk '{ print $1 }' "$results/$1" | median; }
fi

echo "| workload | report to | before | after | after / before |"
echo "|---|---|---|---|---|"
for sink in null file; do
    target=/dev/null
    [ "$sink" = file ] && target="a file"
    b=$(med "before-empty-$sink")
    a=$(med "after-empty-$sink")
    awk -v b="$b" -v a="$a" -v t="$target" 'BEGIN {
        printf "| 10,000 empty tests, run | %s | %.2f µs/test | %.2f µs/test | %.3f |\n",
            t, b * 1e6 / 10000, a * 1e6 / 10000, a / b }'
    b=$(med "before-loop-$sink")
    b0=$(med "before-loop0-$sink")
    a=$(med "after-loop-$sink")
    a0=$(med "after-loop0-$sink")
    awk -v b="$b" -v b0="$b0" -v a="$a" -v a0="$a0" -v t="$target" 'BEGIN {
        pb = (b - b0) * 1e9 / 1000000; pa = (a - a0) * 1e9 / 1000000
        printf "| passing expectation, run -O2 | %s | %.1f ns | %.1f ns | %.3f |\n",
            t, pb, pa, pa / pb }'
done

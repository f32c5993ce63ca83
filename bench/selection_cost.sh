#!/usr/bin/env bash
# What picking tests costs in a program of 10,000 empty tests (the `empty`
# workload of make bench): listing them all, listing the one a filter
# selects, running the one a filter selects, against running all 10,000 and
# against an empty run (the same main without any test), and against the
# start and end of the 10,000-test program alone (a refused filter ends it
# before the plan). Prints the medians.
#
#   bench/selection_cost.sh
#
# Environment: CXX (g++), ROUNDS (21), JOBS (4).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/common.sh
source "$here/common.sh"
rounds=${ROUNDS:-21}
work=$root/build-bench/selection_cost
mkdir -p "$work"
say "Building the library and the two programs"
cmake -S "$root" -B "$work/library" -DCMAKE_BUILD_TYPE=Release -DTEST_T_BUILD_TESTS=OFF >/dev/null
cmake --build "$work/library" --target test_t -j "$jobs" >/dev/null
"$cxx" -O2 -o "$work/timed" "$here/timed.cpp"
"$here/generate.sh" test_t main >"$work/main.cpp"
for part in $(seq 0 19); do "$here/generate.sh" test_t empty "$part"; done >"$work/empty.cpp"
includes=(-I"$root/include" -I"$here")
library=$work/library/src/libtest_t.a
"$cxx" -std=c++17 -O2 "${includes[@]}" -o "$work/ten_thousand" "$work/main.cpp" \
    "$work/empty.cpp" "$library" -pthread &
"$cxx" -std=c++17 -O2 "${includes[@]}" -o "$work/no_test" "$work/main.cpp" "$library" -pthread &
wait

# The cases: a name and the command line after the program.
cases=(
    "run_all|ten_thousand -u"
    "list_all|ten_thousand --list"
    "list_one|ten_thousand --list -f t5000"
    "run_one|ten_thousand -u -f t5000"
    "empty_run|no_test -u"
    "registered_only|ten_thousand -f ::"
)

say "Running ($rounds rounds, the cases in turn)"
for round in $(seq "$rounds"); do
    for c in "${cases[@]}"; do
        name=${c%%|*}
        read -r -a command <<<"${c#*|}"
        command[0]=$work/${command[0]}
        # A refused filter ends its program with status 2, by design.
        "$work/timed" "${command[@]}" 2>/dev/null >>"$results/$name" || true
    done
done

# med NAME: the median wall time of case NAME.
med() { awk '{ print $1 }' "$results/$1" | median; }
all=$(med run_all)
empty=$(med empty_run)

echo "| 10,000 empty tests | median wall time | / running all 10,000 | over an empty run |"
echo "|---|---|---|---|"
row() {
    awk -v t="$(med "$1")" -v all="$all" -v empty="$empty" -v what="$2" 'BEGIN {
        printf "| %s | %.2f ms | %.3f | %+.2f ms |\n", what, t * 1e3, t / all, (t - empty) * 1e3 }'
}
row run_all "run all of them (-u)"
row list_all "list all of them (--list)"
row list_one "list the one a filter selects (--list -f t5000)"
row run_one "run the one a filter selects (-u -f t5000)"
row empty_run "an empty run (no test registered)"
row registered_only "10,000 tests registered and released, nothing planned (-f :: is refused)"

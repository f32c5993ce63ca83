#!/usr/bin/env bash
# What a test costs in a process of its own (--isolate) against the
# machine's floor: 10,000 empty tests run isolated, on one worker (the
# sequential run) and on WORKERS, beside a bare loop of fork, _exit and
# waitpid (and the same with a pipe that carries one byte) on as many
# threads, and beside the same tests in place. Prints the medians of ROUNDS
# runs, in microseconds per test, and isolated / floor.
#
#   bench/isolation_cost.sh
#
# Environment: CXX (g++), ROUNDS (5), WORKERS (8), the library in
# BUILD (build, as `make build` makes it).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/common.sh
source "$here/common.sh"
rounds=${ROUNDS:-5}
workers=${WORKERS:-8}
library=$root/${BUILD:-build}/src/libtest_t.a
work=$root/build-bench/isolation_cost
mkdir -p "$work"
[ -e "$library" ] || { say "no $library: run make build first"; exit 1; }

"$here/generate.sh" test_t main >"$work/main.cpp"
for part in $(seq 0 19); do "$here/generate.sh" test_t empty "$part"; done >"$work/empty.cpp"
"$cxx" -std=c++17 -O2 -I"$root/include" -I"$here" -o "$work/empty" "$work/main.cpp" \
    "$work/empty.cpp" "$library" -pthread
"$cxx" -std=c++17 -O2 -o "$work/floor" "$here/fork_wait_floor.cpp" -pthread

# per_test COMMAND...: microseconds per test of one run, the report to a file.
per_test() {
    local start end
    start=$(date +%s%N)
    "$@" >"$work/report.txt"
    end=$(date +%s%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f\n", (e - s) / 1000 / 10000 }'
}

for _ in $(seq "$rounds"); do
    per_test "$work/empty" -u >>"$results/in_place_1"
    per_test "$work/empty" -u --isolate >>"$results/isolated_1"
    "$work/floor" 10000 1 0 >>"$results/floor_1"
    "$work/floor" 10000 1 1 >>"$results/pipe_1"
    per_test "$work/empty" -u -p "$workers" >>"$results/in_place_n"
    per_test "$work/empty" -u -p "$workers" --isolate >>"$results/isolated_n"
    "$work/floor" 10000 "$workers" 0 >>"$results/floor_n"
    "$work/floor" 10000 "$workers" 1 >>"$results/pipe_n"
done

m() { median <"$results/$1"; }
echo "| 10,000 empty tests, µs per test | 1 worker | $workers workers |"
echo "|---|---|---|"
echo "| in place | $(m in_place_1) | $(m in_place_n) |"
echo "| --isolate | $(m isolated_1) | $(m isolated_n) |"
echo "| fork + _exit + waitpid | $(m floor_1) | $(m floor_n) |"
echo "| the same with a one-byte pipe | $(m pipe_1) | $(m pipe_n) |"
awk -v a="$(m isolated_1)" -v b="$(m floor_1)" -v c="$(m isolated_n)" -v d="$(m floor_n)" \
    'BEGIN { printf "| --isolate / fork + _exit + waitpid | %.2f | %.2f |\n", a / b, c / d }'

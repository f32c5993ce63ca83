#!/usr/bin/env bash
# What a passing check of each kind costs beside a passing EXPECT_EQ: one
# program, one test per kind, each making COUNT passing checks of its kind in
# a loop (with its pass line, output to /dev/null). The test's own elapsed
# time in the report, over COUNT, is the cost of one check; the loop's own
# cost is the `empty loop` row. Prints the medians of ROUNDS runs, in ns, as
# C++ (-O2) with the ratio to EXPECT_EQ.
#
#   bench/check_cost.sh
#
# Environment: CXX (g++), ROUNDS (11), COUNT (1000000), JOBS (4).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
cxx=${CXX:-g++}
rounds=${ROUNDS:-11}
count=${COUNT:-1000000}
jobs=${JOBS:-4}
work=$root/build-bench/check_cost
mkdir -p "$work"
results=$(mktemp -d "${TMPDIR:-/dev/shm}/check_cost.XXXX")
trap 'rm -rf "$results"' EXIT

echo "Building the library and the program" >&2
cmake -S "$root" -B "$work/library" -DCMAKE_BUILD_TYPE=Release -DTEST_T_BUILD_TESTS=OFF >/dev/null
cmake --build "$work/library" --target test_t -j "$jobs" >/dev/null

# name|the check, made with i and the volatile `offset`, which keep the
# compiler from deciding it ahead; what stands before `@` runs once, before
# the loop
kinds=(
    'warm-up (not shown)|EXPECT_EQ(TYPE_INT, i, i + offset)'
    'empty loop|(void)0'
    'EXPECT_EQ|EXPECT_EQ(TYPE_INT, i, i + offset)'
    'EXPECT_EQ_MSG|EXPECT_EQ_MSG(TYPE_INT, i, i + offset, "case %d", i)'
    'EXPECT_EQ << message|EXPECT_EQ(TYPE_INT, i, i + offset) << "case " << i'
    'EXPECT_EQ under a TEST_INFO|TEST_INFO("row %d", offset)@EXPECT_EQ(TYPE_INT, i, i + offset)'
    'EXPECT_NEAR|EXPECT_NEAR(TYPE_DOUBLE, i, i + offset, 0.5)'
    'EXPECT_FLOAT_EQ|EXPECT_FLOAT_EQ((float)i, (float)(i + offset))'
    'EXPECT_DOUBLE_EQ|EXPECT_DOUBLE_EQ(i, i + offset)'
    'EXPECT_NULL|EXPECT_NULL(offset ? &i : NULL)'
    'EXPECT_NOT_NULL|EXPECT_NOT_NULL(&i + offset)'
    'EXPECT_PTR_EQ|EXPECT_PTR_EQ(&i, &i + offset)'
    'EXPECT_PTR_NE|EXPECT_PTR_NE(&i, &i + offset + 1)'
    'EXPECT_EQ in a TEST_F body|EXPECT_EQ(TYPE_INT, i, i + offset + fixture->zero)'
)
{
    echo '#include "test_t.h"'
    echo 'volatile int offset = 0;'
    echo 'struct zeroed { int zero; };'
    echo 'void zeroed_set_up(zeroed *) {}'
    echo 'void zeroed_tear_down(zeroed *) {}'
    n=0
    for kind in "${kinds[@]}"; do
        check=${kind#*|}
        if [[ $check == *fixture* ]]; then echo "TEST_F(zeroed, kind$n) {"; else echo "TEST(kind$n) {"; fi
        if [[ $check == *@* ]]; then echo "    ${check%%@*};"; fi
        echo "    for (int i = 0; i < $count; ++i) { ${check#*@}; }"
        echo "}"
        n=$((n + 1))
    done
    echo 'int main(int argc, char **argv) { run_all_tests_args(argc, argv); return 0; }'
} >"$work/checks.cpp"
"$cxx" -std=c++17 -O2 -I"$root/include" -o "$work/checks" "$work/checks.cpp" \
    "$work/library/src/libtest_t.a" -pthread

echo "Running $rounds rounds" >&2
for round in $(seq "$rounds"); do
    "$work/checks" -u -t ns >"$results/report"
    sed -n 's/^===== DONE .*(kind\([0-9]*\)): test N. [0-9]*| (\([0-9.]*\) ns)$/\1 \2/p;
        s/^===== DONE .*, kind\([0-9]*\)): test N. [0-9]*| (\([0-9.]*\) ns)$/\1 \2/p' "$results/report" >>"$results/times"
done

median_of() {
    awk -v k="$1" '$1 == k { print $2 }' "$results/times" | sort -g |
        awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
loop=$(median_of 1)
eq=$(median_of 2)
echo
echo "Machine: $(nproc) cores, $("$cxx" --version | head -1); medians of $rounds runs of $count checks each."
echo
echo "| passing check | ns per check | ratio to EXPECT_EQ |"
echo "|---|---|---|"
n=0
for kind in "${kinds[@]}"; do
    name=${kind%%|*}
    n=$((n + 1))
    [ "$n" -gt 1 ] || continue
    awk -v name="$name" -v t="$(median_of $((n - 1)))" -v loop="$loop" -v eq="$eq" -v c="$count" \
        -v n="$((n - 1))" 'BEGIN { per = (n == 1 ? t : t - loop) / c; base = (eq - loop) / c;
            printf "| %s | %.1f | %s |\n", name, per, n == 1 ? "" : sprintf("%.2f", per / base) }'
done

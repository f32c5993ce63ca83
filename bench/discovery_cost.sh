#!/usr/bin/env bash
# What one ctest test per test costs: a program of 500 tests of 1 ms each,
# registered with test_t_discover_tests, against the same tests written for
# GoogleTest and registered with CMake's gtest_discover_tests, each run as
# `ctest -j 8`. Prints the medians of the whole ctest run and the ratio.
#
#   bench/discovery_cost.sh
#
# Environment: ROUNDS (11), TESTS (500), JOBS (4, for the build).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/common.sh
source "$here/common.sh"
rounds=${ROUNDS:-11}
tests=${TESTS:-500}
work=$root/build-bench/discovery_cost
rm -rf "$work"
mkdir -p "$work/project"

# Both programs sleep 1 ms in every test and check one thing.
{
    echo '#include "test_t.h"'
    echo '#include <time.h>'
    for i in $(seq 1 "$tests"); do
        echo "TEST(t$i) { struct timespec d = {0, 1000000}; nanosleep(&d, NULL); EXPECT_TRUE(1); }"
    done
} >"$work/project/with_test_t.c"
{
    echo '#include <gtest/gtest.h>'
    echo '#include <chrono>'
    echo '#include <thread>'
    for i in $(seq 1 "$tests"); do
        echo "TEST(s, t$i) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); EXPECT_TRUE(true); }"
    done
} >"$work/project/with_gtest.cpp"
cat >"$work/project/CMakeLists.txt" <<END
cmake_minimum_required(VERSION 3.16)
project(discovery_cost C CXX)
enable_testing()
add_subdirectory("$root" test_t)
find_package(GTest REQUIRED)
include(GoogleTest)
add_executable(with_test_t with_test_t.c)
target_link_libraries(with_test_t PRIVATE test_t::main)
test_t_discover_tests(with_test_t EXTRA_ARGS -u)
add_executable(with_gtest with_gtest.cpp)
target_link_libraries(with_gtest PRIVATE GTest::gtest_main)
gtest_discover_tests(with_gtest)
END

say "Building the two programs of $tests tests"
cmake -S "$work/project" -B "$work/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/build" -j "$jobs" >/dev/null

# run_ctest REGEX: seconds of one ctest -j 8 over the tests that REGEX picks.
run_ctest() {
    local start end
    start=$(date +%s.%N)
    ctest --test-dir "$work/build" -j 8 -R "$1" >/dev/null || true
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

say "Running each $rounds times, in turn"
for _ in $(seq 1 "$rounds"); do
    run_ctest '^t[0-9]+$' >>"$results/test_t"
    run_ctest '^s\.' >>"$results/gtest"
done
t=$(median <"$results/test_t")
g=$(median <"$results/gtest")
printf '| %s tests of 1 ms, ctest -j 8 | test_t_discover_tests | gtest_discover_tests | ratio |\n' "$tests"
printf '|---|---|---|---|\n'
awk -v t="$t" -v g="$g" -v n="$tests" 'BEGIN {
    printf "| whole run | %.3f s | %.3f s | %.2f |\n", t, g, t / g
    printf "| per test | %.2f ms | %.2f ms | |\n", t * 1000 / n, g * 1000 / n
}'

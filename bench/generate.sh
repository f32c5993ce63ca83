#!/usr/bin/env bash
# Writes one workload's test file for one framework to standard output:
#   generate.sh FRAMEWORK WORKLOAD [PART]
# FRAMEWORK: test_t, gtest, doctest or catch2.
# WORKLOAD:
#   main      the program's main, in a file of its own for every framework
#   one       one test with one integer equality assertion
#   thousand  100 tests of 10 integer equality assertions each
#   empty     500 empty tests, numbered from PART x 500 (20 parts make the
#             10,000 empty tests; one file of 10,000 takes the other
#             frameworks many minutes to compile)
#   loop      one test with COUNT passing integer equality assertions in a loop
#             (COUNT is defined on the compiler's command line)
#   burn      200 tests that each burn 10 ms of processor time
#   short     2,000 tests that each burn 100 µs of processor time
#   milli     1,000 tests that each burn 1 ms of processor time
#   junit     (test_t only) the program whose report test_t_junit converts:
#             1,000 tests of COUNT passing expectations each, the first 30
#             times as many (its text is the report's largest, about 15 MB
#             for COUNT=11000), every 50th test writing text to escape and
#             failing an expectation
# The frameworks differ only in the spellings below; every workload is written
# once over them.
set -euo pipefail

framework=$1
workload=$2
part=${3:-0}

prologue() {
    case $framework in
    test_t) echo '#include "test_t.h"' ;;
    gtest) echo '#include <gtest/gtest.h>' ;;
    doctest) echo '#include <doctest/doctest.h>' ;;
    catch2) echo '#include <catch2/catch.hpp>' ;;
    esac
}

# The opening of a test, without the line break.
open_test() {
    case $framework in
    test_t) printf 'TEST(%s) {' "$1" ;;
    gtest) printf 'TEST(Bench, %s) {' "$1" ;;
    doctest | catch2) printf 'TEST_CASE("%s") {' "$1" ;;
    esac
}

check_eq() {
    case $framework in
    test_t) echo "    EXPECT_EQ(TYPE_INT, $1, $2);" ;;
    gtest) echo "    EXPECT_EQ($1, $2);" ;;
    doctest | catch2) echo "    CHECK($1 == $2);" ;;
    esac
}

# Every framework gets its main from a file of its own, so that the timed
# files hold nothing but tests; doctest and Catch2 make theirs from the header.
if [ "$workload" = main ]; then
    case $framework in
    test_t)
        prologue
        echo 'int main(int argc, char **argv) { run_all_tests_args(argc, argv); return 0; }'
        ;;
    gtest)
        prologue
        echo 'int main(int argc, char **argv) {'
        echo '    testing::InitGoogleTest(&argc, argv);'
        echo '    return RUN_ALL_TESTS();'
        echo '}'
        ;;
    doctest)
        echo '#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN'
        prologue
        ;;
    catch2)
        echo '#define CATCH_CONFIG_MAIN'
        prologue
        ;;
    esac
    exit 0
fi

prologue
case $workload in
one)
    open_test one
    echo
    check_eq 1 1
    echo "}"
    ;;
thousand)
    for t in $(seq 0 99); do
        open_test "t$t"
        echo
        for a in $(seq 0 9); do check_eq "$a" "$a"; done
        echo "}"
    done
    ;;
empty)
    for t in $(seq $((part * 500)) $((part * 500 + 499))); do
        open_test "t$t"
        echo " }"
    done
    ;;
loop)
    # The offset is read anew each time, so that no comparison can be made
    # at compile time or hoisted out of the loop.
    echo 'volatile int bench_offset = 0;'
    open_test loop
    echo
    echo '    for (int i = 0; i < COUNT; ++i) {'
    check_eq i "i + bench_offset"
    echo '    }'
    echo '}'
    ;;
burn)
    echo '#include "burn.h"'
    for t in $(seq 0 199); do
        open_test "burn_$t"
        echo " bench_burn_ms(10); }"
    done
    ;;
short | milli)
    echo '#include "burn.h"'
    if [ "$workload" = short ]; then tests=1999 burn=100; else tests=999 burn=1000; fi
    for t in $(seq 0 "$tests"); do
        open_test "burn_$t"
        echo " bench_burn_us($burn); }"
    done
    ;;
junit)
    echo '#include <stdio.h>'
    echo 'volatile int bench_offset = 0;'
    for t in $(seq 0 999); do
        open_test "j$t"
        echo
        echo "    for (int i = 0; i < COUNT * $([ "$t" = 0 ] && echo 30 || echo 1); ++i) {"
        check_eq i "i + bench_offset"
        echo '    }'
        if [ $((t % 50)) = 49 ]; then
            echo "    printf(\"<output> & \\\"quotes\\\" of test $t\\n\");"
            check_eq 1 "2 + bench_offset"
        fi
        echo '}'
    done
    ;;
*)
    echo "generate.sh: unknown workload $workload" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# What the headers cost a test file, before and after a change: the one-test
# file of make bench (bench/generate.sh test_t one) compiled with g++ -O0 -c
# against the include/ of BEFORE and of AFTER, beside doctest's one-test file
# and three floors: an empty file, <stdio.h> with one empty function (the
# first function of a file sets up the compiler's back end), and
# test_t_core.h with one empty function (AFTER's: FILE, the thread types and
# every declaration that test_t.h must give, without the macros). The files
# are compiled in turn, round after
# round. Prints the instructions that callgrind counts in cc1plus (a figure
# the machine's load does not move) and the median processor time of the
# compiles (bench/timed's third column), each with its ratio to doctest (for
# the times, the median of each round's ratio).
#
#   bench/compile_cost.sh [BEFORE [AFTER]]
#
# BEFORE defaults to main; AFTER, a revision too, defaults to this working
# tree.
#
# Environment: CXX (g++), ROUNDS (21), INSTRUCTIONS (1; 0 skips callgrind).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/common.sh
source "$here/common.sh"
before=${1:-main}
after=${2:-}
rounds=${ROUNDS:-21}
work=$root/build-bench/compile_cost
mkdir -p "$work"

tree_of before "$before" include
after_include=$root/include
if [ -n "$after" ]; then
    tree_of after "$after" include
    after_include=$work/after-tree/include
fi
"$cxx" -O2 -o "$work/timed" "$here/timed.cpp"

"$here/generate.sh" test_t one >"$work/one.cpp"
"$here/generate.sh" doctest one >"$work/doctest-one.cpp"
: >"$work/empty.cpp"
printf '#include <stdio.h>\nvoid f(void) {}\n' >"$work/stdio.cpp"
printf '#include "test_t_core.h"\nvoid f(void) {}\n' >"$work/core.cpp"

# name|file|include folder
cases=(
    "empty file|empty.cpp|$after_include"
    "<stdio.h> + one empty function|stdio.cpp|$after_include"
    "test_t_core.h + one empty function (${after:-this tree})|core.cpp|$after_include"
    "test_t one test, before ($before)|one.cpp|$work/before-tree/include"
    "test_t one test, after (${after:-this tree})|one.cpp|$after_include"
)
if echo '#include <doctest/doctest.h>' | "$cxx" -std=c++17 -x c++ -fsyntax-only - 2>/dev/null; then
    cases+=("doctest one test|doctest-one.cpp|$after_include")
else
    say "doctest is not installed: no ratios"
fi

reference=$((${#cases[@]} - 1))
[[ ${cases[$reference]} == doctest* ]] || reference=

if [ "${INSTRUCTIONS:-1}" = 1 ]; then
    # cc1plus's instructions, in millions: the driver and the assembler are
    # not counted.
    instructions() {
        local folder
        folder=$(mktemp -d "$results/callgrind.XXXX")
        valgrind --tool=callgrind --trace-children=yes --callgrind-out-file="$folder/%p" \
            "$cxx" -std=c++17 -O0 -I"$2" -c "$work/$1" -o "$work/out.o" 2>&1 |
            awk '/Command:/ { c = ($3 ~ /cc1plus$/) } /Collected :/ && c { print $NF / 1e6 }'
    }
    for i in "${!cases[@]}"; do
        IFS='|' read -r _ file include <<<"${cases[$i]}"
        instructions "$file" "$include" >"$results/instructions-$i"
    done
    reference_instructions=1
    [ -n "$reference" ] && reference_instructions=$(cat "$results/instructions-$reference")
    echo "| file | cc1plus instructions | / doctest |"
    echo "|---|---|---|"
    for i in "${!cases[@]}"; do
        IFS='|' read -r name _ <<<"${cases[$i]}"
        awk -v name="$name" -v m="$(cat "$results/instructions-$i")" \
            -v r="$reference_instructions" -v has="${reference:+1}" \
            'BEGIN { printf "| %s | %.1f M | %s |\n", name, m, has ? sprintf("%.3f", m / r) : "" }'
    done
    echo
fi

say "Compiling ($rounds rounds, the files in turn)"
for _ in $(seq "$rounds"); do
    for i in "${!cases[@]}"; do
        IFS='|' read -r _ file include <<<"${cases[$i]}"
        "$work/timed" "$cxx" -std=c++17 -O0 -I"$include" -c "$work/$file" -o "$work/out.o" |
            awk '{ print $3 * 1000 }' >>"$results/time-$i"
    done
done

echo "| file | processor time, ms (median of $rounds) | / doctest (median of the rounds' ratios) |"
echo "|---|---|---|"
for i in "${!cases[@]}"; do
    IFS='|' read -r name _ <<<"${cases[$i]}"
    ratio=
    if [ -n "$reference" ]; then
        ratio=$(paste "$results/time-$i" "$results/time-$reference" | awk '{ print $1 / $2 }' |
            median)
        ratio=$(printf '%.3f' "$ratio")
    fi
    printf '| %s | %.1f | %s |\n' "$name" "$(median <"$results/time-$i")" "$ratio"
done

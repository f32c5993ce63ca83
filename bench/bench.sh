#!/usr/bin/env bash
# Measures test_t beside GoogleTest, doctest and Catch2 on the same workloads,
# built with the same compiler and flags, and prints Markdown tables of the
# medians and of the ratios test_t / other. Each round runs every framework
# once, so that the frameworks alternate and share the machine's moods.
#
#   bench/bench.sh        (or make bench)
#
# Every row that has a target is a ratio to a reference measured in the same
# round, beside it; the row's figure is the median of the rounds' ratios, so
# that the machine's moods (the absolute times move by up to 2x on a shared
# machine) fall on both sides of it alike.
#
# Environment: CXX (g++), ROUNDS (5: compiles and parallel runs), RUN_ROUNDS
# (11: the short runs of 3 and 4), IS_GOOD_ROUNDS (3), JUNIT_ROUNDS (3), JOBS
# (4, parallel compiles while building the programs).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/common.sh
source "$here/common.sh"
rounds=${ROUNDS:-5}
run_rounds=${RUN_ROUNDS:-11}
is_good_rounds=${IS_GOOD_ROUNDS:-3}
junit_rounds=${JUNIT_ROUNDS:-3}
cores=$(nproc)
frameworks=(test_t gtest doctest catch2)

# Programs and objects are kept between runs and rebuilt when their inputs
# change; measurements are not.
build=$root/build-bench
out=$build/workloads
mkdir -p "$out"

flags=(-std=c++17 -I"$root/include" -I"$here")

# ---- Building ----------------------------------------------------------------

# Writes the generated file only when its text changed, so that make-like
# time stamps stay meaningful.
generate() {
    local file=$1
    shift
    "$here/generate.sh" "$@" >"$file.new"
    if cmp -s "$file.new" "$file"; then rm "$file.new"; else mv "$file.new" "$file"; fi
}

# outdated TARGET INPUTS...: true when TARGET is missing or older than an input.
outdated() {
    local target=$1 input
    shift
    [ -e "$target" ] || return 0
    for input in "$@"; do [ "$input" -nt "$target" ] && return 0; done
    return 1
}

framework_library() {
    case $1 in
    test_t) echo "$build/src/libtest_t.a" ;;
    gtest) echo "-lgtest" ;;
    *) ;;
    esac
}

# The headers of ours that a framework's objects depend on (the other
# frameworks' come with their packages).
headers() {
    echo "$here/burn.h"
    [ "$1" != test_t ] ||
        echo "$root/include/test_t.h" "$root/include/test_t_core.h" "$root/include/tools_t.h"
}

# object_of SOURCE DEFINE: the object of SOURCE compiled with DEFINE (or none).
object_of() {
    local define=${2//[^A-Za-z0-9]/_}
    echo "${1%.cpp}${define:+-$define}.o"
}

# Waits until fewer than $jobs compiles run in the background.
throttle() {
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
}

declare -A queued
# compile_objects FRAMEWORK NAME DEFINE SOURCES...: starts the compiles that
# the program needs, in the background; the framework's main is built once.
compile_objects() {
    local framework=$1 define=$3 source object
    shift 3
    local main=$out/$framework-main.cpp
    for source in "$main" "$@"; do
        local with=()
        [ "$source" != "$main" ] && [ -n "$define" ] && with=("$define")
        object=$(object_of "$source" "${with[0]:-}")
        [ -n "${queued[$object]:-}" ] && continue
        queued[$object]=1
        if outdated "$object" "$source" $(headers "$framework"); then
            throttle
            "$cxx" "${flags[@]}" -O2 "${with[@]}" -c "$source" -o "$object" &
        fi
    done
}

# link_program FRAMEWORK NAME DEFINE SOURCES...: $out/FRAMEWORK-NAME.
link_program() {
    local framework=$1 name=$2 define=$3 source
    shift 3
    local objects=("$(object_of "$out/$framework-main.cpp" "")")
    for source in "$@"; do objects+=("$(object_of "$source" "$define")"); done
    local binary=$out/$framework-$name
    # shellcheck disable=SC2046 # the library is nothing or one word
    if outdated "$binary" "${objects[@]}" "$build/src/libtest_t.a"; then
        "$cxx" -o "$binary" "${objects[@]}" $(framework_library "$framework") -pthread
    fi
}

# each_program ACTION: ACTION FRAMEWORK NAME DEFINE SOURCES... for every
# program of the benchmark, all built at -O2.
each_program() {
    local framework part
    for framework in "${frameworks[@]}"; do
        local parts=()
        for part in $(seq 0 19); do parts+=("$out/$framework-empty$part.cpp"); done
        "$1" "$framework" empty "" "${parts[@]}"
        "$1" "$framework" loop -DCOUNT=1000000 "$out/$framework-loop.cpp"
        "$1" "$framework" loop0 -DCOUNT=0 "$out/$framework-loop.cpp"
        "$1" "$framework" burn "" "$out/$framework-burn.cpp"
    done
    "$1" test_t short "" "$out/test_t-short.cpp"
    "$1" test_t milli "" "$out/test_t-milli.cpp"
    "$1" test_t junit -DCOUNT=11000 "$out/test_t-junit.cpp"
}

generate_sources() {
    local framework=$1 workload part
    for workload in main one thousand loop burn; do
        generate "$out/$framework-$workload.cpp" "$framework" "$workload"
    done
    for part in $(seq 0 19); do
        generate "$out/$framework-empty$part.cpp" "$framework" empty "$part"
    done
    if [ "$framework" = test_t ]; then
        for workload in short milli junit; do
            generate "$out/$framework-$workload.cpp" "$framework" "$workload"
        done
    fi
}

say "Building test_t and is_good (Release) in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTEST_T_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --target test_t is_good test_t_junit -j "$jobs" >/dev/null
"$cxx" -O2 -o "$out/timed" "$here/timed.cpp"
timed=$out/timed
for count in 1000000 0; do
    "$cxx" "${flags[@]}" -O2 -DCOUNT=$count -o "$out/floor-$count" "$here/pass_line_floor.cpp"
done
"$cxx" "${flags[@]}" -O2 -o "$out/shared-stream-floor" "$here/shared_stream_floor.cpp" -pthread
for t in $(seq 0 1999); do echo "BENCH_TEST($t)"; done >"$out/fixed_cost_tests.h"
"$cxx" "${flags[@]}" -I"$out" -O2 -o "$out/fixed-cost" "$here/fixed_cost.cpp" "$build/src/libtest_t.a" -pthread

say "Building the workloads of every framework (slow the first time)"
for framework in "${frameworks[@]}"; do generate_sources "$framework"; done
each_program compile_objects
wait
each_program link_program

# GoogleTest's users run one process per test through ctest.
mkdir -p "$out/ctest"
for t in $(seq 0 199); do
    echo "add_test(burn_$t \"$out/gtest-burn\" \"--gtest_filter=Bench.burn_$t\")"
done >"$out/ctest/CTestTestfile.cmake"

# ---- Measuring ---------------------------------------------------------------

# The median of column COLUMN (1 wall seconds, 2 peak KiB, 3 processor
# seconds) of a result file.
med() { awk -v c="${2:-1}" '{ print $c }' "$results/$1" | median; }

# measure KEY COMMAND...: one run of COMMAND, output to /dev/null, in a fresh
# folder of its own (parallel runs leave log files).
measure() {
    local key=$1 folder
    shift
    folder=$(mktemp -d "$results/run.XXXX")
    (cd "$folder" && "$timed" "$@") >>"$results/$key"
    rm -rf "$folder"
}

say "1, 2: compile times ($rounds rounds)"
: >"$out/empty-file.cpp"
for round in $(seq "$rounds"); do
    # The compiler's own floor: a file with nothing in it.
    measure compile-empty-O0 "$cxx" "${flags[@]}" -O0 -c "$out/empty-file.cpp" -o "$results/compile.o"
    for framework in "${frameworks[@]}"; do
        for case in "one 0" "thousand 0" "thousand 2"; do
            set -- $case
            measure "compile-$1-O$2-$framework" "$cxx" "${flags[@]}" "-O$2" -c \
                "$out/$framework-$1.cpp" -o "$results/compile.o"
        done
    done
done

say "3, 4: 10,000 empty tests, 1,000,000 passing assertions and their floor ($run_rounds rounds)"
for round in $(seq "$run_rounds"); do
    for framework in "${frameworks[@]}"; do
        for name in empty loop loop0; do
            measure "run-$name-$framework" "$out/$framework-$name"
        done
    done
    measure floor-1000000 "$out/floor-1000000"
    measure floor-0 "$out/floor-0"
    measure empty-sequential "$out/test_t-empty"
    measure empty-p8 "$out/test_t-empty" -p 8 -r
    measure shared-stream-1 "$out/shared-stream-floor" 1
    measure shared-stream-8 "$out/shared-stream-floor" 8
done

workers=()
for n in 1 2 4 8; do [ "$n" -le "$cores" ] && workers+=("$n"); done
say "5: parallel runs with ${workers[*]} workers"
for round in $(seq "$rounds"); do
    for n in "${workers[@]}"; do
        measure "burn-test_t-$n" "$out/test_t-burn" -p "$n" -r
        measure "burn-ctest-$n" ctest --test-dir "$out/ctest" -j "$n"
        measure "empty-parallel-$n" "$out/test_t-empty" -p "$n" -r
    done
done

say "5: short tests on 8 workers, and the same tests in 8 processes ($rounds rounds)"
for round in $(seq "$rounds"); do
    for workload in short milli; do
        measure "$workload-p1" "$out/test_t-$workload" -p 1
        measure "$workload-p8" "$out/test_t-$workload" -p 8
        measure "$workload-p1-ordered" "$out/test_t-$workload" -p 1 -o -r
        measure "$workload-p8-ordered" "$out/test_t-$workload" -p 8 -o -r
        measure "$workload-sequential" "$out/test_t-$workload"
        measure "$workload-shards8" "$timed" -n 8 "$out/test_t-$workload"
    done
    # The floors of the short tests: the bare pool, and the pool with what
    # any run must do beside its tests (the registered tests, the logs).
    for work in "" logs; do
        measure "short-floor$work-p1" "$out/shared-stream-floor" 1 2000 100 ${work:+"$work"}
        measure "short-floor$work-p8" "$out/shared-stream-floor" 8 2000 100 ${work:+"$work"}
    done
done

say "5: where a parallel run's time goes ($rounds rounds)"
for round in $(seq "$rounds"); do
    for run in "-p 1" "-p 8" "-p 8 -o -r"; do
        folder=$(mktemp -d "$results/run.XXXX")
        # shellcheck disable=SC2086 # the options are words
        (cd "$folder" && "$out/fixed-cost" $run 2>>"$results/fixed-cost-${run// /}" >/dev/null)
        rm -rf "$folder"
    done
done

say "6: is_good ($is_good_rounds rounds)"
is_good_runs=("" "-p 2" "-p 4" "-p 9" "-p 21")
for round in $(seq "$is_good_rounds"); do
    for i in "${!is_good_runs[@]}"; do
        folder=$(mktemp -d "$results/run.XXXX")
        # shellcheck disable=SC2086 # the options are words
        (cd "$folder" && "$timed" -o report "$build/is_good" -u -t ms -r ${is_good_runs[$i]}) \
            >>"$results/is_good-$i"
        # The floor of this very run: its longest test, or all its tests'
        # time spread evenly over its workers.
        grep '===== DONE' "$folder/report" | sed -n 's/.*(\([0-9.]*\) ms).*/\1/p' |
            awk -v n="${is_good_runs[$i]#-p }" '
                { total += $1; if ($1 > longest) longest = $1 }
                END { n = n + 0 ? n : 1; floor = total / n; print (longest > floor ? longest : floor) / 1000 }' \
                >>"$results/is_good-floor-$i"
        rm -rf "$folder"
    done
done

say "7: test_t_junit on a generated report ($junit_rounds rounds)"
report=$build/junit-report.txt
"$out/test_t-junit" -u >"$report" || true
report_mb=$(awk -v b="$(stat -c %s "$report")" 'BEGIN { print b / 1e6 }')
converter=$build/src/junit/test_t_junit
for round in $(seq "$junit_rounds"); do
    measure junit-file sh -c '"$1" <"$2"' sh "$converter" "$report"
    measure junit-pipe sh -c 'cat "$2" | "$1"' sh "$converter" "$report"
done
rm -f "$report"

# ---- Reporting ---------------------------------------------------------------

# ratio A B: A / B with two decimals.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "n/a" }'; }
# scaled VALUE FACTOR FORMAT
scaled() { awk -v v="$1" -v f="$2" -v fmt="$3" 'BEGIN { printf fmt, v * f }'; }

# row LABEL FORMAT FACTOR VALUES...: one value per framework, in the order of
# $frameworks, then test_t's ratio to each of the others.
row() {
    local label=$1 format=$2 factor=$3 line
    shift 3
    local values=("$@")
    line="| $label |"
    for value in "${values[@]}"; do line+=" $(scaled "$value" "$factor" "$format") |"; done
    for value in "${values[@]:1}"; do line+=" $(ratio "${values[0]}" "$value") |"; done
    echo "$line"
}

# values FUNCTION ARGS...: FUNCTION ARGS FRAMEWORK for every framework.
values() { for framework in "${frameworks[@]}"; do "$@" "$framework"; done; }
key_median() { med "$1-$2"; }
peak_median() { med "$1-$2" 2; }

per_assertion() { # seconds per assertion, the program's start and its one test taken away
    awk -v a="$(med "run-loop-$1")" -v b="$(med "run-loop0-$1")" 'BEGIN { print (a - b) / 1e6 }'
}

echo
echo "Machine: $(nproc) cores, $(uname -m), $("$cxx" --version | head -1); medians of $rounds rounds" \
    "($run_rounds for the runs of 3 and 4, $is_good_rounds for is_good)."
echo
echo "| workload | test_t | GoogleTest | doctest | Catch2 | test_t / GoogleTest | test_t / doctest | test_t / Catch2 |"
echo "|---|---|---|---|---|---|---|---|"
row "1. one test, one assertion, compile -O0" "%.3f s" 1 $(values key_median compile-one-O0)
row "2. 100 tests x 10 assertions, compile -O0" "%.2f s" 1 $(values key_median compile-thousand-O0)
row "2. 100 tests x 10 assertions, compile -O2" "%.2f s" 1 $(values key_median compile-thousand-O2)
row "3. 10,000 empty tests, run" "%.2f µs/test" 100 $(values key_median run-empty)
row "3. 10,000 empty tests, peak memory" "%.1f MB" 0.001024 $(values peak_median run-empty)
row "4. passing assertion, run -O2" "%.1f ns" 1e9 $(values per_assertion)

echo
echo "| workers | test_t wall | test_t efficiency | GoogleTest via ctest -j wall | ctest efficiency | test_t, 10,000 empty tests |"
echo "|---|---|---|---|---|---|"
# wall_and_efficiency RUNNER N: the median wall time with N workers and
# wall(1) / (N x wall(N)).
wall_and_efficiency() {
    local wall
    wall=$(med "burn-$1-$2")
    echo "$(scaled "$wall" 1 "%.3f s") | $(awk -v one="$(med "burn-$1-1")" -v wall="$wall" -v n="$2" \
        'BEGIN { printf "%.3f", one / (n * wall) }')"
}
for n in "${workers[@]}"; do
    echo "| $n | $(wall_and_efficiency test_t "$n") | $(wall_and_efficiency ctest "$n") |" \
        "$(scaled "$(med "empty-parallel-$n")" 100 "%.2f µs/test") |"
done

echo
echo "| is_good | wall | floor of the run | wall / floor |"
echo "|---|---|---|---|"
for i in "${!is_good_runs[@]}"; do
    wall=$(med "is_good-$i")
    floor=$(med "is_good-floor-$i")
    echo "| ${is_good_runs[$i]:-sequential} | $(scaled "$wall" 1 "%.2f s") | $(scaled "$floor" 1 "%.2f s") | $(ratio "$wall" "$floor") |"
done

echo
per_test=$(awk -v a="$(med run-empty-test_t)" -v b="$(med run-loop0-test_t)" 'BEGIN { print (a - b) / 9999 }')
echo "test_t alone: a passing EXPECT_EQ with its pass line costs $(scaled "$(per_assertion test_t)" 1e9 "%.1f ns");" \
    "an empty test in a sequential run costs $(scaled "$per_test" 1e6 "%.2f µs") with its three lines" \
    "(the program's start taken away)."

# per_round FORMULA KEY...: the median over the rounds of FORMULA, an awk
# expression of $1, $2, ...: the wall times of the KEYs in one round (their
# processor times with COLUMN=3).
per_round() {
    local formula=$1 key i=0 column=${COLUMN:-1}
    shift
    local files=()
    for key in "$@"; do
        awk -v c="$column" '{ print $c }' "$results/$key" >"$results/column.$i"
        files+=("$results/column.$i")
        i=$((i + 1))
    done
    paste -d ' ' "${files[@]}" | awk "{ print $formula }" | median
}

# target_row LABEL VALUE FORMAT REFERENCE TARGET_TEXT TEST: TEST is an awk
# condition on v, the row's value.
target_row() {
    local met
    met=$(awk -v v="$2" "BEGIN { print ($6) ? \"yes\" : \"no\" }")
    echo "| $1 | $(scaled "$2" 1 "$3") | $4 | $5 | $met |"
}

efficiency() { per_round '$1 / (8 * $2)' "$1-p1$2" "$1-p8$2"; }
ceiling() { per_round '$1 / (8 * $2)' "$1-sequential" "$1-shards8"; }
pool_floor() { per_round '$1 / (8 * $2)' "short-floor$1-p1" "short-floor$1-p8"; }
junit_peak_mb() { awk -v k="$(med "junit-$1" 2)" 'BEGIN { print k / 1024 }'; }
junit_throughput() { awk -v mb="$report_mb" -v s="$(med "junit-$1")" 'BEGIN { print mb / s }'; }

echo
echo "The rows with a target: each a ratio to its reference measured in the same round, median of the rounds."
echo
echo "| row | measured | reference, measured beside it | target | met |"
echo "|---|---|---|---|---|"
for workload in short milli; do
    if [ "$workload" = short ]; then what="2,000 tests of 100 µs"; goal=0.90; else what="1,000 tests of 1 ms"; goal=0.95; fi
    for ordered in "" "-ordered"; do
        floors=""
        if [ "$workload" = short ]; then
            floors="; floors: a bare pool $(scaled "$(pool_floor "")" 1 "%.3f"), with a run's logs and registered tests $(scaled "$(pool_floor logs)" 1 "%.3f")"
        fi
        target_row "parallel efficiency, $what, -p 8${ordered:+ -o -r}" "$(efficiency "$workload" "$ordered")" "%.3f" \
            "-p 1; 8 processes, one shard each: $(scaled "$(ceiling "$workload")" 1 "%.3f")$floors" ">= $goal" "v >= $goal"
    done
done
target_row "10,000 empty tests, -p 8 -r / sequential" "$(per_round '$1 / $2' empty-p8 empty-sequential)" "%.2f" \
    "the sequential run; floor: 20,000 such lines from 8 threads / 1 thread: $(per_round '$1 / $2' shared-stream-8 shared-stream-1 | xargs printf "%.2f")" \
    "<= 1.00" "v <= 1.00"
target_row "one test, one assertion, compile -O0, test_t / doctest, wall" \
    "$(per_round '$1 / $2' compile-one-O0-test_t compile-one-O0-doctest)" "%.2f" "doctest" "<= 0.50" "v <= 0.50"
target_row "one test, one assertion, compile -O0, test_t / doctest, processor time" \
    "$(COLUMN=3 per_round '$1 / $2' compile-one-O0-test_t compile-one-O0-doctest)" "%.2f" \
    "doctest; an empty file: $(awk -v e="$(med compile-empty-O0 3)" -v d="$(med compile-one-O0-doctest 3)" 'BEGIN { printf "%.2f", e / d }') x doctest" \
    "<= 0.50" "v <= 0.50"
target_row "passing assertion with its pass line / the floor" \
    "$(per_round '($1 - $2) / ($3 - $4)' run-loop-test_t run-loop0-test_t floor-1000000 floor-0)" "%.2f" \
    "the same line fwritten into the same buffer: $(awk -v a="$(med floor-1000000)" -v b="$(med floor-0)" 'BEGIN { printf "%.1f ns", (a - b) * 1000 }')" \
    "<= 1.50" "v <= 1.50"
target_row "passing assertion with its pass line, test_t / doctest" \
    "$(per_round '($1 - $2) / ($3 - $4)' run-loop-test_t run-loop0-test_t run-loop-doctest run-loop0-doctest)" "%.2f" \
    "doctest's CHECK" "<= 0.50" "v <= 0.50"
for input in file pipe; do
    target_row "test_t_junit, $(scaled "$report_mb" 1 "%.0f") MB report from a $input, peak memory" \
        "$(junit_peak_mb "$input")" "%.1f MB" "largest test about 15 MB" "< 64 MB" "v < 64"
    target_row "test_t_junit, $(scaled "$report_mb" 1 "%.0f") MB report from a $input, throughput" \
        "$(junit_throughput "$input")" "%.0f MB/s" "" ">= 100 MB/s" "v >= 100"
done

echo
echo "Where the time of 2,000 tests of 100 µs goes (bench/fixed_cost.cpp), medians in ms:"
echo
echo "| run | main to the first test | first start to last end | last end to the run's end | the tests' own wall time / workers |"
echo "|---|---|---|---|---|"
for run in "-p 1" "-p 8" "-p 8 -o -r"; do
    key=fixed-cost-${run// /}
    echo "| $run | $(med "$key" 1) | $(med "$key" 2) | $(med "$key" 3) | $(med "$key" 4) |"
done

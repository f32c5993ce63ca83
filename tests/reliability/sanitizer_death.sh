#!/bin/sh
# Runs PROGRAM ARGS... with its standard output in a file, in a build whose
# sanitizer ends the program inside the test "faults"; the report written
# before must be in the file and standard error must name the test.
program=$1
shift
sequential=0
[ $# -eq 0 ] && sequential=1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
"$program" "$@" >report.txt 2>errors.txt
status=$?
fail() {
    echo "$1 (status $status)"
    echo "--- report"; cat report.txt
    echo "--- stderr"; cat errors.txt
    exit 1
}
[ "$status" -ne 0 ] || fail "the program did not fail"
grep -q "line printed before the fault" report.txt || fail "the line before the fault is lost"
grep -q "body of faults" report.txt || fail "the faulting test's own line is lost"
grep -q "test_t: a sanitizer ended the program in .*faults" errors.txt ||
    fail "standard error does not name the test"
if [ "$sequential" = 1 ] && grep -q "body of never_reached" report.txt; then
    fail "a test ran after the fault"
fi
exit 0

# Runs one test_t program for ctest and judges the run by its exit status and
# by the verdict that the framework writes to TEST_T_VERDICT_FILE, never by
# the report, which a test's own output could imitate:
#   sh test_t_run_test.sh [--skip-status=N] PROGRAM [ARGUMENTS...]
# The program's output goes straight to ctest as it is written, so that a run
# that ctest stops at its --timeout keeps its report up to there. The run
# fails when the program ends without a verdict (a crash, a signal, exit()
# before the end of the run, a main that runs no test, a rejected command
# line), when the verdict's status is not 0 (a failed test, a failed
# expectation outside any test, report text that could not be written) or
# when the exit status is not 0. With --skip-status, a run of one test that
# skipped without failing ends with status N, ctest's SKIP_RETURN_CODE.

skip_status=
case $1 in
--skip-status=*)
    skip_status=${1#--skip-status=}
    shift
    ;;
esac
program=$1
shift

# The verdict comes through a pipe on descriptor 3 and the program's own
# output goes past it, on the driver's standard output (descriptor 4 here):
# no file to create or to leave behind when ctest kills the run.
exec 4>&1
verdict=$(
    TEST_T_VERDICT_FILE=/dev/fd/3 "$program" "$@" 3>&1 1>&4 4>&-
    echo "exit $?"
)
exec 4>&-

exit_status= status= tests= failed= skipped= seen=
# The last verdict counts: each run of the process writes one.
while IFS=' ' read -r key value; do
    case $key in
    test_t) [ "$value" = verdict ] && seen=yes status= tests= failed= skipped= ;;
    status) status=$value ;;
    tests) tests=$value ;;
    failed) failed=$value ;;
    skipped) skipped=$value ;;
    exit) exit_status=$value ;;
    esac
done <<END
$verdict
END

name=${program##*/}
fail() {
    echo "test_t: $name $*" >&2
    exit 1
}
if [ -z "$seen" ] || [ -z "$status" ]; then
    fail "ended before the end of its run (exit status $exit_status): no verdict from test_t"
elif [ "$status" != 0 ] && [ "${failed:-0}" != 0 ]; then
    fail "reports $failed failed tests"
elif [ "$status" != 0 ]; then
    fail "failed outside its tests (an expectation outside any test, or report text that could not be written)"
elif [ "$exit_status" != 0 ]; then
    fail "exited with status $exit_status"
elif [ -n "$skip_status" ] && [ "$tests" = 1 ] && [ "$skipped" = 1 ]; then
    exit "$skip_status"
fi
exit 0

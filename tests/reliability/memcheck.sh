#!/bin/sh
# memcheck.sh <program> [arguments...]: runs the program under valgrind's
# memcheck in a scratch folder of its own, its report kept out of the way.
# Fails on any invalid access and on any block lost, definitely or possibly
# (valgrind's own defaults), and with the program's status when it is not 0;
# exits with 77 (a skipped test for ctest) when valgrind is not installed.
command -v valgrind >/dev/null 2>&1 || {
    echo "valgrind is not installed: skipped (make deps installs it)"
    exit 77
}
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
valgrind -q --error-exitcode=99 --leak-check=full "$@" >report.txt

# shellcheck shell=bash
# Sourced first by the scripts of bench/, once they have set `here` (their
# own folder): the project's root, the compiler and the build jobs that the
# environment asks for (CXX, JOBS), a folder for the measurements that goes
# away with the script, and what every script prints and sums up with.

root=$(dirname "$here")
cxx=${CXX:-g++}
jobs=${JOBS:-4}
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

say() { echo "$*" >&2; }

# The median of the numbers on standard input, one a line.
median() {
    sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# callgrind_count COMMAND...: the instructions that COMMAND executes, its
# output to /dev/null; a figure that the machine's load does not move.
callgrind_count() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        awk '/Collected :/ { print $NF }'
}

# tree_of NAME REVISION [PATH...]: REVISION's files (or only PATHs) in
# $work/NAME-tree. Extracted with the time of now, so that a build folder
# sees every change (git archive dates each file at its commit).
tree_of() {
    rm -rf "${work:?}/$1-tree"
    mkdir -p "$work/$1-tree"
    git -C "$root" archive "$2" "${@:3}" | tar -x -m -C "$work/$1-tree"
}

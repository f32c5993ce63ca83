# shellcheck shell=bash
# Sourced by the scripts that compare the library of two revisions: builds
# the Release library of BEFORE in $work/before and of AFTER (a revision, or
# this working tree when empty) in $work/after, sets after_tree to AFTER's
# sources, and builds bench/timed as $work/timed. Needs common.sh, and work,
# before and after set.

# build_library NAME SOURCE_TREE: the Release library in $work/NAME.
build_library() {
    # A build folder made for another tree is made afresh.
    if [ -e "$work/$1/CMakeCache.txt" ] &&
        ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$2" "$work/$1/CMakeCache.txt"; then
        rm -rf "${work:?}/$1"
    fi
    cmake -S "$2" -B "$work/$1" -DCMAKE_BUILD_TYPE=Release -DTEST_T_BUILD_TESTS=OFF >/dev/null
    cmake --build "$work/$1" --target test_t -j "$jobs" >/dev/null
}

say "Building the library of $before and of ${after:-this tree}"
tree_of before "$before"
after_tree=$root
if [ -n "$after" ]; then
    tree_of after "$after"
    after_tree=$work/after-tree
fi
build_library before "$work/before-tree"
build_library after "$after_tree"
"$cxx" -O2 -o "$work/timed" "$here/timed.cpp"

# Builds the consumer programs with plain `cc` and `c++` command lines from
# the flags that pkg-config gives for the installed test_t.pc (and
# test_t_main.pc, for a file without a main), and runs them.
#   cmake -DPC_DIR=<prefix>/lib/pkgconfig -DSOURCES=<folder of consumer.c>
#         -DWORK=<folder> -DVERSION=<project version> -DFLAGS=<extra flags>
#         -P pkg_config_consumer.cmake
include("${CMAKE_CURRENT_LIST_DIR}/steps.cmake")

find_program(PKG_CONFIG pkg-config)
if(NOT PKG_CONFIG)
  # The test's SKIP_REGULAR_EXPRESSION.
  message("SKIPPED: pkg-config is missing; `make deps` installs it (Debian package pkg-config)")
  return()
endif()

set(ENV{PKG_CONFIG_PATH} "${PC_DIR}")
run_step("pkg-config --modversion" "${PKG_CONFIG}" --modversion test_t)
if(NOT step_output STREQUAL "${VERSION}\n")
  message(FATAL_ERROR "test_t.pc gives version '${step_output}', not ${VERSION}")
endif()
run_step("pkg-config" "${PKG_CONFIG}" --cflags --libs test_t)
string(STRIP "${step_output}" pc_flags)
foreach(expected "-I[^ ]*/include/test_t( |$)" "(^| )-ltest_t( |$)" "(^| )-pthread( |$)")
  if(NOT pc_flags MATCHES "${expected}")
    message(FATAL_ERROR "pkg-config --cflags --libs test_t gives '${pc_flags}', without ${expected}")
  endif()
endforeach()
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
separate_arguments(extra_flags UNIX_COMMAND "${FLAGS}")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(compiler_and_source "cc;consumer.c" "c++;consumer.cpp")
  list(GET compiler_and_source 0 compiler)
  list(GET compiler_and_source 1 source)
  set(program "${WORK}/${source}.out")
  run_step("${compiler} ${source}" ${compiler} "${SOURCES}/${source}" ${pc_flags} ${extra_flags}
    -o "${program}")
  run_step("running ${program}" "${program}" -u)
  if(NOT step_output MATCHES "===== PASS 1 tests\n$")
    message(FATAL_ERROR "${program} did not pass its test:\n${step_output}")
  endif()
endforeach()

# A test file without a main links test_t_main's in front of test_t.
run_step("pkg-config test_t_main" "${PKG_CONFIG}" --libs test_t_main)
string(STRIP "${step_output}" main_flags)
if(NOT main_flags MATCHES "(^| )-ltest_t_main .*-ltest_t( |$)")
  message(FATAL_ERROR "pkg-config --libs test_t_main gives '${main_flags}'")
endif()
run_step("pkg-config --cflags test_t_main" "${PKG_CONFIG}" --cflags test_t_main)
separate_arguments(main_flags UNIX_COMMAND "${step_output} ${main_flags}")
set(program "${WORK}/without_main.out")
run_step("cc without_main.c" cc "${SOURCES}/without_main.c" ${main_flags} ${extra_flags}
  -o "${program}")
run_step("running ${program}" "${program}" -u)
if(NOT step_output MATCHES "===== PASS 2 tests\n$")
  message(FATAL_ERROR "${program} did not pass its tests:\n${step_output}")
endif()

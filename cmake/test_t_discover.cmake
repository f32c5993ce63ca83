# Run after a test_t program is built (test_t_discover_tests): lists its
# tests and writes one add_test per test into TEST_T_TESTS_FILE, which ctest
# includes.
#   cmake -DTEST_T_PROGRAM=<program> -DTEST_T_TARGET=<target>
#         -DTEST_T_PREFIX=<prefix> -DTEST_T_EXTRA_ARGS=<args> -DTEST_T_PROPERTIES=<props>
#         -DTEST_T_TIMEOUT=<seconds> -DTEST_T_TESTS_FILE=<file> -P test_t_discover.cmake
# The lists come joined by the character 31.
cmake_minimum_required(VERSION 3.16)

string(ASCII 31 separator)
string(REPLACE "${separator}" ";" extra_args "${TEST_T_EXTRA_ARGS}")
string(REPLACE "${separator}" ";" properties "${TEST_T_PROPERTIES}")

# Each test runs the program itself, with --verdict-status: the program
# judges its run (exit status, the framework's verdict) and ends with this
# status when its one test skipped. No driver process runs beside it.
set(skip_status 77)

# The whole list, whatever selection the building shell asks for. The ids
# come from the verdict file, where only the framework writes: a banner or
# any other line that the program prints is no test.
foreach(variable TEST_T_FILTER TESTBRIDGE_TEST_ONLY TEST_TOTAL_SHARDS TEST_SHARD_INDEX
    TEST_SHARD_STATUS_FILE XML_OUTPUT_FILE TEST_T_TIMEOUT TEST_PREMATURE_EXIT_FILE
    GTEST_FILTER GTEST_OUTPUT)
  unset(ENV{${variable}})
endforeach()
set(list_file "${TEST_T_TESTS_FILE}.list")
file(REMOVE "${list_file}")
set(ENV{TEST_T_VERDICT_FILE} "${list_file}")
execute_process(COMMAND "${TEST_T_PROGRAM}" --list
  OUTPUT_VARIABLE listed
  ERROR_VARIABLE errors
  RESULT_VARIABLE result
  TIMEOUT ${TEST_T_TIMEOUT})
unset(ENV{TEST_T_VERDICT_FILE})
set(list "")
if(EXISTS "${list_file}")
  file(READ "${list_file}" list)
  file(REMOVE "${list_file}")
endif()
if(NOT result EQUAL 0 OR NOT list MATCHES "^test_t list\n")
  file(REMOVE "${TEST_T_TESTS_FILE}")
  if(NOT result EQUAL 0)
    set(reason "failed (${result})")
  else()
    set(reason "gave no list of tests: is its main a test_t one, that calls run_all_tests_args?")
  endif()
  message(FATAL_ERROR
    "test_t_discover_tests(${TEST_T_TARGET}): ${TEST_T_PROGRAM} --list ${reason}\n"
    "${listed}${errors}")
endif()
string(REGEX REPLACE "^test_t list\n" "" list "${list}")

# Bracket arguments hold any text as it stands.
function(bracket text out)
  set(${out} "[==[${text}]==]" PARENT_SCOPE)
endfunction()

set(content "# Written by test_t_discover_tests from ${TEST_T_PROGRAM} --list\n")
bracket("${TEST_T_PROGRAM}" program)
set(property_text "")
foreach(item IN LISTS properties)
  bracket("${item}" quoted)
  string(APPEND property_text " ${quoted}")
endforeach()
set(extra_text "")
foreach(argument IN LISTS extra_args)
  bracket("${argument}" quoted)
  string(APPEND extra_text " ${quoted}")
endforeach()
string(REPLACE "\n" ";" ids "${list}")
foreach(id IN LISTS ids)
  if(id STREQUAL "")
    continue()
  endif()
  # An id holds no pattern character, so the filter selects exactly it.
  bracket("--filter=${id}" filter)
  bracket("${TEST_T_PREFIX}${id}" name)
  string(APPEND content "add_test(${name} ${program} ${filter} "
    "--verdict-status=${skip_status}${extra_text})\n")
  string(APPEND content "set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE ${skip_status}"
    "${property_text})\n")
endforeach()
file(WRITE "${TEST_T_TESTS_FILE}" "${content}")

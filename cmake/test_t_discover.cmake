# Run after a test_t program is built (test_t_discover_tests): lists its
# tests and writes one add_test per test into TEST_T_TESTS_FILE, which ctest
# includes.
#   cmake -DTEST_T_PROGRAM=<program> -DTEST_T_TARGET=<target>
#         -DTEST_T_PREFIX=<prefix> -DTEST_T_EXTRA_ARGS=<args> -DTEST_T_PROPERTIES=<props>
#         -DTEST_T_TIMEOUT=<seconds> -DTEST_T_DRIVER=<test_t_run_test.cmake>
#         -DTEST_T_TESTS_FILE=<file> -P test_t_discover.cmake
# The lists come joined by the character 31.
cmake_minimum_required(VERSION 3.16)

string(ASCII 31 separator)
string(REPLACE "${separator}" ";" extra_args "${TEST_T_EXTRA_ARGS}")
string(REPLACE "${separator}" ";" properties "${TEST_T_PROPERTIES}")

# The whole list, whatever selection the building shell asks for.
foreach(variable TEST_T_FILTER TESTBRIDGE_TEST_ONLY TEST_TOTAL_SHARDS TEST_SHARD_INDEX
    TEST_SHARD_STATUS_FILE XML_OUTPUT_FILE TEST_T_TIMEOUT TEST_PREMATURE_EXIT_FILE)
  unset(ENV{${variable}})
endforeach()
execute_process(COMMAND "${TEST_T_PROGRAM}" --list
  OUTPUT_VARIABLE listed
  ERROR_VARIABLE errors
  RESULT_VARIABLE result
  TIMEOUT ${TEST_T_TIMEOUT})
if(NOT result EQUAL 0)
  file(REMOVE "${TEST_T_TESTS_FILE}")
  message(FATAL_ERROR
    "test_t_discover_tests(${TEST_T_TARGET}): ${TEST_T_PROGRAM} --list failed (${result}):\n"
    "${listed}${errors}")
endif()

# Bracket arguments hold any text as it stands.
function(bracket text out)
  set(${out} "[==[${text}]==]" PARENT_SCOPE)
endfunction()

set(content "# Written by test_t_discover_tests from ${TEST_T_PROGRAM} --list\n")
bracket("-DTEST_T_PROGRAM=${TEST_T_PROGRAM}" program)
bracket("${TEST_T_DRIVER}" driver)
bracket("${CMAKE_COMMAND}" cmake)
set(property_text "")
foreach(item IN LISTS properties)
  bracket("${item}" quoted)
  string(APPEND property_text " ${quoted}")
endforeach()
string(REPLACE "\n" ";" ids "${listed}")
foreach(id IN LISTS ids)
  if(id STREQUAL "")
    continue()
  endif()
  # An id holds no pattern character, so the filter selects exactly it.
  set(arguments "--filter=${id}" ${extra_args})
  list(LENGTH arguments count)
  set(command "${cmake} ${program} -DTEST_T_SKIP_NOTICE=ON")
  set(index 0)
  foreach(argument IN LISTS arguments)
    bracket("-DTEST_T_ARG${index}=${argument}" quoted)
    string(APPEND command " ${quoted}")
    math(EXPR index "${index} + 1")
  endforeach()
  string(APPEND command " -DTEST_T_ARGC=${count} -P ${driver}")
  bracket("${TEST_T_PREFIX}${id}" name)
  string(APPEND content "add_test(${name} ${command})\n")
  string(APPEND content "set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "
    "[==[test_t: the test skipped]==]${property_text})\n")
endforeach()
file(WRITE "${TEST_T_TESTS_FILE}" "${content}")

# Installs the build into a scratch prefix, builds the consumer project against
# that prefix and checks the reports of its three programs.
#
# Expects -DBUILD_DIR, -DCONSUMER_SOURCE, -DEXPECTED_DIR, -DWORK_DIR,
# -DC_COMPILER, -DCXX_COMPILER, -DBUILD_TYPE and -DSANITIZE (may be empty).
# With TEST_T_UPDATE_GOLDEN=1 in the environment the expected reports are
# rewritten.

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}\n${out}\n${err}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
set(consumer_build "${WORK_DIR}/build")

run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}")

# A sanitized library needs the same runtime in the program that links it.
set(flags "")
if(SANITIZE STREQUAL "address")
  set(flags "-fsanitize=address,undefined")
elseif(SANITIZE STREQUAL "thread")
  set(flags "-fsanitize=thread")
endif()

run("${CMAKE_COMMAND}" -S "${CONSUMER_SOURCE}" -B "${consumer_build}"
  "-DCMAKE_PREFIX_PATH=${prefix}"
  "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
  "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}"
  "-DCMAKE_C_FLAGS=${flags}" "-DCMAKE_CXX_FLAGS=${flags}" "-DCMAKE_EXE_LINKER_FLAGS=${flags}")
run("${CMAKE_COMMAND}" --build "${consumer_build}")

foreach(program consumer_cpp consumer_gtest consumer_c)
  execute_process(COMMAND "${consumer_build}/${program}" -u
    WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE err)
  # consumer_gtest returns its run's status, as a GoogleTest program does.
  set(status 0)
  if(program STREQUAL "consumer_gtest")
    set(status 1)
  endif()
  if(NOT result EQUAL status OR NOT err STREQUAL "")
    message(FATAL_ERROR "${program} ended with ${result}:\n${report}\n${err}")
  endif()
  # The consumer's file names are absolute and times change from run to run.
  string(REPLACE "${CONSUMER_SOURCE}/" "" report "${report}")
  string(REGEX REPLACE "\\([0-9.]+ ms\\)" "(<T> ms)" report "${report}")
  string(REGEX REPLACE "\\([0-9.]+ ms total\\)" "(<T> ms total)" report "${report}")
  set(expected_file "${EXPECTED_DIR}/${program}.txt")
  if("$ENV{TEST_T_UPDATE_GOLDEN}" STREQUAL "1")
    file(WRITE "${expected_file}" "${report}")
  endif()
  file(READ "${expected_file}" expected)
  if(NOT report STREQUAL expected)
    set(actual_file "${WORK_DIR}/${program}.actual.txt")
    file(WRITE "${actual_file}" "${report}")
    message(FATAL_ERROR "${program}: the report differs from ${expected_file}; "
      "the actual report is kept in ${actual_file}")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")

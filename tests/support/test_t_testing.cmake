# Building blocks for the framework's own tests.
#
# test_t_add_fixture(<name> <source>... [LINK_OPTIONS <option>...])
#   A small test program linked with test_t; tests find it with
#   test_t_support::fixture_path("<name>") (it lands in TEST_T_FIXTURE_DIR).
#
#   Its C sources are compiled once more as strict C11 (no GNU extensions,
#   -pedantic), as a test author on a strict compiler would build them.
#
# test_t_add_gtest(<name> <source>...)
#   A GoogleTest program linked with test_t_support; ctest runs each of its
#   cases. It is built after every fixture.

set(TEST_T_FIXTURE_DIR "${PROJECT_BINARY_DIR}/tests/fixtures")
add_custom_target(test_t_fixtures)

function(test_t_add_fixture name)
  cmake_parse_arguments(PARSE_ARGV 1 FIXTURE "" "" "LINK_OPTIONS")
  set(target fixture_${name})
  add_executable(${target} ${FIXTURE_UNPARSED_ARGUMENTS})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${name}
    RUNTIME_OUTPUT_DIRECTORY "${TEST_T_FIXTURE_DIR}")
  target_link_libraries(${target} PRIVATE test_t::test_t)
  if(FIXTURE_LINK_OPTIONS)
    target_link_options(${target} PRIVATE ${FIXTURE_LINK_OPTIONS})
  endif()
  test_t_own_target(${target})
  add_dependencies(test_t_fixtures ${target})
  set(c_sources ${FIXTURE_UNPARSED_ARGUMENTS})
  list(FILTER c_sources INCLUDE REGEX "\\.c$")
  if(c_sources)
    add_library(${target}_strict_c11 OBJECT ${c_sources})
    target_link_libraries(${target}_strict_c11 PRIVATE test_t::test_t)
    set_target_properties(${target}_strict_c11 PROPERTIES
      C_STANDARD 11 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
    target_compile_options(${target}_strict_c11 PRIVATE -pedantic)
    test_t_own_target(${target}_strict_c11)
    add_dependencies(test_t_fixtures ${target}_strict_c11)
  endif()
endfunction()

function(test_t_add_gtest name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE test_t_support GTest::gtest_main)
  test_t_own_target(${name})
  add_dependencies(${name} test_t_fixtures)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

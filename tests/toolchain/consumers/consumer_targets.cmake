# The part shared by the consumer projects: test_t must not have brought its
# own programs or tests along, a C-only project links as well as a C++ one,
# and no internal header of test_t is in reach.
if(TEST_T_BUILD_TESTS OR TARGET is_good)
  message(FATAL_ERROR "test_t built its own tests inside another project")
endif()

set(languages c)
if(NOT CONSUMER_C_ONLY)
  list(APPEND languages cpp)
  # The headers' C++ needs C++17, which not every compiler takes by default
  # (clang 14 compiles gnu++14).
  get_target_property(features test_t::test_t INTERFACE_COMPILE_FEATURES)
  if(NOT "cxx_std_17" IN_LIST features)
    message(FATAL_ERROR "test_t::test_t does not ask its C++ users for C++17: ${features}")
  endif()
endif()
foreach(language IN LISTS languages)
  add_executable(consumer_${language} ${CMAKE_CURRENT_LIST_DIR}/consumer.${language})
  target_link_libraries(consumer_${language} PRIVATE test_t::test_t)
  test_t_add_test(consumer_${language} consumer_${language} -u)
endforeach()

# A test file without a main of its own.
add_executable(consumer_main ${CMAKE_CURRENT_LIST_DIR}/without_main.c)
target_link_libraries(consumer_main PRIVATE test_t::main)
test_t_add_test(consumer_main consumer_main -u)

# Built on its own by the test, which expects it to fail.
add_executable(internal_header EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/internal_header.c)
target_link_libraries(internal_header PRIVATE test_t::test_t)

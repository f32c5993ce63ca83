# The part shared by the consumers that build test_t inside their own tree:
# test_t must not have brought its own programs or tests along.
if(TEST_T_BUILD_TESTS OR TARGET is_good)
  message(FATAL_ERROR "test_t built its own tests inside another project")
endif()

foreach(language c cpp)
  add_executable(consumer_${language} ${CMAKE_CURRENT_LIST_DIR}/consumer.${language})
  target_link_libraries(consumer_${language} PRIVATE test_t::test_t)
  test_t_add_test(consumer_${language} consumer_${language} -u)
endforeach()

# Built on its own by the test, which expects it to fail.
add_executable(internal_header EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/internal_header.cpp)
target_link_libraries(internal_header PRIVATE test_t::test_t)

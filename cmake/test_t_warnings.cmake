# Settings for the framework's own targets: warnings, and source file names
# relative to the project root in every report, whatever the build folder.
function(test_t_own_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra
    "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=")
  if(TEST_T_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# -DTEST_T_SANITIZE=address (ASan with UBSan) or =thread (TSan) instruments
# every target of this build. TEST_T_SANITIZE_FLAGS holds the flags, for the
# projects that our tests build against this build's library.
set(TEST_T_SANITIZE "" CACHE STRING "address, thread or empty")
set(TEST_T_SANITIZE_FLAGS "")
if(TEST_T_SANITIZE STREQUAL "address")
  set(TEST_T_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
elseif(TEST_T_SANITIZE STREQUAL "thread")
  set(TEST_T_SANITIZE_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
endif()
add_compile_options(${TEST_T_SANITIZE_FLAGS})
add_link_options(${TEST_T_SANITIZE_FLAGS})

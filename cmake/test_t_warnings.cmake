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
# every target of this build.
set(TEST_T_SANITIZE "" CACHE STRING "address, thread or empty")
if(TEST_T_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(TEST_T_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

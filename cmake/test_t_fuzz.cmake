# -DTEST_T_FUZZ=ON: a build of the libFuzzer targets in fuzz/. Every target of
# the build gets coverage instrumentation for the fuzzer and ASan with UBSan,
# so a finding in the library is seen where it happens. Only clang has
# libFuzzer; the ordinary build never needs it.
option(TEST_T_FUZZ "Build the libFuzzer targets in fuzz/ (clang only)" OFF)
if(TEST_T_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TEST_T_FUZZ needs clang++ (libFuzzer): configure with "
      "-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++, or run `make fuzz`")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()

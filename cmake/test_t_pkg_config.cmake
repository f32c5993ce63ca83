# Writes test_t.pc, and test_t_main.pc for test files without a main, for
# builds that use pkg-config instead of CMake. Its paths
# start from the folder the file is found in, so an install keeps working
# after it is moved or installed with another prefix.
include(GNUInstallDirs)

set(TEST_T_PC_DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
file(RELATIVE_PATH TEST_T_PC_PREFIX
  "${CMAKE_INSTALL_PREFIX}/${TEST_T_PC_DESTINATION}" "${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "/$" "" TEST_T_PC_PREFIX "${TEST_T_PC_PREFIX}")

function(test_t_pc_path result dir)
  if(IS_ABSOLUTE "${dir}")
    set(${result} "${dir}" PARENT_SCOPE)
  else()
    set(${result} "\${prefix}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
test_t_pc_path(TEST_T_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
test_t_pc_path(TEST_T_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/test_t")

# dlsym (the library's pthread_create finds the C library's with it) is in
# libdl before glibc 2.34.
set(runtime ${TEST_T_CXX_RUNTIME} ${CMAKE_DL_LIBS})
list(TRANSFORM runtime PREPEND "-l")
list(JOIN runtime " " TEST_T_PC_RUNTIME)

foreach(package test_t test_t_main)
  configure_file(cmake/${package}.pc.in "${PROJECT_BINARY_DIR}/${package}.pc" @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/${package}.pc" DESTINATION "${TEST_T_PC_DESTINATION}")
endforeach()

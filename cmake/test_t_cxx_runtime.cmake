# TEST_T_CXX_RUNTIME: the libraries that the C++ compiler links by itself and
# the C compiler does not (on GNU/Linux: stdc++ and m). The library is static
# and written in C++, so a program that the C compiler links needs them.
set(TEST_T_CXX_RUNTIME ${CMAKE_CXX_IMPLICIT_LINK_LIBRARIES})
if(TEST_T_CXX_RUNTIME)
  list(REMOVE_ITEM TEST_T_CXX_RUNTIME ${CMAKE_C_IMPLICIT_LINK_LIBRARIES})
endif()
list(REMOVE_DUPLICATES TEST_T_CXX_RUNTIME)
